// What a written cam file is made of, decided before anything is written:
// the latest results of each lobe kind, the lift column of each kind from
// the "Int & Exh Cam Data" table, and the test's texts.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "base/clock.h"

namespace lobrix {

struct CamFileKind {
  bool present = false;
  KindResults results;             // zeros for an absent kind
  std::vector<std::string> lifts;  // lift cells of the table, from its row 0 to its row count
  std::vector<double> liftValues;  // the same lifts before they were rounded to a cell
  std::string rockerRatioText;     // the spec texts as stored
  std::string lashText;
  double rockerRatio = 0;
  double lash = 0;  // 0 for hydraulic lifters

  // Wheel degree of series index i.
  double P(double i) const { return results.startDeg + 2 * i; }
  // Wheel degree of table row 0: the rows lie on the even degrees from the
  // even degree at or below the series start.
  double FirstRowDegree() const { return 2 * std::floor(results.startDeg / 2); }
  double ValveLift() const { return rockerRatio * results.maxLift - lash; }
  // The lift text of table row `row`: ".0000" past the table or where the
  // cell reads as 0.
  std::string LiftText(long long row) const;
  // The lift text of row `row` of a file of one cam turn (360 rows) whose
  // row 0 holds table row `first`. Table rows past the turn belong at its
  // top, where the lobe is on its base circle: every table row lands on
  // the file row of its cam angle, and where two do (a table of more than
  // one turn) the higher lift is written.
  std::string TurnLiftText(long long row, long long first) const;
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
