// Derivatives, the lobe summary accelerations and the first/last point
// markers.
#include <gtest/gtest.h>

#include "analysis/derivatives.h"
#include "analysis_fixture.h"
#include "base/text.h"

namespace lobrix::testing {

TEST(DeriveAtIndex, ParabolaGivesExactVelocityAndAcceleration) {
  LobeResults r;
  const double k = 0.0007;
  for (int i = 0; i <= 120; ++i) r.lift[static_cast<size_t>(i)] = 0.01 + k * (i - 20) * (i - 20);
  r.spanDeg = 240;
  for (int q : {1, 4, 7, 10}) {
    for (int s : {30, 55, 90}) {
      SCOPED_TRACE("q " + std::to_string(q) + ", row " + std::to_string(s));
      DerivativeState st;
      Derived d = DeriveAtIndex(r, 120, s, q, 1, 0, 1, st);
      EXPECT_NEAR(d.value, r.At(s), 1e-12);
      EXPECT_NEAR(d.velocity, 1000 * 2 * k * (s - 20), 1e-9);
      EXPECT_NEAR(d.acceleration, 1000 * 2 * k, 1e-9);
      EXPECT_EQ(d.halfWidth, q);
    }
  }
  // Valve lift: factor and offset apply to every value, negatives read 0.
  DerivativeState st;
  Derived v = DeriveAtIndex(r, 120, 50, 4, 1.5, 0.02, 1, st);
  EXPECT_NEAR(v.value, 1.5 * r.At(50) - 0.02, 1e-12);
  EXPECT_NEAR(v.velocity, 1.5 * 1000 * 2 * k * 30, 1e-9);
  Derived low = DeriveAtIndex(r, 120, 20, 1, 1, 0.05, 1, st);
  EXPECT_DOUBLE_EQ(low.value, 0);
  EXPECT_DOUBLE_EQ(low.velocity, 0);
}

TEST(DeriveAtIndex, EndsAndBlend) {
  LobeResults r;
  for (int i = 0; i <= 10; ++i) r.lift[static_cast<size_t>(i)] = 0.1 * i;
  DerivativeState st;
  Derived first = DeriveAtIndex(r, 10, 0, 1, 1, 0, 1, st);  // q = 1 at s = 0: p = 0
  EXPECT_DOUBLE_EQ(first.value, 0);
  EXPECT_DOUBLE_EQ(first.velocity, 0);
  EXPECT_DOUBLE_EQ(first.acceleration, 0);
  EXPECT_EQ(first.halfWidth, 0);
  Derived second = DeriveAtIndex(r, 10, 1, 1, 1, 0, 1, st);
  EXPECT_NEAR(second.velocity, 1000 * 0.1, 1e-9);  // plain central difference
  EXPECT_DOUBLE_EQ(second.acceleration, 0);        // s = 1
  // Shortened window near the start keeps the divisor q.
  Derived near = DeriveAtIndex(r, 10, 2, 4, 1, 0, 1, st);
  EXPECT_EQ(near.halfWidth, 2);
  EXPECT_NEAR(near.velocity, 1000 * (r.At(6) - r.At(0)) / 8, 1e-9);

  // startDeg 101: the rows start at 100 with blend .5, so row 1 (degree
  // 102) is the mean of series indices 0 and 1.
  LobeResults s;
  s.startDeg = 101;
  s.spanDeg = 4;
  s.lift[0] = 0.2;
  s.lift[1] = 0.3;
  s.lift[2] = 0.5;
  RowRequest request;
  request.maxRows = 10;
  auto rows = DeriveRows(s, request);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->firstDegree, 100);
  EXPECT_EQ(rows->Rows(), 3);
  EXPECT_DOUBLE_EQ(rows->Degree(1), 102);
  EXPECT_DOUBLE_EQ(rows->lift[0], 0);
  EXPECT_DOUBLE_EQ(rows->lift[1], 0.25);
  EXPECT_DOUBLE_EQ(rows->lift[2], 0.4);
}

TEST(SmoothJerk, EndsZeroedThenTwoThreePointPasses) {
  // 7, 3, 6, 9, 3: the ends become 0. Pass one over rows 1..3 works in
  // place: .33333 (0 + 3 + 6) = 2.99997, .33333 (2.99997 + 6 + 9) =
  // 5.99993, .33333 (5.99993 + 9 + 0) = 4.9999267. Pass two over rows 1..2:
  // .33333 (0 + 2.99997 + 5.99993) = 2.9999367, .33333 (2.9999367 + 5.99993
  // + 4.9999267) = 4.6665511; row 3 keeps its first-pass value.
  std::vector<double> jerk = {7, 3, 6, 9, 3};
  SmoothJerk(jerk);
  const std::vector<double> expected = {0, 2.999936667033, 4.666551112044, 4.999926666933, 0};
  for (size_t s = 0; s < jerk.size(); ++s) {
    SCOPED_TRACE("row " + std::to_string(s));
    EXPECT_NEAR(jerk[s], expected[s], 1e-11);
  }

  std::vector<double> one = {4};
  SmoothJerk(one);
  EXPECT_EQ(one, std::vector<double>{0});
  std::vector<double> none;
  SmoothJerk(none);  // nothing to smooth, nothing touched
  EXPECT_TRUE(none.empty());
}

TEST(SummarizeLobe, ThirdsSplitOpeningNoseAndClosing) {
  // A single raised index j gives +1 acceleration at rows j - 7 and j + 7
  // and -2 at row j (x 1000 units, q = 7).
  struct Case {
    int j;
    const char* open;
    const char* nose;
    const char* close;
  };
  const Case cases[] = {
      {17, "1.000", "-2.000", "1.000"},  // rows 10 (last of the opening) and 24
      {18, ".000", "-2.000", "1.000"},   // row 11 counts to the nose
      {13, "1.000", "-2.000", ".000"},   // row 20 is still the nose
      {14, "1.000", "-2.000", "1.000"},  // row 21 opens the closing ramp
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("raised index " + std::to_string(c.j));
    LobeResults r;
    r.spanDeg = 80;
    r.lift[static_cast<size_t>(c.j)] = 0.049;
    LobeSummary s;
    bool high = SummarizeLobe(r, s, 0, 30, LiftUnit::Inches);
    EXPECT_EQ(s[LobeSummary::OpenAccel], c.open);
    EXPECT_EQ(s[LobeSummary::NoseAccel], c.nose);
    EXPECT_EQ(s[LobeSummary::CloseAccel], c.close);
    EXPECT_EQ(s[LobeSummary::MinFlatDia], ".401");  // 3.5 x .001 / .008726
    EXPECT_TRUE(high);
  }
}

TEST(SummarizeLobe, SmoothLobeIsNotFlagged) {
  LobeResults r;
  for (int i = 0; i < 200; ++i) r.lift[static_cast<size_t>(i)] = CosLobe(0.4, 20, 300)(2 * i);
  r.spanDeg = 398;
  LobeSummary s;
  EXPECT_FALSE(SummarizeLobe(r, s, 0, 199, LiftUnit::Inches));
  EXPECT_EQ(s[LobeSummary::NoseAccel], "-.348");
  LobeSummary mm;
  SummarizeLobe(r, mm, 0, 199, LiftUnit::Millimetres);
  EXPECT_EQ(mm[LobeSummary::MinFlatDia], ".95");
}

TEST(FirstLastPointMarkers, MarkersRunoutDriftAndRezero) {
  AnalysisFixture f;
  LobeData& lobe = f.ctx.test.lobes[0];
  auto cam = CosLobe(0.3, 100, 150);
  f.Fill(0, 1, 1, 400, [&](double i) { return (i > 360 ? 0.0105 : 0.0100) + cam(i); });
  FindFirstLastPointGraphMarkers(0.31, lobe, f.dialogs);
  int first = std::stoi(lobe.summary[LobeSummary::FirstPoint]);
  int last = std::stoi(lobe.summary[LobeSummary::LastPoint]);
  EXPECT_GE(first, 95);
  EXPECT_LE(first, 110);
  EXPECT_GE(last, 240);
  EXPECT_LE(last, 255);
  EXPECT_EQ(lobe.summary[LobeSummary::Runout], ".0005");
  EXPECT_EQ(lobe.summary[LobeSummary::DriftError], ".0005");
  EXPECT_EQ(lobe.Point(1).lift, "-.00025");
  EXPECT_EQ(lobe.Point(400).lift, ".00025");
  EXPECT_TRUE(f.dialogs.Transcript().empty());

  // A recording shorter than a turn and 39 points has no drift error.
  f.Fill(0, 1, 1, 300, [&](double i) { return 0.01 + cam(i); });
  FindFirstLastPointGraphMarkers(0.31, lobe, f.dialogs);
  EXPECT_EQ(lobe.summary[LobeSummary::DriftError], "");
  EXPECT_EQ(lobe.summary[LobeSummary::Runout], ".0000");
  EXPECT_EQ(lobe.Point(1).lift, "0");  // re-zeroed to exactly 0, never blank
}

}  // namespace lobrix::testing
