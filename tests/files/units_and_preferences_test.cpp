/*
 * Checks the inch/metric conversion of a cam test's specs and lobe lifts, and the preferences
 * file. ConvertTestUnits is run to metric and back, showing which specs and lift cells are scaled
 * by 25.4, which are left alone, and how rounding shows on the way back. The preferences tests
 * cover defaults when no file exists, a write-then-read round trip with its 51-line layout, and
 * parsing a short file over a starting value.
 */
#include <gtest/gtest.h>

#include "base/text_file.h"
#include "setup/preferences.h"
#include "setup/unit_conversion.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

TEST(ConvertTestUnits, LiftsSpecsAndFollowerLengths) {
  CamTest t;
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 5, ".010");     // lash
  t.SetSpec(3, 15, "-9999");   // blank stays blank
  t.SetSpec(3, 10, "");        // blank stays blank
  t.SetSpec(3, 20, ".300");
  t.SetSpec(10, 0, "1.5");
  t.SetSpec(10, 1, "3");       // follower type
  t.SetSpec(10, 5, "45");      // an angle
  t.SetSpec(10, 25, "12");     // an angle of the exhaust side
  t.SetLobeCount(2);
  t.lobes[0].pointCount = 3;
  t.lobes[0].Point(1) = {"300", ".050", ""};
  t.lobes[0].Point(2) = {"304", "", ""};     // blank lift stays blank
  t.lobes[0].Point(3) = {"", ".100", ""};    // no degree: not converted
  t.lobes[0].measured[1] = {"300", ".100", ""};
  t.lobes[0].measured[2] = {"304", " ", ""};

  // To metric each length is multiplied by 25.4: .050 gives 1.27, .010 gives .254 shown as ".25",
  // and 1.5 gives 38.1. Cells with no degree, blank or space-only lifts, the -9999 and empty
  // specs, and the type and angle specs are all left as typed.
  ConvertTestUnits(t, true);
  EXPECT_EQ(t.lobes[0].Point(1).lift, "1.27");
  EXPECT_EQ(t.lobes[0].Point(2).lift, "");
  EXPECT_EQ(t.lobes[0].Point(3).lift, ".100");
  EXPECT_EQ(t.lobes[0].measured[1].lift, "2.54");
  EXPECT_EQ(t.lobes[0].measured[2].lift, " ");
  EXPECT_EQ(t.Spec(3, 5), ".25");
  EXPECT_EQ(t.Spec(3, 15), "-9999");
  EXPECT_EQ(t.Spec(3, 10), "");
  EXPECT_EQ(t.Spec(3, 20), "7.62");
  EXPECT_EQ(t.Spec(10, 0), "38.1");
  EXPECT_EQ(t.Spec(10, 1), "3");
  EXPECT_EQ(t.Spec(10, 5), "45");
  EXPECT_EQ(t.Spec(10, 25), "12");

  // Back to inches the value is divided by 25.4, so .25 / 25.4 = .00984 reads as ".010", and 38.1
  // comes back as "1.50" rather than the typed "1.5".
  ConvertTestUnits(t, false);
  EXPECT_EQ(t.lobes[0].Point(1).lift, ".050");
  EXPECT_EQ(t.Spec(3, 5), ".010");
  EXPECT_EQ(t.Spec(10, 0), "1.50");
}

// With spec (3,0) set to 14 the lift keeps more digits. 0.123456 x 25.4 = 3.1357824 shows as
// 3.136, and 3.136 / 25.4 = .1234646 comes back as .123465, not the typed value.
TEST(ConvertTestUnits, ElectronicsFormats) {
  CamTest t;
  t.SetSpec(3, 0, "14");
  t.lobes[0].pointCount = 1;
  t.lobes[0].Point(1) = {"55.00", "0.123456", ""};
  ConvertTestUnits(t, true);
  EXPECT_EQ(t.lobes[0].Point(1).lift, "3.136");
  ConvertTestUnits(t, false);
  EXPECT_EQ(t.lobes[0].Point(1).lift, ".123465");
}

// A missing file makes ReadPreferences return false and keeps the defaults. HistorySize follows
// item HistoryLength: 25 for 0 here, 75 for 2 and 100 for 3 in the tests below.
TEST(Preferences, MissingFileGivesDefaults) {
  TempDir dir;
  Preferences p;
  EXPECT_FALSE(ReadPreferences(ProgramFolder(dir.Root()), p));
  EXPECT_EQ(p.Item(Preferences::HistoryLength), 0);
  EXPECT_EQ(p.HistorySize(), 25);
  EXPECT_FALSE(p.metric);
  EXPECT_EQ(p.U(), 1.0);
  ApplyStartupDefaults(p);
  EXPECT_EQ(p.folderTerm, "Customer");
}

TEST(Preferences, FileRoundTripAndOrder) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  Preferences p;
  p.titleLine1 = "Acme Cams, Inc.";
  p.titleLine2 = "555-0100";
  p.SetItem(Preferences::HistoryLength, 3);
  p.SetItem(Preferences::LiftUnit, 1);
  p.SetItem(19, 1);
  p.SetItem(20, 1);
  p.SetItem(39, 7);
  p.engineSimPath = "/opt/nr";
  p.folderTerm = "Engine";
  p.alternatePath = "/srv/cams";
  p.userLiftTexts = {".003", ".004", ".006", ".015", ".020", ".040"};
  ASSERT_EQ(WritePreferences(folder, p), "");
  std::vector<std::string> lines = SplitLines(*ReadFileBytes(folder.Path("pref")));
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "Acme Cams, Inc.");
  EXPECT_EQ(lines[4], " 3 ");   // item 2
  EXPECT_EQ(lines[12], " 1 ");  // item 10
  EXPECT_EQ(lines[22], "/opt/nr");
  EXPECT_EQ(lines[23], "Engine");
  EXPECT_EQ(lines[25], ".003");
  EXPECT_EQ(lines[31], " 1 ");  // item 20
  EXPECT_EQ(lines[50], " 7 ");  // item 39

  Preferences q;
  ASSERT_TRUE(ReadPreferences(folder, q));
  // LiftUnit set to 1 turns on metric, so U() is 25.4, and HistoryLength 3 gives a history of 100.
  EXPECT_TRUE(q.metric);
  EXPECT_EQ(q.U(), 25.4);
  EXPECT_EQ(q.HistorySize(), 100);
  EXPECT_EQ(q.titleLine1, "Acme Cams, Inc.");
  EXPECT_EQ(q.Item(39), 7);
  EXPECT_DOUBLE_EQ(q.UserLift(5), 0.04);
  // Rebuilding the lines from the read-back values gives the same text, so the round trip loses
  // nothing.
  EXPECT_EQ(PreferenceLines(q), lines);
}

TEST(Preferences, ShortFileKeepsWhatIsMissing) {
  Preferences start;
  start.folderTerm = "Customer";
  start.SetItem(25, 4);
  // The text holds only the two titles and items 0 to 2, so every other field is taken from start.
  // The CRLF endings are split off each line.
  Preferences p = ParsePreferences("Title\r\nSecond\r\n 1 \r\n 0 \r\n 2 \r\n", start);
  EXPECT_EQ(p.titleLine1, "Title");
  EXPECT_EQ(p.Item(0), 1);
  EXPECT_EQ(p.Item(2), 2);
  // Item 2 read as 2 gives a history of 75.
  EXPECT_EQ(p.HistorySize(), 75);
  EXPECT_EQ(p.Item(3), 0);
  EXPECT_EQ(p.folderTerm, "Customer");
  EXPECT_EQ(p.Item(25), 4);
}

}  // namespace
}  // namespace lobrix
