// lobrix-cli catalogue refresh and find, run as the user runs them on the
// delivered examples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/cli_run.h"

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// The first refresh adds the two delivered examples and creates the catalogue database.
TEST(CliCatalogue, RefreshCountsAndListsTheUnreadable) {
  TempDir home;
  CliRun r = RunCli(home, {"catalogue", "refresh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Catalogue refreshed: 2 added, 0 changed, 0 dropped, 0 unreadable\n");
  EXPECT_TRUE(fs::exists(home.Path("prog/catalogue.sqlite")));

  const std::string examples = home.Path("prog/camdata/EXAMPLES/");
  // An exact copy still counts as a new test, while a text file is listed as unreadable with its
  // path relative to the camdata folder.
  fs::copy_file(examples + "SBC-V8", examples + "SBC-V8 COPY");
  std::ofstream(examples + "NOTES.TXT") << "not a test\n";
  r = RunCli(home, {"catalogue", "refresh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Catalogue refreshed: 1 added, 0 changed, 0 dropped, 1 unreadable\n"
            "Unreadable: EXAMPLES/NOTES.TXT: not a test file\n");

  // (A delivered example deleted comes back from the installation data.)
  fs::remove(examples + "SBC-V8 COPY");
  // Moving the modified time one hour later is enough for the same file to count as changed; the
  // deleted copy counts as dropped.
  fs::last_write_time(examples + "SBC-V8", fs::last_write_time(examples + "SBC-V8") + std::chrono::hours(1));
  r = RunCli(home, {"catalogue", "refresh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Catalogue refreshed: 0 added, 1 changed, 1 dropped, 1 unreadable\n"
            "Unreadable: EXAMPLES/NOTES.TXT: not a test file\n");

  // A missing or unknown catalogue action is a usage error with status 1.
  EXPECT_EQ(RunCli(home, {"catalogue"}).status, 1);
  EXPECT_EQ(RunCli(home, {"catalogue", "rebuild"}).status, 1);
}

TEST(CliCatalogue, FindByFieldsRangesAndSimilarity) {
  TempDir home;
  // Searching before any refresh fails with status 3 and names the command that fills the
  // catalogue.
  CliRun empty = RunCli(home, {"find"});
  EXPECT_EQ(empty.status, 3);
  EXPECT_EQ(empty.err, "lobrix-cli: the catalogue is empty: lobrix-cli catalogue refresh fills it\n");
  ASSERT_EQ(RunCli(home, {"catalogue", "refresh"}).status, 0);

  // The cam-number pattern ignores case, and a trailing * matches the rest, so "hft 220*" finds
  // "HFT 220/227".
  CliRun r = RunCli(home, {"find", "--cam-number", "hft 220*"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "File               Cam Number   Date      Operator  Int Lift  Int Dur  Exh Lift  Exh Dur  Lobe Sep.\n"
            "EXAMPLES/SBC-HAND  HFT 220/227  10-14-26  Demo      .2903     220.45   .3004     226.81   111.72\n");

  // A range sorts by closeness to its middle.
  r = RunCli(home, {"find", "--kind", "intake", "--duration", "219:221.5", "--lsa", "109:112", "--csv"});
  // A range adds a Closeness column; the heading still ends in CR because CSV lines end in CR LF
  // and only the LF was cut.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "File,Cam Number,Date,Operator,Int Lift,Int Dur,Exh Lift,Exh Dur,Lobe Sep.,Closeness\r");
  EXPECT_NE(r.out.find("EXAMPLES/SBC-HAND"), std::string::npos);
  EXPECT_NE(r.out.find("EXAMPLES/SBC-V8"), std::string::npos);

  // A test compared with itself is left out, which leaves only SBC-V8.
  r = RunCli(home, {"find", "--similar-to", home.Path("prog/camdata/EXAMPLES/SBC-HAND"), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["rows"].size(), 1u);  // itself left out
  EXPECT_EQ(j["rows"][0][0], "EXAMPLES/SBC-V8");

  // Quotes and SQL words are searched as plain text, find nothing, and end with status 3.
  r = RunCli(home, {"find", "--text", "'; DROP TABLE tests; --"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "lobrix-cli: no test found\n");
  // --since drops SBC-HAND, whose date lies before the one given, and keeps SBC-V8.
  r = RunCli(home, {"find", "--since", "2026-10-15", "--limit", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("SBC-HAND"), std::string::npos);
  EXPECT_NE(r.out.find("SBC-V8"), std::string::npos);

  // Each of these (a kind outside the list, a lift that is not a number, an empty range, a bad
  // date, an unknown option, a zero limit, an option without its value) is a usage error with
  // status 1.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"find", "--kind", "both"},
                                                                                   {"find", "--lift", "abc"},
                                                                                   {"find", "--lift", ":"},
                                                                                   {"find", "--since", "yesterday"},
                                                                                   {"find", "--height", ".040"},
                                                                                   {"find", "--limit", "0"},
                                                                                   {"find", "--cam-number"}})
    EXPECT_EQ(RunCli(home, bad).status, 1) << bad[1];
  // A --similar-to file that cannot be read is status 2, as for other unreadable input.
  EXPECT_EQ(RunCli(home, {"find", "--similar-to", home.Path("nowhere")}).status, 2);
}

// A catalogue that is not a database is moved aside to a .damaged file, one message says so, and
// the refresh then builds a new catalogue from the two examples.
TEST(CliCatalogue, AGarbageCatalogueIsRebuiltWithOneMessage) {
  TempDir home;
  ASSERT_EQ(RunCli(home, {"catalogue", "refresh"}).status, 0);
  const std::string file = home.Path("prog/catalogue.sqlite");
  std::ofstream(file, std::ios::trunc) << std::string(3000, '#');
  CliRun r = RunCli(home, {"catalogue", "refresh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "lobrix-cli: The catalogue " + file + " could not be used; it was moved to " + file +
                       ".damaged and a new catalogue is built.\n");
  EXPECT_EQ(r.out, "Catalogue refreshed: 2 added, 0 changed, 0 dropped, 0 unreadable\n");
}

}  // namespace
}  // namespace lobrix
