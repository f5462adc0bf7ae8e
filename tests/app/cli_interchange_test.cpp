// lobrix-cli export and import, run as the user runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "base/text_file.h"
#include "support/cli_run.h"

namespace lobrix {
namespace {

std::string Example(const std::string& name) { return std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + name; }

TEST(CliInterchange, CamDrExportImportsBackAsATest) {
  TempDir home;
  CliRun w = RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", home.Path("hand.c1")});
  ASSERT_EQ(w.status, 0) << w.err;
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(home.Path("hand.c1")).value_or(""));
  ASSERT_EQ(lines.size(), 377u);
  EXPECT_TRUE(StartsWith(lines[0], "1.006,"));

  CliRun r = RunCli(home, {"import", home.Path("hand.c1"), "MYCAM", "--folder", "Imports"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("(Cam Dr)"), std::string::npos) << r.out;
  CliRun show = RunCli(home, {"show", home.Path("prog/camdata/Imports/MYCAM"), "--json"});
  ASSERT_EQ(show.status, 0) << show.err;
  auto j = nlohmann::json::parse(show.out);
  EXPECT_EQ(j["specs"][20], "4");     // (3, 0): a Cam Dr file
  EXPECT_EQ(j["specs"][30], ".290");  // (3, 10): the intake lift
  EXPECT_GT(j["lobes"][0]["points"].size(), 100u);
  EXPECT_GT(j["lobes"][1]["points"].size(), 100u);
}

TEST(CliInterchange, SimulatorTablesHoldValveLiftPerCrankDegree) {
  TempDir home;
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "json", home.Path("t.json")}).status, 0);
  auto j = nlohmann::json::parse(ReadFileBytes(home.Path("t.json")).value_or("{}"));
  ASSERT_EQ(j["intake"]["valveLift"].size(), 720u);
  EXPECT_EQ(j["intake"]["rockerRatio"], 1.5);
  double peak = 0;
  for (double v : j["intake"]["valveLift"]) peak = std::max(peak, v);
  // Tappet lift .291 through a 1.5 rocker, less no lash (hydraulic).
  EXPECT_NEAR(peak, 1.5 * .291, .003);

  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "csv", home.Path("t.csv")}).status, 0);
  const std::vector<std::string> rows = SplitLines(ReadFileBytes(home.Path("t.csv")).value_or(""));
  ASSERT_EQ(rows.size(), 721u);
  EXPECT_EQ(rows[0], "crank_deg,intake_valve_lift_in,exhaust_valve_lift_in");
}

TEST(CliInterchange, BadArgumentsAndFilesAreRefused) {
  TempDir home;
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
  };
  ASSERT_EQ(WriteFileAtomic(home.Path("words.txt"), "no cam here\r\n"), "");
  const std::vector<Case> cases = {
      {"unknown format", {"export", Example("SBC-HAND"), "--format", "xls", home.Path("x")}, 1},
      {"lobe out of range", {"export", Example("SBC-HAND"), "--format", "camdr", "--lobe", "60", home.Path("x")}, 1},
      {"lobe the test lacks", {"export", Example("SBC-HAND"), "--format", "camdr", "--lobe", "7", home.Path("x")}, 1},
      {"bad kind", {"import", home.Path("words.txt"), home.Path("x"), "--kind", "both"}, 1},
      {"not a cam file", {"import", home.Path("words.txt"), home.Path("x")}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(RunCli(home, c.args).status, c.status);
    EXPECT_FALSE(FileExists(home.Path("x")));
  }
}

TEST(CliInterchange, ImportFolderMustBeAPlainFolderOfTheLibrary) {
  TempDir home;
  const std::string cam = home.Path("hand.c1");
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", cam}).status, 0);
  struct Case {
    const char* folder;
    const char* message;  // a part of what the user is told
  };
  const std::vector<Case> cases = {
      {"../../escaped", "contains this character:\n\n      /"},
      {"a:b", "contains this character:\n\n      :"},
      {".hidden", "contains this character:\n\n      ."},
      {"EXAMPLES", "Name than 'EXAMPLES'"},
      {"examples", "Name than 'EXAMPLES'"},
      {" ", "Name for the new test."},
      {"tab\there", "a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    CliRun r = RunCli(home, {"import", cam, "MYCAM", "--folder", c.folder});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(FileExists(home.Path("escaped/MYCAM")));
  EXPECT_FALSE(FileExists(home.Path("prog/camdata/EXAMPLES/MYCAM")));

  // A folder and a test named in another case are the same folder and test:
  // replacing it is asked, and --yes answers.
  ASSERT_EQ(RunCli(home, {"import", cam, "MYCAM", "--folder", "Imports"}).status, 0);
  CliRun again = RunCli(home, {"import", cam, "mycam", "--folder", "IMPORTS"});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("This Cam File already exists."), std::string::npos) << again.err;
  EXPECT_EQ(RunCli(home, {"import", cam, "mycam", "--folder", "IMPORTS", "--yes"}).status, 0);
  EXPECT_FALSE(FileExists(home.Path("prog/camdata/IMPORTS/mycam")));
}

TEST(CliInterchange, ImportToAPathAsksBeforeReplacingIt) {
  TempDir home;
  const std::string cam = home.Path("hand.c1");
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", cam}).status, 0);
  ASSERT_EQ(WriteFileAtomic(home.Path("old"), "keep me"), "");
  CliRun r = RunCli(home, {"import", cam, home.Path("old")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("This Cam File already exists."), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(home.Path("old")).value_or(""), "keep me");
  EXPECT_EQ(RunCli(home, {"import", cam, home.Path("old"), "--yes"}).status, 0);
  EXPECT_NE(ReadFileBytes(home.Path("old")).value_or(""), "keep me");
}

TEST(CliInterchange, ImportOfAnAbsurdLiftFailsAndWritesNothing) {
  TempDir home;
  const std::string cam = home.Path("hand.c1");
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", cam}).status, 0);
  std::vector<std::string> lines = SplitLines(ReadFileBytes(cam).value_or(""));
  ASSERT_GT(lines.size(), 200u);
  lines[199] = "1e300" + lines[199].substr(lines[199].find(','));
  ASSERT_EQ(WriteFileAtomic(cam, JoinLinesCrLf(lines)), "");
  CliRun r = RunCli(home, {"import", cam, home.Path("out")});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("holds a lift no cam can have on line 200."), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(home.Path("out")));
}

}  // namespace
}  // namespace lobrix
