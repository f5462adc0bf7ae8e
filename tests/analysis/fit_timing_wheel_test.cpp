// FitParabola, cam timing rules, FormatWheelReading and lobe names.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/cam_timing.h"
#include "analysis_fixture.h"
#include "model/lobe_naming.h"
#include "model/wheel_reading.h"

namespace lobrix::testing {

// The raw-sum formula as the program states it, for comparison where it is
// defined.
ParabolaFit ClosedForm(const std::vector<double>& x, const std::vector<double>& y) {
  double n = static_cast<double>(x.size());
  // Power sums of x up to x^4 and the sums of y against 1, x and x^2: the terms of the three
  // normal equations.
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sy = 0, sxy = 0, sx2y = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    s1 += x[i];
    s2 += x[i] * x[i];
    s3 += x[i] * x[i] * x[i];
    s4 += x[i] * x[i] * x[i] * x[i];
    sy += y[i];
    sxy += x[i] * y[i];
    sx2y += x[i] * x[i] * y[i];
  }
  // d, e and p combine the sums so that c can be solved on its own first; b and then a follow from
  // c by back-substitution.
  double d = n * s3 - s1 * s2;
  double e = s3 - s1 * s2 / n;
  double p = n * s2 - s1 * s1;
  ParabolaFit f;
  f.c = ((n * sxy - s1 * sy) / d - p * (sx2y - s2 * sy / n) / (d * e)) / (1 + (s2 * s2 / n - s4) * p / (d * e));
  f.b = (sx2y - s2 * sy / n + (s2 * s2 / n - s4) * f.c) / e;
  // The first normal equation, n a + S1 b + S2 c = Sy, gives a once b and c are known.
  f.a = (sy - s1 * f.b - s2 * f.c) / n;
  return f;
}

TEST(FitParabola, RecoversAnExactParabolaAndAgreesWithTheClosedForm) {
  std::vector<double> x = {400, 402, 404, 406, 408, 410};
  std::vector<double> y;
  for (double v : x) y.push_back(0.3 + 0.002 * (v - 405) - 0.0001 * (v - 405) * (v - 405));
  y[2] += 0.0005;  // not exact any more: a true least-squares problem
  ParabolaFit ref = ClosedForm(x, y);
  ParabolaFit f = FitParabola(x, y);
  // At x near 405 the three coefficients trade off strongly against each other, so a gets the
  // widest tolerance while the fitted curves must still agree to 1e-9.
  EXPECT_NEAR(f.c, ref.c, 1e-9);
  EXPECT_NEAR(f.b, ref.b, 1e-6);
  EXPECT_NEAR(f.a, ref.a, 1e-3);
  for (double v : x) EXPECT_NEAR(f.a + f.b * v + f.c * v * v, ref.a + ref.b * v + ref.c * v * v, 1e-9);
  EXPECT_GT(f.standardError, 0);

  std::vector<double> ys;
  for (double v : x) ys.push_back(1.5 - 0.25 * v + 0.0125 * v * v);
  // An exact parabola leaves no residual, so its standard error is 0.
  ParabolaFit exact = FitParabola(x, ys);
  EXPECT_NEAR(exact.c, 0.0125, 1e-12);
  EXPECT_NEAR(exact.b, -0.25, 1e-8);
  EXPECT_NEAR(exact.a, 1.5, 1e-5);
  EXPECT_NEAR(exact.standardError, 0, 1e-9);
}

TEST(FitParabola, XSymmetricAboutZeroIsSolved) {
  // The raw-sum formula divides by zero here (S1 = S3 = 0).
  std::vector<double> x = {-3, -2, -1, 0, 1, 2, 3};
  std::vector<double> y;
  for (double v : x) y.push_back(2 - 0.5 * v + 0.75 * v * v);
  ParabolaFit f = FitParabola(x, y);
  EXPECT_NEAR(f.a, 2, 1e-12);
  EXPECT_NEAR(f.b, -0.5, 1e-12);
  EXPECT_NEAR(f.c, 0.75, 1e-12);
  EXPECT_TRUE(std::isfinite(f.standardError));

  // With every x equal only the mean is left: a is (1 + 2 + 3) / 3 = 2, and b and c are 0.
  std::vector<double> same = {5, 5, 5};
  std::vector<double> ys = {1, 2, 3};
  ParabolaFit g = FitParabola(same, ys);
  EXPECT_DOUBLE_EQ(g.a, 2);
  EXPECT_DOUBLE_EQ(g.b, 0);
  EXPECT_DOUBLE_EQ(g.c, 0);
}

TEST(FitParabola, ShiftDegreesLowersXByWholeCycles) {
  // x is changed in place: 1500 drops by whole cycles to 60 and the other points keep their
  // 2-degree steps. A list that starts below 0 is left as it is.
  std::vector<double> x = {1500, 1502, 1504};
  std::vector<double> y = {1, 2, 5};
  FitParabola(x, y, DegreeShift::WholeCycles);
  EXPECT_EQ(x, (std::vector<double>{60, 62, 64}));
  std::vector<double> neg = {-4, 2, 8};
  FitParabola(neg, y, DegreeShift::WholeCycles);
  EXPECT_EQ(neg, (std::vector<double>{-4, 2, 8}));
}

TEST(CamTiming, CenterlinesSeparationAndAdvance) {
  // Intake 468 gives 108 and exhaust 244 gives 116. The separation is their mean, 112, and the
  // advance is the separation less the intake centerline, 4. With 112 and 106 the separation is
  // 109, which is 3 below the intake, hence Retard.
  double icl = Centerline(468, LobeKind::Intake);
  double ecl = Centerline(244, LobeKind::Exhaust);
  EXPECT_DOUBLE_EQ(icl, 108);
  EXPECT_DOUBLE_EQ(ecl, 116);
  EXPECT_DOUBLE_EQ(LobeSeparation(icl, ecl), 112);
  EXPECT_EQ(AdvanceText(icl, LobeSeparation(icl, ecl)), "4.0 Advance");
  EXPECT_EQ(AdvanceText(110, LobeSeparation(110, 110)), ".0 Straight Up");
  EXPECT_EQ(AdvanceText(112, LobeSeparation(112, 106)), "3.0 Retard");
}

TEST(CamTiming, ValveLiftConversion) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  // Specs 3,4 and 3,5 hold the intake factor and offset, and 3,14 and 3,15 the exhaust ones; a
  // cam-data report uses a factor of 1 and an offset of 0.
  t.SetSpec(3, 2, "4");
  t.SetSpec(3, 4, "1.5");
  t.SetSpec(3, 5, "0.020");
  t.SetSpec(3, 14, "1.6");
  t.SetSpec(3, 15, "0.022");
  LiftFactor in = LiftConversion(t, "Int Vlv Data", LobeKind::Intake);
  EXPECT_DOUBLE_EQ(in.factor, 1.5);
  EXPECT_DOUBLE_EQ(in.offset, 0.020);
  // Every tappet lift up to 0.0133 is inside the lash: valve lift 0.
  EXPECT_LE(in.factor * 0.0133 - in.offset, 0);
  LiftFactor ex = LiftConversion(t, "Exh Vlv Data", LobeKind::Exhaust);
  EXPECT_DOUBLE_EQ(ex.factor, 1.6);
  EXPECT_DOUBLE_EQ(ex.offset, 0.022);
  LiftFactor cam = LiftConversion(t, "Int & Exh Cam Data", LobeKind::Intake);
  EXPECT_DOUBLE_EQ(cam.factor, 1);
  EXPECT_DOUBLE_EQ(cam.offset, 0);
  t.SetSpec(3, 2, "2");  // hydraulic: no lash
  EXPECT_DOUBLE_EQ(LiftConversion(t, "Int Vlv Data", LobeKind::Intake).offset, 0);
}

TEST(CamTiming, CamFileStartOffset) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "5");
  t.SetSpec(3, 6, "106");
  t.SetSpec(3, 31, "0");
  // A file starting at file degree -100 starts at wheel degree 266.
  EXPECT_DOUBLE_EQ(CamFileStartOffset(t, LobeKind::Intake) + 2 * -100, 266);
  t.SetSpec(3, 16, "112");
  // The exhaust offset is 360 less spec 3,16 less twice spec 3,32: 360 - 112 - 8 = 240.
  t.SetSpec(3, 32, "4");
  EXPECT_DOUBLE_EQ(CamFileStartOffset(t, LobeKind::Exhaust), 360 - 112 - 8);
  // A 0 in spec 3,6, or a 14 in spec 3,0, gives no offset.
  t.SetSpec(3, 6, "0");
  EXPECT_DOUBLE_EQ(CamFileStartOffset(t, LobeKind::Intake), 0);
  t.SetSpec(3, 6, "106");
  t.SetSpec(3, 0, "14");
  EXPECT_DOUBLE_EQ(CamFileStartOffset(t, LobeKind::Intake), 0);
}

TEST(FormatWheelReading, Table) {
  struct Case {
    int type;
    const char* value;
    bool reverse;
    const char* expected;
  };
  // Type 1 names the quarter: below 90 reads as ATDC, and 90 to 180 reads as BBDC at 180 less the
  // value, followed by ABDC and then BTDC. Values wrap by 360 (725 reads as 5), reverse flips the
  // side, and single digits get a padding space. Type 0 gives 0 to 360 with one decimal, so 359.96
  // rounds to 0. Type 2 folds the value into 0 to 180. Blank text gives blank.
  const Case cases[] = {
      {1, "0", false, "*   TDC"},
      {1, "360", false, "*   TDC"},
      {1, "180", false, "*   BDC"},
      {1, "90", false, "90 BBDC"},
      {1, "270", false, "90 BTDC"},
      {1, "5", false, "5  ATDC"},
      {1, "-10", false, "10 BTDC"},
      {1, "725", false, "5  ATDC"},
      {1, "45", false, "45 ATDC"},
      {1, "100", false, "80 BBDC"},
      {1, "200", false, "20 ABDC"},
      {1, "355", false, "5  BTDC"},
      {1, "12.5", false, "12.5 ATDC"},
      {1, "10", true, "10 BTDC"},
      {0, "360", false, "0"},
      {0, "359.96", false, "0"},
      {0, "45", false, "45"},
      {0, "12.25", false, "12.3"},
      {0, "-90", false, "270"},
      {2, "190", false, "170"},
      {2, "0", false, "0"},
      {2, "5", false, "5 "},
      {2, "90", false, "90"},
      {1, "", false, ""},
      {0, "  ", false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatWheelReading(c.type, c.value, c.reverse), c.expected) << c.type << " " << c.value;
}

TEST(LobeNaming, FromTheLayout) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  // A 3 in spec 8,0 means four cylinders, and 5 and 7 give six and eight. The longer lists use
  // shorter names.
  t.SetSpec(8, 0, "3");  // 4 cylinders
  t.SetSpec(8, 1, "3");
  t.SetSpec(7, 1, "0");
  EXPECT_EQ(LayoutLobeNames(t),
            (std::vector<std::string>{"Int #1", "Exh #1", "Int #2", "Exh #2", "Int #3", "Exh #3", "Int #4", "Exh #4"}));
  t.SetSpec(8, 0, "5");
  auto six = LayoutLobeNames(t);
  ASSERT_EQ(six.size(), 12u);
  EXPECT_EQ(six.front(), "In 1");
  EXPECT_EQ(six.back(), "Ex 6");
  t.SetSpec(8, 0, "7");
  auto eight = LayoutLobeNames(t);
  ASSERT_EQ(eight.size(), 16u);
  EXPECT_EQ(eight[0], "I 1");
  EXPECT_EQ(eight[15], "E 8");
  // Two intake lobes per cylinder get letters; cylinders to test limit the list.
  t.SetSpec(8, 0, "1");
  t.SetSpec(8, 1, "0");
  t.SetSpec(8, 2, "1");
  t.SetSpec(8, 3, "0");
  t.SetSpec(7, 1, "1");
  EXPECT_EQ(LayoutLobeNames(t), (std::vector<std::string>{"Int #1A", "Int #1B", "Exh #1"}));
  // Electronics: cylinder numbers come from the layout text.
  t.SetSpec(3, 0, "14");
  t.SetSpec(8, 0, "1");
  t.SetSpec(8, 1, "3");
  t.SetSpec(7, 1, "0");
  // Cylinder numbers come from the I2, E2, I5 and E5 tokens; the F and J parts add no lobes.
  t.SetSpec(8, 8, "F-J-I2-E2-J-I5-E5-J");
  EXPECT_EQ(ProgramLobeNames(t), (std::vector<std::string>{"Int #2", "Exh #2", "Int #5", "Exh #5"}));
  // Otherwise spec 3,3 is a zero-based cylinder index, so 2 names cylinder 3.
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 3, "2");
  EXPECT_EQ(ProgramLobeNames(t), (std::vector<std::string>{"Intake #3", "Exhaust #3"}));
  t.SetSpec(3, 3, "-9999");  // no cylinder chosen: the first one, not "#-9998"
  EXPECT_EQ(ProgramLobeNames(t), (std::vector<std::string>{"Intake #1", "Exhaust #1"}));
}

}  // namespace lobrix::testing
