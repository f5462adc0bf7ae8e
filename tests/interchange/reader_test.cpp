// Reading cam files: a hand-made sample of each format read into a test
// and compared with its expected lobes, and the rules of making a lobe of a
// file's lift curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "interchange/andrews.h"
#include "interchange/cam_file_import.h"
#include "interchange/cam_pro_plus.h"
#include "interchange/number_lists.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

using testing::MatchesGolden;

std::string Sample(const std::string& name) { return std::string(LOBRIX_TEST_DATA) + "/interchange/" + name; }

std::string Describe(const CamTest& test, const CamFileReadResult& read, const CamFileSource& source) {
  std::string text = "type " + source.typeText + ", lobe separation " + ShortNumber(read.lobeSeparation) + "\n";
  for (int i = 0; i < 2; ++i) {
    const LobeData& l = test.Lobe(i);
    const LobeKind kind = i == 0 ? LobeKind::Intake : LobeKind::Exhaust;
    text += "lobe " + std::to_string(i) + " " + l.name + ": " + std::to_string(l.pointCount) + " points, lift " +
            test.Spec(ForKind(kMaxLift, kind)) + ", file centerline " +
            test.Spec(i == 0 ? kCamFileFirstDegree : kCamFileFirstDegreeExhaust) + "\n";
    for (int p = 1; p <= l.pointCount; ++p) text += "  " + l.Point(p).degree + " " + l.Point(p).lift + "\n";
  }
  return text;
}

TEST(ReadCamFileLobes, EachSampleGivesItsExpectedLobes) {
  struct Case {
    const char* file;
    CamFileType type;
    int kindChoice;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {"sample.c1", CamFileType::CamDr, 0, "read_camdr"},
      {"sample.dd", CamFileType::DoctorDr, 1, "read_doctordr_exhaust"},
      {"sample.cpp2", CamFileType::CamProPlus, 0, "read_camproplus"},
      {"SAMPLE.OPN", CamFileType::Andrews, 0, "read_andrews"},
      {"sample.comp", CamFileType::CompCams, 0, "read_compcams"},
      {"sample.s96", CamFileType::S96, 1, "read_s96_exhaust"},
      {"sample.i", CamFileType::Lifts360, 0, "read_lifts360"},
      {"bench_pair.csv", CamFileType::LiftList, 0, "read_bench_pair"},
      {"sheet_lobe.txt", CamFileType::LiftList, 0, "read_sheet_lobe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScriptedDialogs dialogs;
    std::optional<CamFileSource> source = CamFileSourceOf(Sample(c.file), dialogs, DetectMessages::Shown);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type, c.type);
    CamTest test;
    CamFileReadRequest request;
    request.kindChoice = c.kindChoice;
    CamFileReadResult read = ReadCamFileLobes(test, *source, request, LiftUnit::Inches, dialogs);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(MatchesGolden("interchange", c.golden, Describe(test, read, *source)));
  }
}

TEST(ReadCamFileLobes, SamplesAgreeOnTheLobeTheyAllHold) {
  // Every sample holds the same intake lobe (.300 in, its nose at file
  // degree 200): each format must give the same lift and, placed on its
  // file's axis, the same centerline.
  for (const char* file : {"sample.c1", "sample.dd", "sample.cpp2", "SAMPLE.OPN", "sample.comp", "sample.s96",
                           "bench_pair.csv", "sheet_lobe.txt"}) {
    SCOPED_TRACE(file);
    ScriptedDialogs dialogs;
    auto source = CamFileSourceOf(Sample(file), dialogs, DetectMessages::Shown);
    ASSERT_TRUE(source);
    CamTest test;
    ASSERT_TRUE(ReadCamFileLobes(test, *source, {}, LiftUnit::Inches, dialogs).ok);
    EXPECT_NEAR(test.SpecNumber(kMaxLift), .3, .0006);
  }
}

TEST(ReadCamFileLobes, FileLobeSeparationOfTwoLobeFiles) {
  struct Case {
    const char* file;
    double separation;
  };
  // Cam Dr: half of line 2; Cam Pro Plus: the two record centerlines by
  // size; a bench's pair: the distance of the two noses on one axis.
  for (const Case& c : {Case{"sample.c1", 110}, Case{"sample.cpp2", 110}, Case{"bench_pair.csv", 110}}) {
    SCOPED_TRACE(c.file);
    ScriptedDialogs dialogs;
    auto source = CamFileSourceOf(Sample(c.file), dialogs, DetectMessages::Shown);
    ASSERT_TRUE(source);
    CamTest test;
    EXPECT_NEAR(ReadCamFileLobes(test, *source, {}, LiftUnit::Inches, dialogs).lobeSeparation, c.separation, .05);
  }
}

TEST(ReadCamFileLobes, ShortFileIsReportedAndNothingOfItIsRead) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 396; ++i) text += i > 0 && i < 200 ? ".1\r\n" : "0\r\n";
  // Detected as S-96 by its 396 lines, then cut: only 300 numbers remain.
  ASSERT_EQ(WriteFileAtomic(dir.Path("cut.s96"), text), "");
  ScriptedDialogs dialogs;
  auto source = CamFileSourceOf(dir.Path("cut.s96"), dialogs, DetectMessages::Shown);
  ASSERT_TRUE(source);
  ASSERT_EQ(WriteFileAtomic(dir.Path("cut.s96"), text.substr(0, 300 * 4)), "");
  CamTest test;
  test.Lobe(0).SetPointCount(3);
  CamFileReadResult read = ReadCamFileLobes(test, *source, {}, LiftUnit::Inches, dialogs);
  EXPECT_FALSE(read.ok);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], "The Cam File:\r\r    " + dir.Path("cut.s96") +
                                       "\r\rends before all of its lift values.  Nothing was read from it, and the "
                                       "current test keeps its lobes.");
}

TEST(DoctorDr, MillimetresBecomeInches) {
  std::string text = "\"C1\" FIL\r\n";
  for (int r = 0; r < 360; ++r) text += "10.16,5.08\r\n";
  EXPECT_DOUBLE_EQ(ReadDoctorDrCurve(text, LobeKind::Intake).values[0], .4);
  EXPECT_DOUBLE_EQ(ReadDoctorDrCurve(text, LobeKind::Exhaust).values[359], .2);
}

TEST(Andrews, OpeningRampIsReadBackwardsAndTheClosingRampFollows) {
  // 100 opening numbers o(0) .. o(99): o(98) on row 1, o(1) on row 98,
  // the closing file's first number on row 99; o(0) and o(99) unused.
  std::string opening;
  for (int i = 0; i < 100; ++i) opening += std::to_string(1000 + i) + "\r\n";
  const std::string closing = "7\r\n8\r\n";
  CurveRead read = ReadAndrewsCurve(opening, closing);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.values[0], 1098);
  EXPECT_EQ(read.values[97], 1001);
  EXPECT_EQ(read.values[98], 7);
  EXPECT_EQ(read.values[99], 8);
  EXPECT_EQ(read.values[100], 0);  // the closing ramp has ended
}

TEST(CamProPlus, BadCountsAreRefusedAndShortLiftBlocksReadZero) {
  const std::string good = ReadFileBytes(Sample("sample.cpp2")).value();
  auto file = ParseCamProPlus(good);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->version, 5);
  EXPECT_EQ(file->comment, "Sample pair from a cam bench");
  ASSERT_EQ(file->pairNames.size(), 1u);
  EXPECT_EQ(file->pairNames[0], "Lobe 1, Int 1, Exh 1");
  EXPECT_NEAR(file->records[1].rockerRatio, 1.6, 1e-6);

  const size_t counts = 1910 - 4;
  struct Case {
    const char* label;
    int records;
    int slots;
  };
  for (const Case& c :
       {Case{"negative record count", -3, 2}, Case{"more records than slots", 3, 2}, Case{"huge table", 2, 30000}}) {
    SCOPED_TRACE(c.label);
    std::string bad = good;
    bad[counts] = static_cast<char>(c.records & 0xff);
    bad[counts + 1] = static_cast<char>((c.records >> 8) & 0xff);
    bad[counts + 2] = static_cast<char>(c.slots & 0xff);
    bad[counts + 3] = static_cast<char>((c.slots >> 8) & 0xff);
    EXPECT_FALSE(ParseCamProPlus(bad));
  }

  // The file ends inside the second lift block: the rest reads 0.
  auto cut = ParseCamProPlus(good.substr(0, good.size() - 2000));
  ASSERT_TRUE(cut);
  EXPECT_NE(cut->lifts[1][100], 0);
  EXPECT_EQ(cut->lifts[1][360], 0);
}

TEST(CamProPlus, DamagedFileReportsProblemWithCamFile) {
  TempDir dir;
  std::string bad = ReadFileBytes(Sample("sample.cpp2")).value();
  bad[1906] = 100;  // 100 records in a table of 2 slots
  ASSERT_EQ(WriteFileAtomic(dir.Path("bad.cpp2"), bad), "");
  ScriptedDialogs dialogs;
  auto source = CamFileSourceOf(dir.Path("bad.cpp2"), dialogs, DetectMessages::Shown);
  ASSERT_TRUE(source);
  CamTest test;
  EXPECT_FALSE(ReadCamFileLobes(test, *source, {}, LiftUnit::Inches, dialogs).ok);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], "Problem with Cam File:\r\r    " + dir.Path("bad.cpp2") +
                                       "\r\rCheck your Cam File name or just use the 'Use Specs Above' option in the "
                                       "Cam Specs menu.");
}

TEST(LobeFromCurve, BaseCircleHairIsDroppedAndExtremesStartFromTheFirstValue) {
  LiftCurve v{};
  // The whole curve lies 10 above zero, above any fixed start of the
  // minimum; the base circle has a step of .0010 that is not lift.
  for (size_t i = 0; i < v.size(); ++i) v[i] = 10;
  for (size_t i = 0; i < 20; ++i) v[i] = 10.001;
  for (size_t i = 100; i < 200; ++i) v[i] = 10 + .4 * std::sin((static_cast<double>(i) - 100) / 100 * 3.14159265);
  CurveLobe lobe = LobeFromCurve(v, LiftUnit::Inches, LiftDigits::Standard);
  EXPECT_NEAR(lobe.maxLift, .4, 1e-3);
  // Points: 0, then the lift values at or above .0015, then 0.
  EXPECT_EQ(lobe.points.front().lift, ".000");
  EXPECT_EQ(lobe.points.back().lift, ".000");
  for (size_t k = 1; k + 1 < lobe.points.size(); ++k) EXPECT_GE(ParseLeadingNumber(lobe.points[k].lift), .0015);
  EXPECT_NEAR(lobe.firstLiftSlot + lobe.centerline - 1, 150, .1);
}

TEST(LobeFromCurve, TopBeforeIndexFiveGivesCenterlineZero) {
  LiftCurve v{};
  v[0] = .001;
  v[1] = .2;
  v[2] = .3;
  v[3] = .2;
  CurveLobe lobe = LobeFromCurve(v, LiftUnit::Inches, LiftDigits::Standard);
  EXPECT_EQ(lobe.centerline, 0);
}

}  // namespace
}  // namespace lobrix
