/*
 * Checks that reading, writing and parsing the preferences agree. A missing file reports false and
 * leaves defaults, and a written file has a fixed line order that reads back into equal values and
 * identical lines. A short text fills only its leading fields and keeps the rest from the starting
 * object.
 */
#include <gtest/gtest.h>

#include "base/text_file.h"
#include "setup/preferences.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

TEST(Preferences, MissingFileGivesDefaults) {
  TempDir dir;
  Preferences p;
  EXPECT_FALSE(ReadPreferences(ProgramFolder(dir.Root()), p));
  EXPECT_EQ(p.Item(Preferences::HistoryLength), 0);
  // With item HistoryLength at 0 the history holds 25. The later cases give 75 for 2 and 100 for
  // 3, so each step adds 25.
  EXPECT_EQ(p.HistorySize(), 25);
  EXPECT_FALSE(p.metric);
  // U is 1.0 for inch units and 25.4 once LiftUnit 1 makes the preferences metric.
  EXPECT_EQ(p.U(), 1.0);
  ApplyStartupDefaults(p);
  // A failed read leaves folderTerm untouched; only ApplyStartupDefaults supplies "Customer".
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
  // Numeric items are written with a space on each side.
  EXPECT_EQ(lines[4], " 3 ");   // item 2
  EXPECT_EQ(lines[12], " 1 ");  // item 10
  EXPECT_EQ(lines[22], "/opt/nr");
  EXPECT_EQ(lines[23], "Engine");
  EXPECT_EQ(lines[25], ".003");
  EXPECT_EQ(lines[31], " 1 ");  // item 20
  EXPECT_EQ(lines[50], " 7 ");  // item 39

  Preferences q;
  ASSERT_TRUE(ReadPreferences(folder, q));
  EXPECT_TRUE(q.metric);
  EXPECT_EQ(q.U(), 25.4);
  EXPECT_EQ(q.HistorySize(), 100);
  EXPECT_EQ(q.titleLine1, "Acme Cams, Inc.");
  EXPECT_EQ(q.Item(39), 7);
  // User lift texts are parsed as numbers, so ".040" at index 5 reads as 0.04.
  EXPECT_DOUBLE_EQ(q.UserLift(5), 0.04);
  EXPECT_EQ(PreferenceLines(q), lines);
}

TEST(Preferences, ShortFileKeepsWhatIsMissing) {
  Preferences start;
  start.folderTerm = "Customer";
  start.SetItem(25, 4);
  // Five CRLF lines cover only the two titles and items 0 to 2; every later field, such as item 25
  // and folderTerm, keeps the value from start.
  Preferences p = ParsePreferences("Title\r\nSecond\r\n 1 \r\n 0 \r\n 2 \r\n", start);
  EXPECT_EQ(p.titleLine1, "Title");
  EXPECT_EQ(p.Item(0), 1);
  EXPECT_EQ(p.Item(2), 2);
  EXPECT_EQ(p.HistorySize(), 75);
  EXPECT_EQ(p.Item(3), 0);
  EXPECT_EQ(p.folderTerm, "Customer");
  EXPECT_EQ(p.Item(25), 4);
}

}  // namespace
}  // namespace lobrix
