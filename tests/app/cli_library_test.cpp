// lobrix-cli library and history, run as the user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "files/config_file.h"
#include "files/history.h"
#include "support/cli_run.h"

namespace lobrix {
namespace {

TEST(CliLibrary, FoldersWithCountsThenTheTestsOfOne) {
  TempDir home;
  CliRun r = RunCli(home, {"library"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The plain listing has a header row, then each folder with its test count in aligned columns.
  EXPECT_EQ(r.out, "folder    tests\nEXAMPLES  2\n");
  // The folder name is matched without regard to case: "examples" finds EXAMPLES.
  r = RunCli(home, {"library", "examples", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "file,date,camNumber,intakeLift,intakeDuration,exhaustLift,exhaustDuration\n"
            "SBC-HAND,10-14-26,HFT 220/227,.290,220.5,.300,226.8\n"
            "SBC-V8,10-15-26,HFT 218/225,.291,220.1,.301,227.0\n");
  r = RunCli(home, {"library", "EXAMPLES", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[1]["camNumber"], "HFT 218/225");
  // An unknown folder gives status 2, while an unknown output option is a usage error with status
  // 1.
  EXPECT_EQ(RunCli(home, {"library", "nowhere"}).status, 2);
  EXPECT_EQ(RunCli(home, {"library", "--xml"}).status, 1);
}

TEST(CliLibrary, HistoryAsTheWindowShowsIt) {
  TempDir home;
  std::filesystem::create_directories(home.Path("prog"));
  Configuration config;
  HistoryFacts f;
  f.testPath = home.Path("prog") + "/camdata/EXAMPLES/SBC-HAND";
  f.testName = "SBC-HAND";
  f.camNumber = "HFT 220/227";
  f.testDate = "10-14-26";
  f.handCylinder = "1";
  f.intakeLift = ".290";
  ASSERT_TRUE(UpdateHistory(config.history, 25, HistoryRow::Current, f));
  // The history row is saved in the program folder's configuration, which is where the history
  // command reads it.
  ASSERT_EQ(WriteConfiguration(ProgramFolder(home.Path("prog")), config), "");
  CliRun r = RunCli(home, {"history", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j.size(), 1u);
  // The path is shown relative to camdata and in lower case, and the graph title is lowercased as
  // well.
  EXPECT_EQ(j[0]["path"], "examples/sbc-hand");
  EXPECT_EQ(j[0]["graph"], "Yes");
  EXPECT_EQ(j[0]["graphTitle"], "hft 220/227");
  // The intake lift gets an inch mark appended for display.
  EXPECT_EQ(j[0]["intakeLift"], ".290\"");
  r = RunCli(home, {"history", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the CSV header is checked; it uses the window's column titles.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "Test File and Path,Graph?,Std Graph Title,Save?,Cam #,# Cyl,Cyl to Graph,Int Lift,Dur,Test Date,Exh "
            "Lift,Dur,File Type");
}

}  // namespace
}  // namespace lobrix
