// lobrix-cli calc-menu, run as the user runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/text_file.h"
#include "support/cli_run.h"

namespace lobrix {
namespace {

// Menu 19 comes back as JSON with its file name, first button, four rows and a flag that it is
// complete; menu 15 is printed as text, one line for each row.
TEST(CliCalcMenu, ShowsTheInstalledMenu) {
  TempDir home;
  CliRun r = RunCli(home, {"calc-menu", "19", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(j["file"], "HEADNUM");
  EXPECT_EQ(j["firstButton"], "Use Number");
  EXPECT_EQ(j["rows"].size(), 4u);
  EXPECT_EQ(j["rows"][2]["entries"][1], "Use an Old Number");
  EXPECT_TRUE(j["complete"].get<bool>());

  r = RunCli(home, {"calc-menu", "15"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("row 2 (group 1): Minute  list of 60: 00 | 01"), std::string::npos) << r.out;
}

TEST(CliCalcMenu, RefusesAnUnknownMenu) {
  TempDir home;
  // An unknown number, a number followed by other text, and an empty argument are each refused
  // with the usage line and status 1.
  for (const char* bad : {"3", "1x", ""}) {
    SCOPED_TRACE(bad);
    CliRun r = RunCli(home, {"calc-menu", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("usage: lobrix-cli calc-menu NUMBER"), std::string::npos) << r.err;
  }
}

TEST(CliCalcMenu, DamagedMenuFileIsReportedAndNeverCrashes) {
  TempDir home;
  // The first run copies the installed menu files into the program folder, so the copy can be
  // edited afterwards.
  ASSERT_EQ(RunCli(home, {"calc-menu", "19"}).status, 0);  // fills the program folder
  const std::string path = home.Path("prog/CALC/HEADNUM.CLC");
  const std::string good = ReadFileBytes(path).value_or("");
  // Each call edits a fresh copy of the untouched file, so one damaged case never carries into the
  // next.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };

  // A Latin-1 byte in an output caption and in a list entry.
  std::string latin = replaced("Last Cam Number Used", "Last Cam Num\xE9ro");
  // 13 is the length of "No, Use As Is".
  latin.replace(latin.find("No, Use As Is"), 13, "No, Use As \xE9");
  ASSERT_EQ(WriteFileAtomic(path, latin), "");
  CliRun r = RunCli(home, {"calc-menu", "19", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(j["outputs"][1], "Last Cam Num\u00e9ro");
  EXPECT_EQ(j["rows"][1]["entries"][0], "No, Use As \u00e9");

  // A limit that is not finite is damage, named by its line.
  ASSERT_EQ(WriteFileAtomic(path, replaced("1E+300", "1e400")), "");
  // In both output forms a damaged file writes nothing to standard output, names the line in the
  // error and ends with status 2.
  for (bool json : {false, true}) {
    SCOPED_TRACE(json);
    std::vector<std::string> args = {"calc-menu", "19"};
    if (json) args.push_back("--json");
    CliRun d = RunCli(home, args);
    EXPECT_EQ(d.status, 2);
    EXPECT_EQ(d.out, "");
    EXPECT_NE(d.err.find("is damaged: the limit on line 3 is not a number."), std::string::npos) << d.err;
  }
}

}  // namespace
}  // namespace lobrix
