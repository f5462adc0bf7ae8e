/*
 * Checks ConvertTestUnits, which rewrites a test's length texts in place, to millimetres when
 * passed true and back to inches when passed false. The tests set raw spec cells and lift points,
 * convert them, and compare the text left behind. This covers which cells count as lengths, how
 * blanks and -9999 survive, and how digits are formatted for hand and electronics data.
 */
#include <gtest/gtest.h>

#include "model/unit_conversion.h"

namespace lobrix {
namespace {

TEST(ConvertTestUnits, LiftsSpecsAndFollowerLengths) {
  CamTest t;
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 5, ".010");    // lash
  t.SetSpec(3, 15, "-9999");  // blank stays blank
  t.SetSpec(3, 10, "");       // blank stays blank
  t.SetSpec(3, 20, ".300");
  t.SetSpec(10, 0, "1.5");
  t.SetSpec(10, 1, "3");    // follower type
  t.SetSpec(10, 5, "45");   // an angle
  t.SetSpec(10, 25, "12");  // an angle of the exhaust side
  t.SetLobeCount(2);
  t.lobes[0].SetPointCount(3);
  t.lobes[0].Point(1) = {"300", ".050"};
  t.lobes[0].Point(2) = {"304", ""};   // blank lift stays blank
  t.lobes[0].Point(3) = {"", ".100"};  // no degree: not converted
  t.MakeMeasuredCopy();
  t.lobes[0].MeasuredPoint(1) = {"300", ".100"};
  t.lobes[0].MeasuredPoint(2) = {"304", " "};

  // Only lengths scale by 25.4: lift .050 becomes 1.27 and lash .010 becomes .25. Follower type
  // (10, 1) and the angles at (10, 5) and (10, 25) keep their text. A point with no degree keeps
  // its lift, and so do blank and whitespace lifts.
  ConvertTestUnits(t, true);
  EXPECT_EQ(t.lobes[0].Point(1).lift, "1.27");
  EXPECT_EQ(t.lobes[0].Point(2).lift, "");
  EXPECT_EQ(t.lobes[0].Point(3).lift, ".100");
  EXPECT_EQ(t.lobes[0].MeasuredPoint(1).lift, "2.54");
  EXPECT_EQ(t.lobes[0].MeasuredPoint(2).lift, " ");
  EXPECT_EQ(t.Spec(3, 5), ".25");
  EXPECT_EQ(t.Spec(3, 15), "-9999");
  EXPECT_EQ(t.Spec(3, 10), "");
  EXPECT_EQ(t.Spec(3, 20), "7.62");
  EXPECT_EQ(t.Spec(10, 0), "38.1");
  EXPECT_EQ(t.Spec(10, 1), "3");
  EXPECT_EQ(t.Spec(10, 5), "45");
  EXPECT_EQ(t.Spec(10, 25), "12");

  // Coming back to inches, the follower length 38.1 returns as "1.50", with two decimals, rather
  // than the "1.5" first entered.
  ConvertTestUnits(t, false);
  EXPECT_EQ(t.lobes[0].Point(1).lift, ".050");
  EXPECT_EQ(t.Spec(3, 5), ".010");
  EXPECT_EQ(t.Spec(10, 0), "1.50");
}

TEST(ConvertTestUnits, HandReadingsComeBackUnchangedFromMillimetres) {
  CamTest t;
  t.SetSpec(3, 0, "0");
  // Hand lifts go to millimetres with three decimals, so .0002 x 25.4 = .00508 reads .005. They
  // return to inches with four decimals, and zero comes back as ".000".
  const char* readings[] = {".0000", ".0002", ".0113", ".0576", ".3021"};
  const char* metric[] = {".0", ".005", ".287", "1.463", "7.673"};
  t.lobes[0].SetPointCount(5);
  for (int i = 0; i < 5; ++i) t.lobes[0].Point(i + 1) = {std::to_string(300 + 4 * i), readings[i]};
  ConvertTestUnits(t, true);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.lobes[0].Point(i + 1).lift, metric[i]) << readings[i];
  ConvertTestUnits(t, false);
  const char* back[] = {".000", ".0002", ".0113", ".0576", ".3021"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.lobes[0].Point(i + 1).lift, back[i]) << readings[i];
}

TEST(ConvertTestUnits, ElectronicsFormats) {
  CamTest t;
  // Data type 14 is electronics data. Its lift keeps three decimals in millimetres (.123456 x 25.4
  // = 3.1358, shown as 3.136) and six in inches (3.136 / 25.4 = .1234646, shown as .123465).
  t.SetSpec(3, 0, "14");
  t.lobes[0].SetPointCount(1);
  t.lobes[0].Point(1) = {"55.00", "0.123456"};
  ConvertTestUnits(t, true);
  EXPECT_EQ(t.lobes[0].Point(1).lift, "3.136");
  ConvertTestUnits(t, false);
  EXPECT_EQ(t.lobes[0].Point(1).lift, ".123465");
}

}  // namespace
}  // namespace lobrix
