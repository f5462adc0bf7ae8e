// lobrix-cli wheel, run as a user would on a fresh program folder.
#include <gtest/gtest.h>

#include "support/cli_run.h"

namespace lobrix {
namespace {

TEST(CliWheel, PrintsTheColumnAsTheGridShowsIt) {
  TempDir home;
  CliRun r = RunCli(home, {"wheel", "--type", "1", "--start", "40 BTDC", "--step", "2", "--duration", "250"});
  ASSERT_EQ(r.status, 0) << r.err;
  // 65 characters are the 20-character header plus three 15-character rows. From 40 BTDC, a step
  // of 2 counts down to 38 and 36 BTDC.
  EXPECT_EQ(r.out.substr(0, 65),
            "Point  Degree Wheel\n"
            "    1  40 BTDC\n"
            "    2  38 BTDC\n"
            "    3  36 BTDC\n");
  // 250 / 2 + 1 = 126 points, so there is a row 126 and no row 127.
  EXPECT_NE(r.out.find("\n  126  30 ABDC\n"), std::string::npos);
  EXPECT_EQ(r.out.find("  127  "), std::string::npos);

  // On the cam the column holds twice the readings; 1140 folds to 60 ATDC.
  CliRun cam =
      RunCli(home, {"wheel", "--type", "1", "--start", "40 btdc", "--step", "2", "--duration", "250", "--cam"});
  ASSERT_EQ(cam.status, 0) << cam.err;
  EXPECT_NE(cam.out.find("\n    1  80 BTDC\n"), std::string::npos);
  EXPECT_NE(cam.out.find("\n  126  60 ATDC\n"), std::string::npos);

  CliRun plain = RunCli(home, {"wheel", "--type", "0", "--start", "60", "--step", "10", "--duration", "150"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // 150 / 10 + 1 = 16 rows, and 60 + 15 × 10 = 210. The last 12 characters are that final row with
  // its newlines.
  EXPECT_EQ(plain.out.substr(plain.out.size() - 12), "\n   16  210\n");
}

TEST(CliWheel, RefusesWhatDoesNotFit) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"no side on a quadrant wheel",
       {"--type", "1", "--start", "40", "--step", "2", "--duration", "250"},
       "--start must name its side"},
      {"a step off the list",
       {"--type", "0", "--start", "60", "--step", "3", "--duration", "250"},
       "--step must be one of 2, 4, 5, 6, 8, 10, 12, 15, 20"},
      {"a duration off the list",
       {"--type", "0", "--start", "60", "--step", "2", "--duration", "255"},
       "--duration must be 150 to 500 in steps of 10"},
      {"a first reading of 0",
       {"--type", "0", "--start", "0", "--step", "2", "--duration", "250"},
       "can NOT be generated"},
      {"a wheel type off the list",
       {"--type", "3", "--start", "60", "--step", "2", "--duration", "250"},
       "--type must be 0, 1 or 2"},
  };
  TempDir home;
  // Every refusal must exit with 1, name the problem on stderr and print nothing on stdout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args{"wheel"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliRun r = RunCli(home, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace lobrix
