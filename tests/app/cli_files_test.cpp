// lobrix-cli show and resave, run as the user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "base/text_file.h"
#include "support/cli_run.h"

namespace lobrix {
namespace {

// Builds a path under the test data folder that the build passes in as LOBRIX_TEST_DATA; Example
// below builds one under the installed data folder instead, so the examples are read exactly as
// shipped.
std::string Fixture(const std::string& name) { return std::string(LOBRIX_TEST_DATA) + "/files/" + name; }
std::string Example(const std::string& name) { return std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + name; }

TEST(Cli, ShowJsonShape) {
  TempDir home;
  CliRun r = RunCli(home, {"show", Fixture("v32d_measured"), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Parsed as ordered_json so the keys keep the order in which the program wrote them; with plain
  // json they would come back sorted and the key-order check below would mean nothing.
  auto j = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "lobeCount", "currentLobe", "testTime", "testDate", "specs",
                                            "lobes", "comments", "spareText2", "spareText3", "testPath", "headPath",
                                            "enginePath", "changed"}));
  EXPECT_EQ(j["version"], "LX-QVX*3.2D");
  EXPECT_EQ(j["lobeCount"], 2);
  EXPECT_EQ(j["currentLobe"], 0);
  // The specs are kept as strings exactly as read, so this compares text rather than numbers.
  EXPECT_EQ(j["specs"].size(), 251u);
  EXPECT_EQ(j["specs"][128], "-555");
  ASSERT_EQ(j["lobes"].size(), 2u);
  EXPECT_EQ(j["lobes"][0]["name"], "Intake #1");
  // Each point is a pair of texts kept as written in the file, including a lift with no leading
  // zero.
  EXPECT_EQ(j["lobes"][0]["points"][1], (nlohmann::json{"304", ".450"}));
  EXPECT_EQ(j["lobes"][1]["measured"][1], (nlohmann::json{"104", ".310"}));
  EXPECT_EQ(j["lobes"][1]["summary"].size(), 18u);
  EXPECT_EQ(j["lobes"][1]["summary"][3], "L1S3");
  EXPECT_EQ(j["comments"], "First paragraph\r\nSecond paragraph\r\n");
  EXPECT_EQ(j["testPath"], Fixture("v32d_measured"));
  EXPECT_EQ(j["changed"], false);

  // No measured copy: no "measured" member.
  CliRun plain = RunCli(home, {"show", "--json", Example("SBC-HAND")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Plain json is enough here, because only the presence of members and the point count are
  // checked, not their order.
  auto k = nlohmann::json::parse(plain.out);
  EXPECT_FALSE(k["lobes"][0].contains("measured"));
  EXPECT_EQ(k["lobes"][0]["points"].size(), 85u);
}

TEST(Cli, ShowRefusesWhatIsNotATest) {
  TempDir home;
  // A file that is not a test, one whose lobes are damaged, and one that does not exist all end
  // with status 2, nothing on standard output and a message on standard error.
  for (const char* f : {"not_a_test", "damaged_lobes", "missing"}) {
    CliRun r = RunCli(home, {"show", Fixture(f)});
    EXPECT_EQ(r.status, 2) << f;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
  CliRun r = RunCli(home, {"show", Fixture("not_a_test"), "--json"});
  // The same sentence covers an unrecognised file and a missing one, and --json does not turn the
  // error into JSON.
  EXPECT_EQ(r.err,
            "This is not a File Format recognized by the Lobrix, or the file can not be found.  For either case, it "
            "can not be used by the program\n");
}

// Bytes that merely look like UTF-8 (an overlong form, a surrogate) must not
// stop the JSON output; they are shown as Latin-1 like any other non-UTF-8 text.
TEST(Cli, ShowJsonTakesTextsThatAreNotQuiteUtf8) {
  TempDir home;
  std::string bytes = *ReadFileBytes(Fixture("v32b"));
  // Nine bytes are replaced: the length of "B comment", which becomes the odd byte sequences.
  bytes.replace(bytes.find("B comment"), 9, "B \xE0\x80\x80 \xED\xA0\x80");
  std::string file = home.Path("odd_bytes");
  // WriteFileAtomic reports success with an empty string.
  ASSERT_EQ(WriteFileAtomic(file, bytes), "");
  CliRun r = RunCli(home, {"show", "--json", file});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  // Each byte becomes the code point of the same value, so 0xE0 shows as U+00E0, and the line's CR
  // LF ending survives unchanged.
  EXPECT_EQ(j["comments"], "B \u00E0\u0080\u0080 \u00ED\u00A0\u0080\r\n");
}

// The plain listing names the unit the lifts are in after opening: a file
// saved in inches and converted for millimetre preferences is in millimetres.
TEST(Cli, ShowNamesTheUnitOfTheLiftsAsRead) {
  TempDir home;
  ASSERT_EQ(RunCli(home, {"show", Fixture("v32b")}).status, 0);  // populates the program folder
  // The preferences file is written as 51 lines of " 0 " with a single entry set to " 1 ", and it
  // is written before v200 is opened so that the opening reads it.
  std::vector<std::string> pref(51, " 0 ");
  pref[12] = " 1 ";  // item 10: millimetres
  ASSERT_EQ(WriteLinesAtomic(home.Path("prog/pref"), pref), "");
  CliRun r = RunCli(home, {"show", Fixture("v200")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Lift unit:    millimetres (converted on reading)\n"), std::string::npos) << r.out;
  CliRun j = RunCli(home, {"show", "--json", Fixture("v200")});
  // The JSON carries the lift after the millimetre conversion, not the figure stored in the file.
  EXPECT_EQ(nlohmann::json::parse(j.out)["lobes"][0]["points"][1][1], "11.43");
}

TEST(Cli, ResaveReproducesTheFile) {
  TempDir home;
  for (const std::string& in : {Example("SBC-HAND"), Example("SBC-V8")}) {
    SCOPED_TRACE(in);
    std::string out1 = home.Path("out1"), out2 = home.Path("out2");
    ASSERT_EQ(RunCli(home, {"resave", in, out1}).status, 0);
    std::vector<std::string> a = SplitLines(*ReadFileBytes(in));
    std::vector<std::string> b = SplitLines(*ReadFileBytes(out1));
    ASSERT_EQ(a.size(), b.size());
    // The path line is third from the end, and resave rewrites it to name the output, as the check
    // after the loop confirms.
    size_t pathLine = a.size() - 3;
    for (size_t i = 0; i < a.size(); ++i) {
      bool quickSummary = i >= 3 + 16 && i <= 3 + 19;
      bool marker = i == 3 + 59;
      if (quickSummary || marker || i == pathLine) continue;
      EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
    }
    EXPECT_EQ(b[pathLine], out1);
    // Resaving the written file under its own name changes nothing.
    ASSERT_EQ(RunCli(home, {"resave", out1, out1}).status, 0);
    // Expected bytes are the written lines joined with CR LF, and the path line already names
    // out1, so nothing may change.
    EXPECT_EQ(*ReadFileBytes(out1), JoinLinesCrLf(b));
    // Written again from the same input: the same bytes.
    ASSERT_EQ(RunCli(home, {"resave", in, out2}).status, 0);
    ASSERT_EQ(RunCli(home, {"resave", in, out1}).status, 0);
    EXPECT_EQ(*ReadFileBytes(out1), JoinLinesCrLf(b));
  }
}

TEST(Cli, ShowJsonPlacesEachLobeByItsCylinder) {
  TempDir home;
  CliRun r = RunCli(home, {"show", "--json", Example("SBC-V8")});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  // Firing order 1-8-4-3-6-5-7-2: 45 cam degrees from one cylinder to the next.
  const std::pair<const char*, double> expected[] = {{"I 1", 0},    {"E 1", 0},    {"I 8", -45},  {"E 4", -90},
                                                     {"I 3", -135}, {"I 6", -180}, {"E 5", -225}, {"I 7", -270},
                                                     {"E 2", -315}};
  for (auto [name, offset] : expected) {
    bool found = false;
    for (const auto& lobe : j["lobes"])
      if (lobe["name"] == name) {
        found = true;
        EXPECT_EQ(lobe["cylinderOffset"], offset) << name;
      }
    EXPECT_TRUE(found) << name;
  }
  CliRun hand = RunCli(home, {"show", "--json", Example("SBC-HAND")});
  ASSERT_EQ(hand.status, 0);
  // Even the hand example's first lobe carries the member, so cylinderOffset is always present and
  // is not omitted when zero.
  EXPECT_TRUE(nlohmann::json::parse(hand.out)["lobes"][0].contains("cylinderOffset"));
}

TEST(Cli, ResaveOfAFileThatEndedEarlySaysSo) {
  TempDir home;
  // The first half of a complete test file.
  std::string whole = *ReadFileBytes(Example("SBC-HAND"));
  std::string in = home.Path("half.qvx");
  // The first half of the bytes is cut off at an arbitrary point, which can fall in the middle of
  // a line.
  ASSERT_TRUE(WriteFileAtomic(in, whole.substr(0, whole.size() / 2)).empty());
  CliRun r = RunCli(home, {"resave", in, home.Path("out.qvx")});
  // Status 4 reports the early end, yet the output file is still written, as the last check shows.
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("This test file ended early"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFileBytes(home.Path("out.qvx")).has_value());
}

}  // namespace
}  // namespace lobrix
