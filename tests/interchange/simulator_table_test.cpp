// Lift tables for engine simulators: the phase of the table rows and the
// rounding of the valve lift.
#include <gtest/gtest.h>

#include "base/text.h"
#include "base/text_file.h"
#include "interchange/simulator_table.h"

namespace lobrix {
namespace {

// One kind whose table row r holds `lift(r)`, as MakeOutput writes it and
// before rounding.
CamFileContent OneKind(double startDeg, double rockerRatio, double (*lift)(int)) {
  CamFileContent c;
  CamFileKind& k = c.kinds[0];
  k.present = true;
  k.results.startDeg = startDeg;
  k.rockerRatio = rockerRatio;
  for (int r = 0; r < 100; ++r) {
    k.liftValues.push_back(lift(r));
    k.lifts.push_back(FormatPattern(lift(r), "#.0000"));
  }
  return c;
}

TEST(SimulatorTable, RowsLieOnTheEvenDegreeAtOrBelowTheStart) {
  // Rows of a series starting at 201.5 lie at 200, 202, ...: the lift of
  // row r belongs at crank degree 200 + 2r, not 201.5 + 2r.
  for (double start : {200.0, 201.5, 200.75, 201.0}) {
    SCOPED_TRACE(start);
    const SimulatorTable t = BuildSimulatorTable(OneKind(start, 1, [](int r) { return r * .001; }));
    const std::vector<double>& v = t.kinds[0].valveLift;
    EXPECT_NEAR(v[200], 0, 1e-12);
    EXPECT_NEAR(v[220], .010, 1e-12);
    EXPECT_NEAR(v[221], .0105, 1e-12);
  }
}

TEST(SimulatorTable, RockerRatioScalesTheLiftBeforeItIsRounded) {
  // .12345 through 1.6 is .19752: "0.1975". The rounded cell .1235 through
  // 1.6 would write "0.1976".
  const SimulatorTable t = BuildSimulatorTable(OneKind(0, 1.6, [](int r) { return r == 10 ? .12345 : 0.0; }));
  const std::vector<std::string> rows = SplitLines(FormatSimulatorCsv(t));
  EXPECT_EQ(rows[1 + 20], "20,0.1975");
}

}  // namespace
}  // namespace lobrix
