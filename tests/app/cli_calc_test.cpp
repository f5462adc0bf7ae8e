// lobrix-cli calc-menu, run as the user runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/cli_run.h"

namespace lobrix {
namespace {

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
  for (const char* bad : {"3", "1x", ""}) {
    SCOPED_TRACE(bad);
    CliRun r = RunCli(home, {"calc-menu", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("usage: lobrix-cli calc-menu NUMBER"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace lobrix
