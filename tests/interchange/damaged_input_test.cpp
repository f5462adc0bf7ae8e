// Damaged cam files and lift lists: a value no cam can have, or a lobe too
// narrow to analyse, is refused with a message naming the file and where
// in it, and nothing of the file reaches the test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "interchange/cam_file_import.h"
#include "interchange/cam_file_menus.h"
#include "interchange/cam_file_writer.h"
#include "interchange/lift_list.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

std::string Sample(const std::string& name) { return std::string(LOBRIX_TEST_DATA) + "/interchange/" + name; }

// The text with its line `line` (from 1) replaced.
std::string WithLine(const std::string& text, size_t line, const std::string& replacement) {
  std::vector<std::string> lines = SplitLines(text);
  lines.at(line - 1) = replacement;
  return JoinLinesCrLf(lines);
}

std::string CamDrWithIntakeLift(const std::string& lift) {
  // Rows start on line 17; row 100 is on line 117.
  const std::string good = ReadFileBytes(Sample("sample.c1")).value();
  const std::string row = SplitLines(good).at(116);
  return WithLine(good, 117, lift + row.substr(row.find(',')));
}

std::string CamProPlusWithIntakeLift(float lift) {
  std::string bytes = ReadFileBytes(Sample("sample.cpp2")).value();
  // Version 5: the lift blocks follow the 1910 header bytes and a table of
  // two 30-byte records; the intake's value 100 sits 400 bytes into its block.
  std::memcpy(bytes.data() + 1970 + 400, &lift, sizeof lift);
  return bytes;
}

std::string ListOf(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& r : rows) text += r + "\r\n";
  return text;
}

// A one-lobe lift list in inches, one row a degree, with `bad` as the lift
// of degree 200 (line 201).
std::string LiftListWith(const std::string& bad) {
  std::vector<std::string> rows;
  // 361 rows, so that it is not taken for a 360-line I-? list.
  for (int d = 0; d <= 360; ++d) {
    const double x = (d - 180) / 60.0;
    const double lift = x * x < 1 ? .3 * (1 - x * x) : 0;
    rows.push_back(std::to_string(d) + "," + (d == 200 ? bad : std::to_string(lift)));
  }
  return ListOf(rows);
}

std::string ImplausibleText(const std::string& path, const std::string& place) {
  return "The Cam File:\r\r    " + path + "\r\rholds a lift no cam can have on " + place +
         ".  The file is damaged.  Nothing was read from it, and the current test keeps its lobes.";
}

std::string TooFewText(const std::string& path, int points) {
  return "The Cam File:\r\r    " + path + "\r\rholds a lobe with lift on " + std::to_string(points) +
         " degrees, too few to analyse.  Nothing was read from it, and the current test keeps its lobes.";
}

TEST(ReadCamFileLobes, RefusesValuesNoCamCanHaveAndLobesTooNarrowToAnalyse) {
  struct Case {
    const char* label;
    std::string name;     // the file imported
    std::string content;  // its bytes
    std::string partner;  // an Andrews partner's name and content, when given
    std::string partnerContent;
    std::string expected;  // the message, with @ for the folder
  };
  const std::vector<Case> cases = {
      {"Cam Dr lift 1e300", "big.c1", CamDrWithIntakeLift("1e300"), "", "",
       ImplausibleText("@/big.c1", "line 117")},
      {"Cam Dr lift 1e400", "inf.c1", CamDrWithIntakeLift("1e400"), "", "",
       ImplausibleText("@/inf.c1", "line 117")},
      {"Cam Dr lift -11 in", "low.c1", CamDrWithIntakeLift("-11"), "", "", ImplausibleText("@/low.c1", "line 117")},
      {"Cam Pro Plus float 3e38", "big.cpp2", CamProPlusWithIntakeLift(3e38f), "", "",
       ImplausibleText("@/big.cpp2", "byte 2370")},
      {"lift list with 1e400", "inf.txt", LiftListWith("1e400"), "", "", ImplausibleText("@/inf.txt", "line 201")},
      {"Andrews closing ramp with 1e300", "BIG.OPN", ".3\r\n.29\r\n.2\r\n.1\r\n", "BIG.CLS",
       ".3\r\n.29\r\n1e300\r\n.1\r\n", ImplausibleText("@/BIG.CLS", "line 3")},
      {"Andrews pair of one value", "ONE.OPN", ".3\r\n", "ONE.CLS", ".3\r\n", TooFewText("@/ONE.OPN", 1)},
      {"lift list of 8 rows of 0", "flat.txt", ListOf({"0,0", "1,0", "2,0", "3,0", "4,0", "5,0", "6,0", "7,0"}), "",
       "", TooFewText("@/flat.txt", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    ASSERT_EQ(WriteFileAtomic(dir.Path(c.name), c.content), "");
    if (!c.partner.empty()) {
      ASSERT_EQ(WriteFileAtomic(dir.Path(c.partner), c.partnerContent), "");
    }
    ScriptedDialogs dialogs;
    auto source = CamFileSourceOf(dir.Path(c.name), dialogs, DetectMessages::Shown);
    ASSERT_TRUE(source);
    CamTest test;
    EXPECT_FALSE(ReadCamFileLobes(test, *source, {}, LiftUnit::Inches, dialogs).ok);
    std::string expected = c.expected;
    expected.replace(expected.find('@'), 1, dir.Root());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], expected);
  }
}

TEST(ParseLiftList, UnitIsGuessedFromPlausibleLiftsOnly) {
  // An inch lobe with one infinite value stays in inches (the infinite
  // value is no sign of millimetres) and names the damaged line.
  auto list = ParseLiftList(LiftListWith("1e400"), LiftUnit::Inches);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->unit, LiftUnit::Inches);
  EXPECT_EQ(list->damagedLine, 201);
  auto clean = ParseLiftList(LiftListWith(".2"), LiftUnit::Inches);
  ASSERT_TRUE(clean);
  EXPECT_EQ(clean->damagedLine, 0);
  // A millimetre lobe is still taken for one.
  auto metric = ParseLiftList(LiftListWith("7.6"), LiftUnit::Inches);
  ASSERT_TRUE(metric);
  EXPECT_EQ(metric->unit, LiftUnit::Millimetres);
}

TEST(ParseLiftList, HugeDegreeStepIsRefusedBeforeItIsConverted) {
  std::vector<std::string> rows;
  for (int i = 0; i < 8; ++i) rows.push_back(std::to_string(3000000000LL * i) + ",0.1");
  EXPECT_FALSE(ParseLiftList(ListOf(rows), LiftUnit::Inches));
}

TEST(CamFileImport, FileLargerThanAnyCamFileIsRefusedUnread) {
  TempDir dir;
  const std::string path = dir.Path("huge.txt");
  ASSERT_EQ(WriteFileAtomic(path, "0,0\r\n"), "");
  std::filesystem::resize_file(path, kCamFileSizeLimit + 1);
  ScriptedDialogs dialogs;
  EXPECT_FALSE(CamFileSourceOf(path, dialogs, DetectMessages::Shown));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0],
            "The Cam File:\r\r    " + path + "\r\ris larger than 16 MB.  No cam file is that large: it was not read.");

  // A device that never ends is cut off at the limit, not read to its end.
  bool tooLarge = false;
  EXPECT_FALSE(ReadCamFileBytes("/dev/zero", tooLarge));
  EXPECT_TRUE(tooLarge);
}

TEST(PlanCamFile, ResultsThatAreNoNumbersWriteNothing) {
  // An imported test whose installed intake centerline reads as infinite
  // places its lobe nowhere: no table is made of it.
  TempDir dir;
  ProgramFolder folder(dir.Root());
  Preferences prefs;
  ScriptedDialogs dialogs;
  auto source = CamFileSourceOf(Sample("sample.c1"), dialogs, DetectMessages::Shown);
  ASSERT_TRUE(source);
  CamFileMenuRows rows;
  rows.lifterType = 4;
  rows.kind = 1;
  rows.timing = {"1.5", "0", "-1e400", "1.5", "0", "110"};
  CamTest blank;
  CamFileImportContext ictx{blank, folder, prefs, dialogs};
  std::optional<CamTest> test = BuildImportedTest(ictx, *source, rows);
  ASSERT_TRUE(test);
  AnalysisState state;
  CamFileContext ctx{*test, prefs, state, dialogs, folder, {2026, 1, 2}};
  CamFileRequest request;
  request.companionFiles = 1;
  request.baseName = "x";
  request.folder = dir.Root();
  EXPECT_FALSE(PlanCamFile(ctx, request, CamFileLobeChoice{}));
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back(),
            "Cam File not written: the results of the Intake Lobe are not numbers.  Check its specs (centerline, "
            "lift).");
}

}  // namespace
}  // namespace lobrix
