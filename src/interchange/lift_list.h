// Lift lists as cam benches and spreadsheets write them: columns of degree
// and lift (one lobe, or an intake and an exhaust column), separated by
// commas, semicolons, tabs or blanks, with optional header and comment
// lines. Degrees are whole and evenly stepped (any step); they are cam
// degrees unless a header says "crank" or they span more than a turn of the
// cam. The unit is taken from a header ("mm", "in", "inch") or, when none
// says, guessed from the peak lift: a lobe does not rise 2.5 inches.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "interchange/cam_file.h"

namespace lobrix {

enum class UnitSource { Stated, Guessed };

struct LiftList {
  int lobes = 1;    // lift columns: 1, or 2 (intake, exhaust)
  int stepDeg = 1;  // as written
  bool crankDegrees = false;
  LiftUnit unit = LiftUnit::Inches;  // of the file
  UnitSource unitSource = UnitSource::Guessed;
  std::array<LiftCurve, 2> curves{};  // one value per cam degree, in the unit asked for
  // The first line holding a lift no cam can have (in the file's unit); 0
  // when every lift is one. Such a list is read, and refused as damaged.
  long long damagedLine = 0;
};

// nullopt when the text is not such a list.
std::optional<LiftList> ParseLiftList(std::string_view bytes, LiftUnit wanted);

}  // namespace lobrix
