// What every cam-file reader and writer shares: the kinds of cam file other
// programs write, the lift curve a reader gives (one value per cam degree
// of the file), and the lobe made from such a curve.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "model/cam_test.h"
#include "model/test_facts.h"

namespace lobrix {

enum class CamFileType {
  None,
  CamProPlus,  // "P": binary, an intake and exhaust lobe per lobe pair
  CamDr,       // "D": intake and exhaust columns
  DoctorDr,    // "DD": intake and exhaust columns in millimetres
  Andrews,     // "A": an opening and a closing ramp file
  CompCams,    // "C": one lobe, 402 lines
  S96,         // "S": one lobe, 396 numeric lines
  Lifts360,    // "I": one lobe, 360 numeric lines
  LiftList,    // degree and lift columns of a cam bench or a spreadsheet
};

// The name shown in the cam-file menu ("Cam Dr", "I-?", ...).
const char* CamFileTypeName(CamFileType type);
// Cam Dr and Cam Pro Plus files hold an intake and an exhaust lobe.
bool IsTwoLobeType(CamFileType type);

// Lift values 1 to 360 of a file, one per cam degree (slot 0 holds value 1).
inline constexpr int kCurveValues = 360;
using LiftCurve = std::array<double, kCurveValues>;

// What a reader found wrong with a file. A short file stops the reading of
// the lobe: nothing of it reaches the test.
enum class CurveProblem { None, Short, Damaged };

struct CurveRead {
  LiftCurve values{};
  CurveProblem problem = CurveProblem::None;
  bool Ok() const { return problem == CurveProblem::None; }
};

// The items of a text separated by commas, blanks, tabs or line ends, each
// read by the leading-number rule.
std::vector<double> NumberItems(std::string_view text);

// A lobe made from a curve: the base circle removed, rotated to start at
// the lowest point, the lift within a hair of the base circle dropped.
struct CurveLobe {
  double maxLift = 0;
  double centerline = 0;  // in file degrees of the lobe's points
  // The file slot (from 0) of point 2, the first lift off the base circle:
  // point k lies k - 2 degrees after it on the file's axis.
  int firstLiftSlot = 0;
  std::vector<LobePoint> points;  // point 1 first
};

enum class LiftDigits { Standard, Electronics };

// `unit` sets the width of the top zone the centerline fit uses; `digits`
// the lift format of the points.
CurveLobe LobeFromCurve(const LiftCurve& values, LiftUnit unit, LiftDigits digits);

}  // namespace lobrix
