/*
 * Checks the configuration file round trip: WriteConfiguration writes every group as CRLF lines,
 * and ReadConfiguration or ParseConfiguration reads them back into a Configuration. Sample fills
 * at least one field of each group so that each group is read back. The tests also cover a graph
 * comment with trailing line breaks, a short file that leaves later fields at their defaults,
 * error reporting that carries on reading, and the separate viewer-paths file.
 */
#include "files/config_file.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

Configuration Sample() {
  Configuration c;
  c.reportPrintOptions1[3] = 7;
  c.beginnerMode = true;
  c.history[0][0] = "/home/u/ENGINE/Untitled";
  // A comma inside a value must not split it; the value reads back as written.
  c.history[0][7] = "1, 3, 4";  // commas stay inside a text line
  c.history[0][8] = "/home/u/camdata/EXAMPLES/sbc.qvx";
  c.history[0][9] = "1";
  c.history[99][16] = "12-11-26";
  c.graphDisplay = {1, 2, 3, 4, 5, 6, 7, 8};
  c.tipFlags[2] = 2;
  // A tip flag of 1 is written so that it can be checked it reads back as 0.
  c.tipFlags[6] = 1;  // shown this run only: comes back as 0
  c.useFileDialogs = 1;
  c.testFolder = "EXAMPLES";
  c.graphChoices[10] = -3;
  c.testLoaded = true;
  c.graphScales = {"0", ".6", "-1", "1", "", "", "x", "y"};
  c.ezTop = 1200;
  c.ezLeft = 15000;
  c.camFileOutput[5] = "C:\\cams";
  c.graphComment = "first line\r\n\r\nthird, with comma";
  c.sensorDirection = 1;
  c.prefsFolder = "/home/u/logo.png";
  c.liftCalAllowance = ".002";
  return c;
}

TEST(ConfigFile, WritesAndReadsEveryGroup) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  Configuration written = Sample();
  ASSERT_EQ(WriteConfiguration(folder, written), "");

  auto bytes = ReadFileBytes(dir.Path("lxconFig.QVX"));
  ASSERT_TRUE(bytes);
  auto lines = SplitLines(*bytes);
  // 8 + 1 + 1700 + 8 + 40 + 1 + 1 + 11 + 11 + 4 + 1 + 8 + 2 + 2 + 8 + 39 + 6 + 3 + 1 + 11
  EXPECT_EQ(lines.size(), 1866u);
  EXPECT_EQ(lines[0], " 0 ");
  EXPECT_EQ(lines[8], " 1 ");  // beginner mode
  EXPECT_NE(bytes->find("\r\n"), std::string::npos);

  Configuration read;
  ConfigReadResult r = ReadConfiguration(folder, read);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.firstError, 0);
  // The expectation is adjusted because the tip flag shown this run is not kept.
  written.tipFlags[6] = 0;
  EXPECT_EQ(read.reportPrintOptions1, written.reportPrintOptions1);
  EXPECT_EQ(read.beginnerMode, true);
  EXPECT_EQ(read.history[0][7], "1, 3, 4");
  EXPECT_EQ(read.history[0][8], written.history[0][8]);
  EXPECT_EQ(read.history[0][9], "1");
  // A history cell never set reads back as "0", not as an empty string.
  EXPECT_EQ(read.history[1][9], "0");
  EXPECT_EQ(read.history[99][16], "12-11-26");
  EXPECT_EQ(read.graphDisplay, written.graphDisplay);
  EXPECT_EQ(read.tipFlags, written.tipFlags);
  EXPECT_EQ(read.testFolder, "EXAMPLES");
  EXPECT_EQ(read.graphChoices, written.graphChoices);
  EXPECT_TRUE(read.testLoaded);
  EXPECT_EQ(read.graphScales, written.graphScales);
  EXPECT_EQ(read.ezTop, 1200);
  EXPECT_EQ(read.ezLeft, 15000);
  // filterRecords is never set in Sample, so this checks that its default survives the round trip.
  EXPECT_EQ(read.filterRecords, written.filterRecords);
  EXPECT_EQ(read.camFileOutput, written.camFileOutput);
  EXPECT_EQ(read.graphComment, written.graphComment);
  EXPECT_EQ(read.sensorDirection, 1);
  EXPECT_EQ(read.prefsFolder, "/home/u/logo.png");
  EXPECT_EQ(read.liftCalAllowance, ".002");

  // Written again, the lines are the same (the tip shown this run back to 0).
  EXPECT_EQ(ConfigurationLines(read), ConfigurationLines(written));
}

TEST(ConfigFile, GraphCommentEndingInLineBreaksReadsBackWhole) {
  // Each ending was cut by one empty line on every write before.
  for (const char* comment : {"", "one", "one\r\n", "one\r\n\r\n", "\r\n", "a\r\n\r\nb\r\n"}) {
    SCOPED_TRACE(comment);
    Configuration c;
    c.graphComment = comment;
    Configuration once;
    (void)ParseConfiguration(JoinLinesCrLf(ConfigurationLines(c)), once);
    EXPECT_EQ(once.graphComment, comment);
    Configuration twice;
    (void)ParseConfiguration(JoinLinesCrLf(ConfigurationLines(once)), twice);
    EXPECT_EQ(ConfigurationLines(twice), ConfigurationLines(once));
  }
}

TEST(ConfigFile, ShortFileStopsQuietlyAndKeepsDefaults) {
  auto lines = ConfigurationLines(Sample());
  // An older version ended after the tip flags.
  std::vector<std::string> shortLines(lines.begin(), lines.begin() + 8 + 1 + 1700 + 8 + 40);
  Configuration c;
  c.testFolder = "kept";
  // Reading stops at the end of the data without an error; later fields keep whatever the
  // Configuration already held.
  ConfigReadResult r = ParseConfiguration(JoinLinesCrLf(shortLines), c);
  EXPECT_EQ(r.firstError, 0);
  EXPECT_EQ(c.tipFlags[2], 2);
  EXPECT_EQ(c.testFolder, "kept");
  EXPECT_FALSE(c.testLoaded);
  EXPECT_EQ(c.filterRecords, Configuration::DefaultFilterRecords());

  // A file cut in the middle of the history.
  Configuration d;
  // Two lines fill only reportPrintOptions1[0] and [1]; [2] stays 0 and no history is read.
  ParseConfiguration(" 1 \r\n 2 \r\n", d);
  EXPECT_EQ(d.reportPrintOptions1[1], 2);
  EXPECT_EQ(d.reportPrintOptions1[2], 0);
}

TEST(ConfigFile, FirstFaultyItemIsReportedAndReadingGoesOn) {
  auto lines = ConfigurationLines(Sample());
  // Two items are damaged; only the first is reported, and reading goes on, so testFolder further
  // on is still read.
  lines[2] = "abc";
  lines[8] = "xyz";
  Configuration c;
  ConfigReadResult r = ParseConfiguration(JoinLinesCrLf(lines), c);
  EXPECT_EQ(r.firstError, 13);
  EXPECT_EQ(c.testFolder, "EXAMPLES");
  // The error number is appended to the message text.
  EXPECT_EQ(ConfigErrorMessage(r.firstError), "Possible Error reading Configuration File. 13");
}

TEST(ConfigFile, ViewerPaths) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  // With no file, the viewer path comes back empty.
  EXPECT_EQ(ReadViewerPaths(folder).viewer, "");
  ASSERT_EQ(WriteViewerPaths(folder, {"/usr/bin/evince", ""}), "");
  // Each path is one CRLF line, so an empty browser path is written as an empty line.
  EXPECT_EQ(*ReadFileBytes(dir.Path("CamDur.QVX")), "/usr/bin/evince\r\n\r\n");
  ViewerPaths p = ReadViewerPaths(folder);
  EXPECT_EQ(p.viewer, "/usr/bin/evince");
  EXPECT_EQ(p.browser, "");
}

}  // namespace
}  // namespace lobrix
