// What a written cam file is made of, decided before anything is written:
// the latest results of each lobe kind, the lift column of each kind from
// the "Int & Exh Cam Data" table, and the test's texts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "base/clock.h"

namespace lobrix {

struct CamFileKind {
  bool present = false;
  KindResults results;             // zeros for an absent kind
  std::vector<std::string> lifts;  // lift cells of the table, from its row 0 to its row count
  std::string rockerRatioText;     // the spec texts as stored
  std::string lashText;
  double rockerRatio = 0;
  double lash = 0;  // 0 for hydraulic lifters

  // Wheel degree of series index i.
  double P(double i) const { return results.startDeg + 2 * i; }
  double ValveLift() const { return rockerRatio * results.maxLift - lash; }
  // The lift text of table row `row`: ".0000" past the table or where the
  // cell reads as 0.
  std::string LiftText(long long row) const;
};

struct CamFileContent {
  std::string testTime;
  std::string testDate;
  std::string comments;
  bool metric = false;
  bool hydraulic = false;
  std::array<CamFileKind, 2> kinds{};  // by LobeKind
  // Rows of the table the written rows start at (lobes recorded with the
  // electronics start some way into their table).
  int rowOffset = 0;
  DateTime today;

  const CamFileKind& Kind(LobeKind k) const { return kinds[static_cast<size_t>(k)]; }
};

}  // namespace lobrix
