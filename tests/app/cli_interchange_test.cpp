// lobrix-cli export and import, run as the user runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/text.h"
#include "base/text_file.h"
#include "support/cli_run.h"

namespace lobrix {
namespace {

// Path of an installed example test, taken from the LOBRIX_INSTALL_DATA folder the build passes
// in.
std::string Example(const std::string& name) { return std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + name; }

TEST(CliInterchange, CamDrExportImportsBackAsATest) {
  TempDir home;
  CliRun w = RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", home.Path("hand.c1")});
  ASSERT_EQ(w.status, 0) << w.err;
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(home.Path("hand.c1")).value_or(""));
  // The Cam Dr export has a fixed line count for this example; its first field is checked only as
  // text.
  ASSERT_EQ(lines.size(), 377u);
  EXPECT_TRUE(StartsWith(lines[0], "1.006,"));

  // A bare name with --folder puts the test under prog/camdata/<folder>, which the show below
  // reads back.
  CliRun r = RunCli(home, {"import", home.Path("hand.c1"), "MYCAM", "--folder", "Imports"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("(Cam Dr)"), std::string::npos) << r.out;
  CliRun show = RunCli(home, {"show", home.Path("prog/camdata/Imports/MYCAM"), "--json"});
  ASSERT_EQ(show.status, 0) << show.err;
  auto j = nlohmann::json::parse(show.out);
  EXPECT_EQ(j["specs"][20], "4");     // (3, 0): a Cam Dr file
  EXPECT_EQ(j["specs"][30], ".290");  // (3, 10): the intake lift
  // Both lobes must come back with full profiles, not just a handful of points.
  EXPECT_GT(j["lobes"][0]["points"].size(), 100u);
  EXPECT_GT(j["lobes"][1]["points"].size(), 100u);
}

TEST(CliInterchange, SimulatorTablesHoldValveLiftPerCrankDegree) {
  TempDir home;
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "json", home.Path("t.json")}).status, 0);
  auto j = nlohmann::json::parse(ReadFileBytes(home.Path("t.json")).value_or("{}"));
  // One intake valve lift per crank degree over 720 degrees.
  ASSERT_EQ(j["intake"]["valveLift"].size(), 720u);
  EXPECT_EQ(j["intake"]["rockerRatio"], 1.5);
  double peak = 0;
  for (double v : j["intake"]["valveLift"]) peak = std::max(peak, v);
  // Tappet lift .291 through a 1.5 rocker, less no lash (hydraulic).
  EXPECT_NEAR(peak, 1.5 * .291, .003);

  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "csv", home.Path("t.csv")}).status, 0);
  const std::vector<std::string> rows = SplitLines(ReadFileBytes(home.Path("t.csv")).value_or(""));
  // 721 rows are the header plus one row per crank degree.
  ASSERT_EQ(rows.size(), 721u);
  EXPECT_EQ(rows[0], "crank_deg,intake_valve_lift_in,exhaust_valve_lift_in");
}

TEST(CliInterchange, CompanionsAreWrittenBesideTheCamDrFile) {
  TempDir home;
  CliRun w = RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", "--companions", home.Path("hand.c1")});
  ASSERT_EQ(w.status, 0) << w.err;
  // With --companions, .des and .msu files take the stem of the .c1 path and are named on standard
  // output.
  const std::vector<std::string> des = SplitLines(ReadFileBytes(home.Path("hand.des")).value_or(""));
  ASSERT_FALSE(des.empty());
  EXPECT_EQ(des[0], "CREATED FROM 'LOBRIX'");
  EXPECT_EQ(SplitLines(ReadFileBytes(home.Path("hand.msu")).value_or("")).front(), "1,1,1,11");
  EXPECT_NE(w.out.find("Written: " + home.Path("hand.des")), std::string::npos) << w.out;
  // Without the option the file stands alone.
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "camdr", home.Path("lone.c1")}).status, 0);
  EXPECT_FALSE(FileExists(home.Path("lone.des")));
}

// The installation of an import comes from the command, else the cam file,
// else a plain default: never from the program folder's current test.
TEST(CliInterchange, ImportTakesItsInstallationFromTheCommandAndTheFile) {
  TempDir home;
  ASSERT_EQ(RunCli(home, {"export", Example("SBC-HAND"), "--format", "compcams", "--lobe", "0", home.Path("in.cc")}).status, 0);
  // Takes the centerline as the exporter wrote it: the sixth line, past its first 11 characters,
  // with spaces trimmed.
  const std::string fileCenterline = Trim(SplitLines(ReadFileBytes(home.Path("in.cc")).value_or("")).at(5).substr(11));

  // Two program folders, one holding the V8 example as its current test.
  TempDir other;
  std::filesystem::create_directories(other.Path("prog"));
  // Only the second program folder gets a current test, the V8 example.
  ASSERT_EQ(WriteFileAtomic(other.Path("prog/LXCURDAT.QVX"), ReadFileBytes(Example("SBC-V8")).value_or("")), "");
  std::string shown[2];
  int i = 0;
  for (TempDir* h : {&home, &other}) {
    // Both runs import the same file from home, each into its own folder.
    CliRun r = RunCli(*h, {"import", home.Path("in.cc"), h->Path("t" + std::to_string(i))});
    ASSERT_EQ(r.status, 0) << r.err;
    // The output is compared from "Lifter type:" onward, so the header, which names different
    // target paths, is left out.
    shown[i++] = r.out.substr(r.out.find("Lifter type:"));
  }
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_NE(shown[0].find("Lifter type:  0 (default)"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Intake:       rocker ratio 1.5 (cam file), centerline " + fileCenterline + " (cam file)"),
            std::string::npos)
      << shown[0];

  // Paired values are given as intake,exhaust; only the intake values are checked in the report
  // and in the specs.
  CliRun r = RunCli(home, {"import", home.Path("in.cc"), home.Path("t2"), "--lifter-type", "5", "--rocker-ratio",
                           "1.6,1.5", "--lash", ".018,.020", "--centerline", "104,112"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Lifter type:  5 (command)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Intake:       rocker ratio 1.6 (command), lash .018 (command), centerline 104 (command)"),
            std::string::npos)
      << r.out;
  CliRun show = RunCli(home, {"show", home.Path("t2"), "--json"});
  ASSERT_EQ(show.status, 0) << show.err;
  auto j = nlohmann::json::parse(show.out);
  EXPECT_EQ(j["specs"][22], "5");     // (3, 2) lifter type
  EXPECT_EQ(j["specs"][24], "1.6");   // (3, 4) intake rocker ratio
  EXPECT_EQ(j["specs"][25], ".018");  // (3, 5) intake lash
  EXPECT_EQ(j["specs"][26], "104");   // (3, 6) intake centerline
}

TEST(CliInterchange, NewFromSpecsRefusesAStepItCanNotFollowAndWarnsOfAMiss) {
  TempDir home;
  // A degree step of 4 is refused as a usage error before anything is written.
  CliRun bad = RunCli(home, {"new-from-specs", home.Path("s4"), "--lift", ".3", "--open", "45", "--close", "45",
                             "--step", "4"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("the degree step must be 2"), std::string::npos) << bad.err;
  EXPECT_FALSE(FileExists(home.Path("s4")));

  CliRun good = RunCli(home, {"new-from-specs", home.Path("ok"), "--lift", ".3", "--open", "45", "--close", "45"});
  EXPECT_EQ(good.status, 0) << good.err;
  // A lift of .051 still writes the file, but the result misses the specs, which gives status 4
  // and a warning.
  CliRun miss = RunCli(home, {"new-from-specs", home.Path("m"), "--lift", ".051", "--open", "45", "--close", "45"});
  EXPECT_EQ(miss.status, 4);
  EXPECT_NE(miss.err.find("lobe created from the cam specs misses them: "), std::string::npos) << miss.err;
  EXPECT_TRUE(FileExists(home.Path("m")));
}

TEST(CliInterchange, BadArgumentsAndFilesAreRefused) {
  TempDir home;
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
  };
  ASSERT_EQ(WriteFileAtomic(home.Path("words.txt"), "no cam here\r\n"), "");
  // Lobe 60 lies outside the accepted range, while lobe 7 is in range but absent from the test;
  // both are usage errors. A file that is not a cam file gives status 2.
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
    // Every case shares the target x, so any case that wrongly created it would also fail the
    // cases after it.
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
  // Neither an escape from the library nor the reserved examples folder may receive the test.
  EXPECT_FALSE(FileExists(home.Path("escaped/MYCAM")));
  EXPECT_FALSE(FileExists(home.Path("prog/camdata/EXAMPLES/MYCAM")));

  // A folder and a test named in another case are the same folder and test:
  // replacing it is asked, and --yes answers.
  ASSERT_EQ(RunCli(home, {"import", cam, "MYCAM", "--folder", "Imports"}).status, 0);
  // A different letter case names the same folder and test, so the replace question is asked.
  CliRun again = RunCli(home, {"import", cam, "mycam", "--folder", "IMPORTS"});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("This Cam File already exists."), std::string::npos) << again.err;
  EXPECT_EQ(RunCli(home, {"import", cam, "mycam", "--folder", "IMPORTS", "--yes"}).status, 0);
  // The replacement goes into the existing Imports folder, so no IMPORTS folder gets the test.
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
  // The refused import leaves the old contents untouched.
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
  // The failed import writes nothing at the target.
  EXPECT_FALSE(FileExists(home.Path("out")));
}

}  // namespace
}  // namespace lobrix
