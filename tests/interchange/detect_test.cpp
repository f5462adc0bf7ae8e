// Which kind of cam file a file is: the first-line rules in their order,
// then the line counts, and the partner rules of Andrews ramps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "interchange/cam_file_detect.h"
#include "interchange/cam_file_import.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Appends `count` copies of `line`, each followed by `end` (CR LF unless given), so Lines(2, "0")
// gives "0\r\n0\r\n" and a count of 0 gives an empty string; the cases below use it to hit exact
// line counts such as 360, 361 and 396.
std::string Lines(int count, const std::string& line, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + end;
  return text;
}

// The cases check which first-line rule wins and where the number rules stop. The 1.006 line beats
// a 402-line count. The bounds .05 and 1.5 both give an empty code, so only first numbers strictly
// between them are read as an Andrews ramp. A first field is read only to its tenth character, so
// "0         1.0" is seen as 0 and matches no rule. For the numeric counts, every line must hold a
// number, so one blank line or one word spoils an otherwise matching count.
TEST(DetectCamFileContent, FirstLineRulesThenLineCountsInOrder) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"Cam Pro Plus header", std::string("C2Data E") + std::string(20, '\0'), "P"},
      {"the 1.006 line", "1.006,106.0,114.0\r\n 220 \r\n", "D"},
      {"1.006 wins over a 402-line count", "1.006,1,2\r\n" + Lines(401, " 0 "), "D"},
      {"Doctor Dr first field", "\"C1\" FIL,\"X\"\r\n1,2\r\n", "DD"},
      {"a first number between 0.05 and 1.5", ".3\r\n.2999\r\n", "A"},
      {"1.5 itself is not an Andrews ramp", "1.5\r\n.2\r\n", ""},
      {"0.05 itself is not an Andrews ramp", ".05\r\n.2\r\n", ""},
      {"first field cut at 10 characters", "0         1.0\r\n", ""},
      {"402 lines of anything", "Intake Lobe\r\n" + Lines(401, "x"), "C"},
      {"360 numeric lines", Lines(360, "0"), "I"},
      {"360 numeric lines ended by CR alone", Lines(360, ".012", "\r"), "I"},
      {"396 numeric lines", Lines(396, "2.5"), "S"},
      {"360 lines with one blank line", Lines(180, "0") + "\r\n" + Lines(179, "0"), ""},
      {"396 lines with a word", Lines(395, "2") + "lift\r\n", ""},
      {"361 numeric lines", Lines(361, "0"), ""},
      {"degree and lift columns, 360 of them",
       [] {
         // Builds 360 rows "0,0" through "359,0": a degree column counting up beside a lift
         // column.
         std::string t;
         for (int d = 0; d < 360; ++d) t += std::to_string(d) + ",0\r\n";
         return t;
       }(),
       "L"},
  };
  // SCOPED_TRACE tags each failure with the case label, since all cases share one EXPECT_EQ.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DetectCamFileContent(c.bytes).code, c.code);
  }
}

// Put writes a file into the temporary folder and returns its full path; an empty string from
// WriteFileAtomic is taken as success. The recorded dialogs let each test check every message
// shown.
class AndrewsPartner : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& text) {
    const std::string path = dir_.Path(name);
    EXPECT_EQ(WriteFileAtomic(path, text), "");
    return path;
  }
  TempDir dir_;
  ScriptedDialogs dialogs_;
};

// The names differ in case ("cam.opn" beside "CAM.CLS"), yet the partner is found. First numbers
// of .3 and .3005 still count as agreeing ramps, giving "+A" with partnerPath set and no message.
TEST_F(AndrewsPartner, FoundWithoutRegardToCaseAndRampsAgreeing) {
  const std::string opening = Put("cam.opn", ".3\r\n.29\r\n");
  Put("CAM.CLS", ".3005\r\n.29\r\n");
  CamFileDetection d = DetectCamFileType(opening, dialogs_, DetectMessages::Shown);
  EXPECT_EQ(d.type, CamFileType::Andrews);
  EXPECT_EQ(d.code, "+A");
  EXPECT_EQ(d.partnerPath, dir_.Path("CAM.CLS"));
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(AndrewsPartner, RampsWhoseFirstNumbersDifferStayPlainAndrews) {
  Put("cam.OPN", ".3\r\n");
  const std::string closing = Put("cam.CLS", ".31\r\n");
  CamFileDetection d = DetectCamFileType(closing, dialogs_, DetectMessages::Shown);
  EXPECT_EQ(d.code, "A");
  EXPECT_TRUE(d.Readable());
}

// The expected partner path keeps the stem and swaps .OPN for .CLS. With Quiet the status is still
// kCamFileMissing, but no message is added, which is why the dialogs are cleared before the second
// call.
TEST_F(AndrewsPartner, MissingPartnerIsReportedUnlessQuiet) {
  const std::string opening = Put("lone.OPN", ".3\r\n");
  CamFileDetection d = DetectCamFileType(opening, dialogs_, DetectMessages::Shown);
  EXPECT_EQ(d.status, kCamFileMissing);
  EXPECT_FALSE(d.Readable());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "The Andrews Cam File required for the other ramp:\r\r    " +
                                        dir_.Path("lone.CLS") +
                                        "\r\rIs not found there.  Performance calculations can not continue.");
  EXPECT_EQ(dialogs_.MessageTitles()[0], "Cam File Not Found");

  dialogs_.Clear();
  EXPECT_EQ(DetectCamFileType(opening, dialogs_, DetectMessages::Quiet).status, kCamFileMissing);
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// A partner is looked for only through the .OPN/.CLS extension pair. A partner whose first line
// matches another rule (here the 1.006 line) does not count. All three cases give "-A" with status
// 0, yet none is readable.
TEST_F(AndrewsPartner, WrongExtensionNoExtensionOrOtherTypeGiveMinusA) {
  struct Case {
    const char* label;
    const char* name;
    const char* partner;
    const char* partnerText;
  };
  const std::vector<Case> cases = {
      {"wrong extension", "ramp.txt", "ramp.CLS", ".3\r\n"},
      {"no extension", "ramp", "ramp.CLS", ".3\r\n"},
      {"partner of another type", "other.OPN", "other.CLS", "1.006,1,2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Put(c.name, ".3\r\n.2\r\n");
    Put(c.partner, c.partnerText);
    CamFileDetection d = DetectCamFileType(path, dialogs_, DetectMessages::Shown);
    EXPECT_EQ(d.code, "-A");
    EXPECT_EQ(d.status, 0);
    EXPECT_FALSE(d.Readable());
  }
}

// An absent path gives kCamFileMissing and one message that quotes the path exactly as it was
// passed.
TEST(DetectCamFileType, MissingFileMessageAndStatus) {
  ScriptedDialogs dialogs;
  CamFileDetection d = DetectCamFileType("/nonexistent/cam.c1", dialogs, DetectMessages::Shown);
  EXPECT_EQ(d.status, kCamFileMissing);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0],
            "The Cam File you specified at:\r\r    /nonexistent/cam.c1\r\rIs not found there.  Performance "
            "calculations can not continue.");
}

TEST(DetectImportFile, LiftListBehindAnAndrewsLookingFirstLine) {
  // "1,0.0012" starts like an Andrews ramp; without a ramp partner it is a
  // bench's list of degree and lift.
  TempDir dir;
  std::string text;
  // Rows "1,0.0012" through "20,0.0012": a first number of 1 lies inside the Andrews range.
  for (int d = 1; d <= 20; ++d) text += std::to_string(d) + ",0.0012\r\n";
  ASSERT_EQ(WriteFileAtomic(dir.Path("bench.csv"), text), "");
  ScriptedDialogs dialogs;
  // The cam-file detector stops at "-A". The import detector looks past that result and recognises
  // a lift list.
  EXPECT_EQ(DetectCamFileType(dir.Path("bench.csv"), dialogs, DetectMessages::Quiet).code, "-A");
  CamFileDetection d = DetectImportFile(dir.Path("bench.csv"), dialogs, DetectMessages::Quiet);
  EXPECT_EQ(d.type, CamFileType::LiftList);
}

}  // namespace
}  // namespace lobrix
