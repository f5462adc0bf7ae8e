/*
 * Checks how test files are read and written. FormatTestFile and ParseTestFile work on bytes,
 * while ReadTest and WriteTest go through a TestFileContext that ties the current test, program
 * folder, Preferences and dialogs together. The cases cover the current layout line by line, older
 * versions and the legacy format, and each read mode. They also cover the inch and millimetre
 * decision, damaged, truncated and oversized files, and the quick summary and date check the files
 * use. SmallTest is the shared two-lobe test, Ctx gives each test a fresh temporary program folder
 * with scripted dialogs, and a golden file pins the saved bytes.
 */
#include "files/test_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <thread>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/check_date.h"
#include "files/quick_summary.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Builds the path of a stored test file under the test data's files folder.
std::string Fixture(const std::string& name) { return std::string(LOBRIX_TEST_DATA) + "/files/" + name; }

// A two-lobe test with every spec set to the -9999 blank mark except four. Each lobe has three
// points rising to .250 at point 2, and each text and path is filled, so a round trip exercises
// every section of the file.
CamTest SmallTest() {
  CamTest t;
  for (int i = 0; i < kSpecCount; ++i) t.specs.SetAt(i, "-9999");
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 3, "0");
  t.SetSpec(5, 7, "0");
  // Spec (3, 39) is the unit marker that the unit tests vary; 1 marks a file saved in inches.
  t.SetSpec(3, 39, "1");
  t.testTime = "2:02 pm";
  t.testDate = "12-10-26";
  t.SetLobeCount(2);
  for (int l = 0; l < 2; ++l) {
    LobeData& lobe = t.Lobe(l);
    lobe.SetPointCount(3);
    for (int j = 1; j <= 3; ++j) {
      // Gives degrees 4, 8 and 12, between which the quick summary test below interpolates.
      lobe.Point(j).degree = std::to_string(j * 4);
      lobe.Point(j).lift = j == 2 ? ".250" : ".010";
    }
    lobe.summary[LobeSummary::LobeLift] = ".2500";
  }
  t.comments = "First paragraph\r\nSecond\r\n";
  t.spareText3 = "spare three\r\n";
  t.testPath = "/x/camdata/EXAMPLES/small";
  t.headPath = "/x/HEAD/Untitled";
  t.enginePath = "/x/ENGINE/Untitled";
  return t;
}

// What a whole read or write uses, on a fresh program folder with scripted
// dialogs.
struct FileParts {
  ProgramFolder folder;
  Dialogs& dialogs;
  CamTest test;
  Preferences prefs;
  // Lets a FileParts be passed wherever ReadTest and WriteTest take a TestFileContext, built from
  // its four members.
  operator TestFileContext() { return {test, folder, prefs, dialogs}; }
};

struct Ctx {
  TempDir dir;
  ScriptedDialogs dialogs;
  // dir and dialogs are declared before ctx so that they are built first: ctx takes the root
  // folder and binds the dialogs by reference.
  FileParts ctx{ProgramFolder(dir.Root()), dialogs, {}, {}};
};

TEST(TestFile, CurrentVersionRoundTripIsStable) {
  CamTest t = SmallTest();
  std::string bytes = FormatTestFile(t);
  ParsedTest p = ParseTestFile(bytes, ReadMode::Named);
  ASSERT_EQ(p.status, ReadStatus::Read);
  EXPECT_EQ(p.version, TestFileVersion::V3_2D);
  EXPECT_EQ(p.test.specs, t.specs);
  EXPECT_EQ(p.test.lobeCount, 2);
  EXPECT_EQ(p.test.testTime, "2:02 pm");
  EXPECT_EQ(p.test.testDate, "12-10-26");
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(p.test.lobes[l].pointCount, 3);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(p.test.lobes[l].Point(j), t.lobes[l].Point(j));
    EXPECT_EQ(p.test.lobes[l].summary, t.lobes[l].summary);
  }
  EXPECT_EQ(p.test.comments, t.comments);
  // spareText2 was never set, and its empty block reads back as empty.
  EXPECT_EQ(p.test.spareText2, "");
  EXPECT_EQ(p.test.spareText3, "spare three\r\n");
  EXPECT_EQ(p.test.testPath, t.testPath);
  // largestLift is the biggest point lift taken as a number, .250 here.
  EXPECT_DOUBLE_EQ(p.largestLift, 0.25);
  // Read and written again: the same bytes.
  EXPECT_EQ(FormatTestFile(p.test), bytes);
}

TEST(TestFile, LayoutOfTheCurrentVersion) {
  CamTest t = SmallTest();
  t.SetLobeCount(2);
  std::vector<std::string> lines = SplitLines(FormatTestFile(t));
  // magic, 2 counts, 251 specs, time, date, 2 x (1 + 6) point lines,
  // 900 summaries, 3 blocks, 3 paths
  ASSERT_EQ(lines.size(), 1u + 2 + 251 + 2 + 14 + 900 + (3 + 1) + (1 + 1) + (2 + 1) + 3);
  EXPECT_EQ(lines[0], "LX-QVX*3.2D");
  // The counts are written with a blank on each side.
  EXPECT_EQ(lines[1], " 2 ");
  EXPECT_EQ(lines[2], " 3 ");
  EXPECT_EQ(lines[254], "2:02 pm");
  EXPECT_EQ(lines[255], "12-10-26");
  // Index 256 is lobe 1's own point count, followed by a degree line and a lift line for each
  // point.
  EXPECT_EQ(lines[256], " 3 ");
  EXPECT_EQ(lines[257], "4");
  EXPECT_EQ(lines[258], ".010");
  // The first text block starts after 1 + 2 + 251 + 2 + 14 + 900 = 1170 lines.
  size_t blocks = 1 + 2 + 251 + 2 + 14 + 900;
  EXPECT_EQ(lines[blocks + 0], "First paragraph");
  EXPECT_EQ(lines[blocks + 2], "");  // the text's own line end, then the line end of the block
  // Each text block ends with a -9999 line. spareText2 is empty, so its block is one empty line
  // and then the marker.
  EXPECT_EQ(lines[blocks + 3], "-9999");
  EXPECT_EQ(lines[blocks + 4], "");
  EXPECT_EQ(lines[blocks + 5], "-9999");
  EXPECT_EQ(lines.back(), "/x/ENGINE/Untitled");
}

struct VersionCase {
  const char* file;
  TestFileVersion version;
  bool summaries;
  bool oldLayout;
  int specsRead;
};

TEST(TestFile, ReadsEveryVersion) {
  // Files before 3.2B hold 61 specs, and 3.2B on holds 251. Summaries are read from 3.2C on, and
  // only the 3.2D file already has the current layout.
  const VersionCase cases[] = {
      {"v200", TestFileVersion::V2_00, false, true, 61},           {"v20d", TestFileVersion::V2_0D, false, true, 61},
      {"v32b", TestFileVersion::V3_2B, false, true, 251},          {"v32c", TestFileVersion::V3_2C, true, true, 251},
      {"v32d_measured", TestFileVersion::V3_2D, true, false, 251},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto bytes = ReadFileBytes(Fixture(c.file));
    ASSERT_TRUE(bytes);
    ParsedTest p = ParseTestFile(*bytes, ReadMode::Named);
    ASSERT_EQ(p.status, ReadStatus::Read);
    EXPECT_EQ(p.version, c.version);
    EXPECT_EQ(p.test.lobeCount, 2);
    EXPECT_EQ(p.test.lobes[0].pointCount, 3);
    EXPECT_EQ(p.test.lobes[1].pointCount, 2);
    EXPECT_EQ(p.test.lobes[0].Point(2).lift, ".450");
    EXPECT_EQ(p.test.lobes[1].Point(2).degree, "104");
    EXPECT_DOUBLE_EQ(p.largestLift, 0.45);
    EXPECT_EQ(p.test.specs.At(0), "s0");
    EXPECT_EQ(p.test.specs.At(60), "s60");
    // Spec 61 lies past what a 61-spec file holds, so it stays empty.
    EXPECT_EQ(p.test.specs.At(61), c.specsRead == 61 ? "" : "s61");
    EXPECT_EQ(p.test.lobes[1].summary[3], c.summaries ? "L1S3" : "");
    // The 3.2D file keeps section 8 as stored (s146, s153). The older 251-spec files have theirs
    // rebuilt from old items, and the 61-spec files get only the first item.
    if (c.oldLayout && c.specsRead == 251) {
      EXPECT_EQ(p.test.Spec(8, 1), "0");
      EXPECT_EQ(p.test.Spec(8, 3), "0");
      EXPECT_EQ(p.test.Spec(8, 4), "o1");
      EXPECT_EQ(p.test.Spec(8, 8), "F-J-I1-E1-J");  // old item 5, upper case, B turned into J
      EXPECT_EQ(p.test.Spec(8, 11), "o8");
    } else if (c.oldLayout) {
      EXPECT_EQ(p.test.Spec(8, 1), "0");
      EXPECT_EQ(p.test.Spec(8, 4), "");
    } else {
      EXPECT_EQ(p.test.Spec(8, 1), "s146");
      EXPECT_EQ(p.test.Spec(8, 8), "s153");
    }
    // Spec (5, 7) keeps only the value 1.
    EXPECT_EQ(p.test.Spec(5, 7), c.specsRead == 61 ? "0" : (c.oldLayout ? "1" : "0"));
  }
}

TEST(TestFile, MeasuredCopyAndQuotedPathRoundTrip) {
  Ctx c;
  // ReadTest reads into the context's test rather than into a parsed copy.
  ReadResult r = ReadTest(c.ctx, ReadMode::Named, Fixture("v32d_measured"));
  ASSERT_TRUE(r.Ok()) << r.message;
  const CamTest& t = c.ctx.test;
  ASSERT_TRUE(HasMeasuredCopy(t));
  // The measured copy differs from the follower points (.460 against .450), so each must be read
  // from its own place.
  EXPECT_EQ(t.lobes[0].MeasuredPoint(2).lift, ".460");
  EXPECT_EQ(t.lobes[1].MeasuredPoint(2).lift, ".310");
  EXPECT_EQ(t.lobes[0].Point(2).lift, ".450");
  EXPECT_EQ(t.comments, "First paragraph\r\nSecond paragraph\r\n");  // the empty line is dropped

  // A comma in the file name makes the saved path go out in quotes, checked on the raw bytes
  // below.
  std::string out = c.dir.Path("Smith, Bob");
  ASSERT_TRUE(WriteTest(c.ctx, WriteTarget::SaveAs, out).ok);
  auto bytes = ReadFileBytes(out);
  ASSERT_TRUE(bytes);
  EXPECT_NE(bytes->find("\r\n\"" + out + "\"\r\n"), std::string::npos);
  // CurrentTest mode keeps the path stored in the file, so it must equal the path just written.
  ParsedTest p = ParseTestFile(*bytes, ReadMode::CurrentTest);
  EXPECT_EQ(p.test.testPath, out);
  // The head path read from the fixture is carried through the save unchanged.
  EXPECT_EQ(p.test.headPath, "/home/u/HEAD/Untitled");
  EXPECT_EQ(p.test.lobes[0].MeasuredPoint(2).lift, ".460");

  // Without "-555" no copy is written.
  c.ctx.test.SetSpec(7, 3, "-9999");
  // Save writes back to the path the SaveAs above set.
  ASSERT_TRUE(WriteTest(c.ctx, WriteTarget::Save).ok);
  ParsedTest q = ParseTestFile(*ReadFileBytes(out), ReadMode::Named);
  EXPECT_EQ(q.test.lobes[0].MeasuredPoint(2).lift, "");
  EXPECT_FALSE(q.test.lobes[0].HoldsMeasuredCopy());
  EXPECT_EQ(SplitLines(*ReadFileBytes(out)).size(), SplitLines(*bytes).size() - 12);
}

TEST(TestFile, CommentLinesThatLookLikeTheEndMarkerSurvive) {
  CamTest t = SmallTest();
  // Comment lines equal to the end marker, with or without a trailing blank, must neither end the
  // block early nor shift the block after it.
  t.comments = "before\r\n-9999\r\n-9999 \r\nafter\r\n";
  ParsedTest p = ParseTestFile(FormatTestFile(t), ReadMode::Named);
  EXPECT_EQ(p.test.comments, t.comments);
  EXPECT_EQ(p.test.spareText3, "spare three\r\n");
}

TEST(TestFile, TextBlockRules) {
  // Blank lines are dropped; a last line at the end of the file keeps no line end.
  std::string head = FormatTestFile(SmallTest());
  // Keeps everything before the comments so the text blocks can be written by hand.
  head = head.substr(0, head.find("First paragraph"));
  // Empty and whitespace-only lines are dropped. "c" has no line end and runs to the end of the
  // file, so the paths are never reached.
  ParsedTest p = ParseTestFile(head + "a\r\n   \r\n\r\nb\r\n-9999\r\nc", ReadMode::Named);
  EXPECT_EQ(p.test.comments, "a\r\nb\r\n");
  EXPECT_EQ(p.test.spareText2, "c");
  EXPECT_FALSE(p.pathsRead);

  // QuickComments fills only the preview with the first two blocks.
  ParsedTest q = ParseTestFile(head + "one\r\n-9999\r\ntwo\r\n-9999\r\nthree\r\n-9999\r\n", ReadMode::QuickComments);
  EXPECT_EQ(q.status, ReadStatus::Read);
  EXPECT_EQ(q.preview.text1, "one\r\n");
  EXPECT_EQ(q.preview.text2, "two\r\n");
}

TEST(TestFile, MagicComparesElevenCharactersWithCase) {
  std::string bytes = FormatTestFile(SmallTest());
  // Only the first 11 characters are compared, so text after the magic on the same line is
  // ignored.
  ParsedTest longer = ParseTestFile("LX-QVX*3.2D and more" + bytes.substr(11), ReadMode::Named);
  EXPECT_EQ(longer.status, ReadStatus::Read);
  EXPECT_EQ(longer.version, TestFileVersion::V3_2D);
  ParsedTest lower = ParseTestFile("lx-qvx*3.2d" + bytes.substr(11), ReadMode::Named);
  EXPECT_EQ(lower.status, ReadStatus::NotRecognised);
  // Ten characters are too few to match the magic.
  EXPECT_EQ(ParseTestFile("LX-QVX*3.2", ReadMode::Named).status, ReadStatus::NotRecognised);
}

TEST(TestFile, QuickSpecsStopsAfterTwentyTwoSpecs) {
  // Everything after spec 21 is damage that a full read refuses.
  std::string bytes = "LX-QVX*3.2D\r\n 2 \r\n 3 \r\n";
  for (int i = 0; i < 22; ++i) bytes += "q" + std::to_string(i) + "\r\n";
  bytes += " 9999 \r\n 9999 \r\n";
  // QuickSpecs stops after spec 21, so the lines after it never get the file refused.
  ParsedTest quick = ParseTestFile(bytes, ReadMode::QuickSpecs);
  ASSERT_EQ(quick.status, ReadStatus::Read);
  EXPECT_EQ(quick.preview.specs.At(21), "q21");
  EXPECT_EQ(quick.preview.specs.At(22), "");
  EXPECT_EQ(quick.test.specs.At(0), "");  // nothing goes into the test
}

TEST(TestFile, PreviewModesLeaveTheTestAlone) {
  Ctx c;
  c.ctx.test = SmallTest();
  c.ctx.test.comments = "mine";
  // PreviewSpecs of a 3.2C file rebuilds section 8 just as a full read does, but into the preview
  // only.
  ReadResult r = ReadTest(c.ctx, ReadMode::PreviewSpecs, Fixture("v32c"));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.preview.specs.At(5), "s5");
  EXPECT_EQ(r.preview.specs.Value(8, 8), "F-J-I1-E1-J");
  EXPECT_EQ(r.preview.text1, "C comment\r\n");
  EXPECT_EQ(c.ctx.test.comments, "mine");
  EXPECT_EQ(c.ctx.test.specs.At(5), "-9999");

  // QuickComments on a 3.2B file gives its two text blocks and shows nothing.
  ReadResult q = ReadTest(c.ctx, ReadMode::QuickComments, Fixture("v32b"));
  EXPECT_EQ(q.preview.text1, "B comment\r\n");
  EXPECT_EQ(q.preview.text2, "spare b\r\n");
  EXPECT_TRUE(c.dialogs.Messages().empty());
}

TEST(TestFile, OlderFileDoesNotInheritThePreviousTest) {
  Ctx c;
  c.ctx.prefs.metric = true;  // no conversion for the 2.0D file's marker 5001
  ASSERT_TRUE(ReadTest(c.ctx, ReadMode::Named, Fixture("v32d_measured")).Ok());
  // The second file is read over a test that had a measured copy, summaries and 251 specs, and
  // none of those may carry over.
  ASSERT_TRUE(ReadTest(c.ctx, ReadMode::Named, Fixture("v20d")).Ok());
  const CamTest& t = c.ctx.test;
  EXPECT_EQ(t.specs.At(128), "");  // (7, 3) beyond the 61 specs of the old file
  EXPECT_FALSE(HasMeasuredCopy(t));
  EXPECT_FALSE(t.lobes[0].HoldsMeasuredCopy());
  EXPECT_EQ(t.lobes[0].summary[0], "");
  EXPECT_EQ(t.lobes[0].Point(3).lift, ".002");
  EXPECT_EQ(t.comments, "Old comment\r\n");
  EXPECT_EQ(c.dialogs.Messages().size(), 1u);  // only the first file was in inches
}

TEST(TestFile, FileIdentityByMode) {
  Ctx c;
  // Named: the path opened, changed cleared.
  c.ctx.test.changed = true;
  ASSERT_TRUE(ReadTest(c.ctx, ReadMode::Named, Fixture("v32b")).Ok());
  // The folder name is the last folder of the opened path, here "files".
  EXPECT_EQ(c.ctx.test.testPath, Fixture("v32b"));
  EXPECT_EQ(c.ctx.test.testName, "v32b");
  EXPECT_EQ(c.ctx.test.testFolder, "files");
  // Named mode keeps the head path stored in the file.
  EXPECT_EQ(c.ctx.test.headPath, "/old/HEAD/Untitled");
  EXPECT_FALSE(c.ctx.test.changed);

  // CurrentTest: the stored path, empty ones defaulted, changed left alone.
  c.ctx.test.changed = true;
  std::string bytes = *ReadFileBytes(Fixture("v32c"));
  // The current-test file sits in the program folder under kCurrentTestFile, so a 3.2C file is put
  // there to be read back.
  ASSERT_TRUE(WriteFileAtomic(c.ctx.folder.Path(kCurrentTestFile), bytes).empty());
  ASSERT_TRUE(ReadTest(c.ctx, ReadMode::CurrentTest).Ok());
  EXPECT_EQ(c.ctx.test.testPath, "/old/camdata/X/v32c");
  EXPECT_EQ(c.ctx.test.testFolder, "X");
  // An empty stored head or engine path is defaulted to Untitled in the program folder's HEAD or
  // ENGINE.
  EXPECT_EQ(c.ctx.test.headPath, c.dir.Root() + "/HEAD/Untitled");
  EXPECT_EQ(c.ctx.test.enginePath, c.dir.Root() + "/ENGINE/Untitled");
  EXPECT_TRUE(c.ctx.test.changed);

  // OtherTest: identity kept, no unit decision even for an inch/mm mismatch.
  c.ctx.prefs.metric = false;
  ASSERT_TRUE(ReadTest(c.ctx, ReadMode::OtherTest, Fixture("v20d")).Ok());
  EXPECT_EQ(c.ctx.test.testPath, "/old/camdata/X/v32c");
  // OtherTest takes the other file's lifts unconverted, even though the inch Preferences differ
  // from the file's unit.
  EXPECT_EQ(c.ctx.test.lobes[0].Point(2).lift, ".450");
  EXPECT_TRUE(c.dialogs.Messages().empty());
}

TEST(TestFile, RefusedFilesLeaveTheTestAsItWas) {
  struct Case {
    const char* file;
    ReadStatus status;
    std::string message;
  };
  // Files that can't be recognised or found share one message.
  const std::string notRecognised =
      "This is not a File Format recognized by the Lobrix, or the file can not be found.  For either case, it can "
      "not be used by the program";
  const Case cases[] = {
      {"not_a_test", ReadStatus::NotRecognised, notRecognised},
      {"lower_magic", ReadStatus::NotRecognised, notRecognised},
      {"missing_file", ReadStatus::NotRecognised, notRecognised},
      {"damaged_lobes", ReadStatus::Damaged,
       "This test file is damaged and can not be used by the program:\r\r    " + Fixture("damaged_lobes") +
           "\r\rThe number of lobes 60 is outside 1 to 50."},
      {"damaged_points", ReadStatus::Damaged,
       "This test file is damaged and can not be used by the program:\r\r    " + Fixture("damaged_points") +
           "\r\rThe number of points of lobe 2, 500 is outside 0 to 421."},
  };
  // Each refused file must leave every part of the test as it was, changed flag included, and show
  // exactly one message.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file);
    Ctx c;
    c.ctx.test = SmallTest();
    c.ctx.test.changed = true;
    ReadResult r = ReadTest(c.ctx, ReadMode::Named, Fixture(k.file));
    EXPECT_EQ(r.status, k.status);
    EXPECT_EQ(c.dialogs.Messages(), std::vector<std::string>{k.message});
    EXPECT_EQ(c.ctx.test.specs, SmallTest().specs);
    EXPECT_EQ(c.ctx.test.testPath, SmallTest().testPath);
    EXPECT_TRUE(c.ctx.test.changed);
    // The quick modes say nothing.
    c.dialogs.Clear();
    // The quick modes give the same status as the named read, but without any message.
    EXPECT_EQ(ReadTest(c.ctx, ReadMode::QuickComments, Fixture(k.file)).status,
              k.status == ReadStatus::Damaged ? ReadStatus::Damaged : ReadStatus::NotRecognised);
    EXPECT_TRUE(c.dialogs.Messages().empty());
  }
}

TEST(TestFile, UnrecognisedFileGoesToTheCamFileImport) {
  Ctx c;
  std::string seen;
  ReadHooks hooks;
  // The hook gets the path and reports the import as done, so ReadTest returns Imported and shows
  // no message of its own.
  hooks.camFileImport = [&](const std::string& path, ReadMode) {
    seen = path;
    return true;
  };
  ReadResult r = ReadTest(c.ctx, ReadMode::Named, Fixture("not_a_test"), hooks);
  EXPECT_EQ(r.status, ReadStatus::Imported);
  EXPECT_EQ(seen, Fixture("not_a_test"));
  EXPECT_TRUE(c.dialogs.Messages().empty());
}

TEST(TestFile, LegacyFormat) {
  auto bytes = ReadFileBytes(Fixture("legacy"));
  ASSERT_TRUE(bytes);
  ParsedTest p = ParseTestFile(*bytes, ReadMode::Named);
  ASSERT_EQ(p.status, ReadStatus::Read);
  EXPECT_EQ(p.version, TestFileVersion::Legacy);
  const CamTest& t = p.test;
  EXPECT_EQ(t.lobeCount, 2);
  EXPECT_EQ(t.Spec(3, 1), "1");  // 4 degree steps
  EXPECT_EQ(t.Spec(3, 3), "2");  // cylinder 3
  EXPECT_EQ(t.Spec(3, 21), "1");
  EXPECT_EQ(t.Spec(3, 0), "0");
  EXPECT_EQ(t.Spec(3, 2), "4");
  EXPECT_EQ(t.Spec(3, 26), "0");
  EXPECT_EQ(t.comments, "Legacy comment one\r\nline three\r\n");
  EXPECT_EQ(t.testTime, "2:15 pm");
  EXPECT_EQ(t.testDate, "03/04/95");  // the legacy date, checked and normalised
  EXPECT_EQ(t.lobes[0].pointCount, 3);
  EXPECT_EQ(t.lobes[0].Point(2), (LobePoint{"304", ".250"}));
  EXPECT_EQ(t.lobes[1].pointCount, 2);
  EXPECT_EQ(t.lobes[1].Point(2), (LobePoint{"104", ".260"}));
  // The largest lift, .260, comes from lobe 2.
  EXPECT_DOUBLE_EQ(p.largestLift, 0.26);

  // Item 4 must be R or S, the step one of the known ones.
  std::string bad = *bytes;
  // The 5 bytes replaced are CRLF, the item and CRLF, so only that one item changes.
  bad.replace(bad.find("\r\nS\r\n"), 5, "\r\nX\r\n");
  EXPECT_EQ(ParseTestFile(bad, ReadMode::Named).status, ReadStatus::NotRecognised);
  std::string badStep = *bytes;
  badStep.replace(badStep.find("\r\n4\r\n"), 5, "\r\n7\r\n");
  EXPECT_EQ(ParseTestFile(badStep, ReadMode::Named).status, ReadStatus::NotRecognised);
  // QuickSpecs also reads the legacy format.
  EXPECT_EQ(ParseTestFile(*bytes, ReadMode::QuickSpecs).status, ReadStatus::Read);
}

TEST(TestFile, UnitDecisionTable) {
  using V = TestFileVersion;
  using U = UnitConversion;
  struct Case {
    V version;
    double marker, largest;
    bool metric;
    U expected;
  };
  // From the rows, a marker from 4999 to 5050 marks a millimetre file, while 4998 and 5051 fall
  // outside. A conversion is chosen only when the file's unit differs from the Preferences.
  // Version 2.00 files go by lift size alone, and the legacy file is taken as inches.
  const Case cases[] = {
      {V::V2_00, 5001, 0.45, true, U::ToMillimetres},  // the oldest files: by the lifts only
      {V::V2_00, 5001, 0.45, false, U::None},
      {V::V2_00, 1, 11.4, true, U::None},
      {V::V2_00, 1, 11.4, false, U::ToInches},
      {V::V3_2D, 1, 0.3, true, U::ToMillimetres},
      {V::V3_2D, 5001, 0.3, true, U::None},
      {V::V3_2D, 5050, 7.6, true, U::None},
      {V::V3_2D, 4999, 7.6, true, U::None},
      {V::V3_2D, 5051, 7.6, true, U::ToMillimetres},
      {V::V3_2D, 4998, 7.6, true, U::ToMillimetres},
      {V::V3_2D, 4999, 0.3, false, U::None},
      {V::V3_2D, 5050, 0.3, false, U::None},
      {V::V3_2D, 5001, 7.6, false, U::ToInches},
      {V::V3_2D, 1, 0.3, false, U::None},
      {V::V3_2D, 1, 3.5, false, U::ToInches},  // lifts above 3 are millimetres whatever the marker
      {V::V3_2B, 5049, 0.3, false, U::ToInches},
      {V::Legacy, 0, 0.3, true, U::ToMillimetres},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecideUnitConversion(c.version, c.marker, c.largest, c.metric), c.expected)
        << VersionText(c.version) << " " << c.marker << " " << c.largest << " " << c.metric;
}

TEST(TestFile, OpeningConvertsToThePreferencesUnit) {
  Ctx c;
  c.ctx.prefs.metric = true;
  ReadResult r = ReadTest(c.ctx, ReadMode::Named, Fixture("v200"));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.conversion, UnitConversion::ToMillimetres);
  EXPECT_EQ(c.dialogs.Messages(),
            std::vector<std::string>{"This file:\r\r    v200\r\rWas saved with Inches lift measurements but the "
                                     "program is set to Millimeters lift measurements in the Preferences menu.  All "
                                     "the Lifts in this file will be converted to Millimeters."});
  // .450 inch times 25.4 gives 11.43.
  EXPECT_EQ(c.ctx.test.lobes[0].Point(2).lift, "11.43");
  EXPECT_EQ(c.ctx.test.lobes[0].Point(1).lift, ".025");

  // The same file with the Preferences in inches is left alone.
  Ctx d;
  ASSERT_TRUE(ReadTest(d.ctx, ReadMode::Named, Fixture("v200")).Ok());
  EXPECT_EQ(d.ctx.test.lobes[0].Point(2).lift, ".450");
  EXPECT_TRUE(d.dialogs.Messages().empty());
}

TEST(TestFile, ReadingsNoCamCanHaveAreNamedByLineAndTakenAsBlank) {
  Ctx c;
  CamTest t = SmallTest();
  // -1e300 is far below any lift, and 1e400 overflows a double. Both must be reported and not
  // taken as numbers.
  t.Lobe(0).Point(2).lift = "-1e300";
  t.Lobe(1).Point(3).lift = "1e400";
  const std::string text = FormatTestFile(t);
  const std::vector<std::string> lines = SplitLines(text);
  // Gives the 1-based number of the first line equal to s, as the message counts it.
  auto lineOf = [&lines](const std::string& s) {
    return std::to_string(std::find(lines.begin(), lines.end(), s) - lines.begin() + 1);
  };
  const std::string path = c.dir.Path("damaged");
  ASSERT_EQ(WriteFileAtomic(path, text), "");
  ReadResult r = ReadTest(c.ctx, ReadMode::Named, path);
  ASSERT_TRUE(r.Ok());
  // The absurd readings say nothing about the unit: the inch file stays so.
  EXPECT_EQ(r.conversion, UnitConversion::None);
  // The largest lift leaves out the refused readings, so it is .25 and the file stays in inches.
  EXPECT_DOUBLE_EQ(r.largestLift, .25);
  EXPECT_EQ(c.ctx.test.Lobe(0).Point(2).lift, "");
  EXPECT_EQ(c.ctx.test.Lobe(1).Point(3).lift, "");
  EXPECT_EQ(c.ctx.test.Lobe(1).Point(2).lift, ".250");
  EXPECT_EQ(c.dialogs.Messages(),
            std::vector<std::string>{"This test file is damaged:\r\r    " + path +
                                     "\r\rIt holds readings no cam can have:\r\rLine " + lineOf("-1e300") +
                                     ": the lift of point 2 of lobe 1\rLine " + lineOf("1e400") +
                                     ": the lift of point 3 of lobe 2\r\rThey are taken as blank lifts."});
}

TEST(TestFile, LiftLimitFollowsTheFilesUnit) {
  // 12 is no inch lift but a millimetre one: a file saved in inches holding
  // it is damaged there (and converted without it), one saved in
  // millimetres is not.
  struct Case {
    const char* marker;
    const char* expected;
  };
  // With marker 1 the file is in inches, so 12 is refused and blanked before the conversion. With
  // 5001 it is a millimetre file, and 12 stays.
  for (const Case& k : {Case{"1", ""}, Case{"5001", "12"}}) {
    SCOPED_TRACE(k.marker);
    Ctx c;
    c.ctx.prefs.metric = true;
    CamTest t = SmallTest();
    t.SetSpec(3, 39, k.marker);
    t.Lobe(0).Point(2).lift = "12";
    const std::string path = c.dir.Path("t");
    ASSERT_EQ(WriteFileAtomic(path, FormatTestFile(t)), "");
    ASSERT_TRUE(ReadTest(c.ctx, ReadMode::Named, path).Ok());
    EXPECT_EQ(c.ctx.test.Lobe(0).Point(2).lift, k.expected);
    const bool reported = !c.dialogs.Messages().empty() &&
                          c.dialogs.Messages()[0].find("readings no cam can have") != std::string::npos;
    EXPECT_EQ(reported, std::string(k.expected).empty());
  }
}

TEST(TestFile, SaveRefreshesQuickSummaryAndMarker) {
  Ctx c;
  c.ctx.test = SmallTest();
  c.ctx.prefs.metric = true;
  c.ctx.test.changed = true;
  ASSERT_TRUE(WriteTest(c.ctx, WriteTarget::CurrentTest).ok);
  EXPECT_TRUE(c.ctx.test.changed);  // the current-test file does not count as saving
  EXPECT_EQ(c.ctx.test.testPath, SmallTest().testPath);
  ParsedTest p = ParseTestFile(*ReadFileBytes(c.ctx.folder.Path(kCurrentTestFile)), ReadMode::CurrentTest);
  // The save writes the marker of the Preferences' unit, 5001 for millimetres. It also refreshes
  // the quick intake lift at (2, 2) to the lobes' .250.
  EXPECT_EQ(p.test.Spec(3, 39), "5001");
  EXPECT_EQ(p.test.Spec(2, 2), ".250");
  EXPECT_EQ(p.test.testPath, SmallTest().testPath);
}

TEST(TestFile, FailedWriteKeepsChangedAndIdentity) {
  Ctx c;
  c.ctx.test = SmallTest();
  c.ctx.test.changed = true;
  // A path under a missing folder makes the write fail.
  std::string target = c.dir.Path("no-such-folder/t1");
  WriteResult w = WriteTest(c.ctx, WriteTarget::SaveAs, target);
  EXPECT_FALSE(w.ok);
  ASSERT_EQ(c.dialogs.Messages().size(), 1u);
  // The message starts with the folder text and the target; the system's error text after that is
  // left unchecked.
  EXPECT_EQ(c.dialogs.Messages()[0].rfind("Can't find this folder (directory):\r\r" + target + "     Error:  ", 0), 0u);
  EXPECT_TRUE(c.ctx.test.changed);
  EXPECT_EQ(c.ctx.test.testPath, SmallTest().testPath);
  EXPECT_FALSE(FileExists(target));
}

TEST(QuickSummary, FirstAndSecondLobes) {
  CamTest t = SmallTest();
  // Lobe 0: rises through .05 between 4 (.010) and 8 (.250), falls between 8 and 12 (.010).
  QuickSummary s = ComputeQuickSummary(t, false);
  EXPECT_EQ(s.intakeLift, ".250");
  EXPECT_EQ(s.intakeDuration, "6.7");  // 11.3333 - 4.6667
  EXPECT_EQ(s.exhaustLift, ".250");
  t.SetSpec(3, 0, "14");  // electronics: cam degrees count twice
  EXPECT_EQ(ComputeQuickSummary(t, false).intakeDuration, "13.3");
  t.lobes[1].Point(3).lift = ".200";  // never closes again
  EXPECT_EQ(ComputeQuickSummary(t, false).exhaustDuration, ".0");
  // In millimetres the standard height is 1 mm: nothing reaches it here.
  EXPECT_EQ(ComputeQuickSummary(t, true).intakeDuration, ".0");
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

TEST(TestFile, FieldItemsWithCommasOrEdgeBlanksComeBackWhole) {
  CamTest t = SmallTest();
  // A date with a comma and a time with edge blanks are the cases the file must quote to keep them
  // whole.
  t.testDate = "Oct 14, 2026";
  t.testTime = " 2:02 pm ";
  t.headPath = "/data/HEAD/Smith, Bob";
  std::string bytes = FormatTestFile(t);
  EXPECT_NE(bytes.find("\r\n\"Oct 14, 2026\"\r\n"), std::string::npos);
  ParsedTest p = ParseTestFile(bytes, ReadMode::CurrentTest);
  EXPECT_EQ(p.test.testDate, "Oct 14, 2026");
  EXPECT_EQ(p.test.testTime, " 2:02 pm ");
  EXPECT_EQ(p.test.headPath, "/data/HEAD/Smith, Bob");
  EXPECT_EQ(p.test.lobes[0].Point(2).lift, ".250");  // nothing after the date moved
}

// Numbers written into the file ignore a comma-decimal locale.
TEST(TestFile, NumbersIgnoreTheLocale) {
  // The current locale is saved and set back after formatting, so the other tests run in it.
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not available";
  CamTest t = SmallTest();
  t.SetSpec(3, 5, ".010");
  // Converting to millimetres: .010 times 25.4 is .254, written .25, and .250 gives 6.35.
  ConvertTestUnits(t, true);
  RefreshQuickSummary(t, false);
  std::string bytes = FormatTestFile(t);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(t.Spec(3, 5), ".25");
  EXPECT_EQ(t.lobes[0].Point(2).lift, "6.35");
  // The quick intake lift is written with three decimals: 6.350.
  EXPECT_EQ(t.Spec(2, 2), "6.350");
  // A German locale writes decimal commas, so no comma may appear in the bytes.
  EXPECT_EQ(bytes.find(','), std::string::npos);
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

// The first `lines` lines of a text, each with its line end.
std::string FirstLines(const std::string& bytes, size_t lines) {
  // Each pass moves past the next CRLF. When the text runs out, the whole text is returned, and
  // asking for 0 lines gives an empty string.
  size_t at = 0;
  for (size_t i = 0; i < lines && at != std::string::npos; ++i) {
    at = bytes.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  return at == std::string::npos ? bytes : bytes.substr(0, at);
}

// The text with line `index` (0-based) replaced.
std::string WithLine(const std::string& bytes, size_t index, const std::string& line) {
  std::vector<std::string> lines = SplitLines(bytes);
  // at throws for an index past the last line.
  lines.at(index) = line;
  return JoinLinesCrLf(lines);
}

// A record holds what the file has: two lobes, their points, no copy.
TEST(TestFile, ReadRecordIsSizedToTheFile) {
  CamTest t = SmallTest();
  // Lobe(30) grows the test to 31 lobes, and the summary of an unused lobe is still written.
  t.Lobe(30).summary[LobeSummary::Comments] = "kept";  // a summary of a lobe not in use
  const std::string bytes = FormatTestFile(t);
  ParsedTest p = ParseTestFile(bytes, ReadMode::Named);
  ASSERT_EQ(p.status, ReadStatus::Read);
  // The parsed test keeps lobes up to the last one with a stored summary, 31 here, while a test
  // without one reads back with only its 2.
  EXPECT_EQ(p.test.lobes.size(), 31u);
  // Points are counted from 1, so 3 points take 4 slots.
  EXPECT_EQ(p.test.lobes[0].points.size(), 4u);
  EXPECT_FALSE(p.test.lobes[0].HoldsMeasuredCopy());
  EXPECT_EQ(p.test.Lobe(30).summary[LobeSummary::Comments], "kept");
  EXPECT_EQ(FormatTestFile(p.test), bytes);
  EXPECT_EQ(ParseTestFile(FormatTestFile(SmallTest()), ReadMode::Named).test.lobes.size(), 2u);
}

// Counts go through the saturating conversion; the point count of row 3 is
// overwritten by the lobe's own count, so a bad one does not refuse the file.
TEST(TestFile, CountsOutsideTheirLimits) {
  struct Case {
    const char* label;
    size_t line;
    const char* text;
    ReadStatus status;
    const char* damage;
  };
  const Case cases[] = {
      {"row 3 above 421", 2, " 500 ", ReadStatus::Read, ""},
      {"row 3 negative", 2, " -7 ", ReadStatus::Read, ""},
      {"row 3 huge", 2, "1e300", ReadStatus::Read, ""},
      {"row 3 not a number", 2, "x", ReadStatus::Read, ""},
      {"lobes huge", 1, "1e300", ReadStatus::Damaged, "The number of lobes 2147483647 is outside 1 to 50."},
      {"lobes hugely negative", 1, "-1e300", ReadStatus::Damaged, "The number of lobes-2147483648 is outside 1 to 50."},
      {"lobes zero", 1, " 0 ", ReadStatus::Damaged, "The number of lobes 0 is outside 1 to 50."},
      {"points huge", 256, "1e300", ReadStatus::Damaged,
       "The number of points of lobe 1, 2147483647 is outside 0 to 421."},
      {"points negative", 263, " -1 ", ReadStatus::Damaged, "The number of points of lobe 2,-1 is outside 0 to 421."},
  };
  const std::string bytes = FormatTestFile(SmallTest());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ParsedTest p = ParseTestFile(WithLine(bytes, c.line, c.text), ReadMode::Named);
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.damage, c.damage);
    if (c.status != ReadStatus::Read) continue;
    // Even with a bad row-3 count, lobe 1 is read with all three points.
    EXPECT_EQ(p.test.lobes[0].pointCount, 3);
    EXPECT_EQ(p.test.lobes[0].Point(3).degree, "12");
    EXPECT_EQ(p.endedEarly, "");
  }
}

// A file that stops early is read as far as it goes and says where it stopped.
TEST(TestFile, TruncatedFileNamesWhereItStopped) {
  struct Case {
    size_t lines;  // lines kept of the small test's 1182
    const char* missing;
  };
  // Keeping 255 lines keeps the time but not the date. Keeping 263 ends right after lobe 1's last
  // lift, and 1177 ends inside the third text block. 1179 keeps none of the three paths, and 1181
  // keeps two.
  const Case cases[] = {
      {1, "the number of lobes"},
      {100, "the spec values"},
      {255, "the time and date of the test"},
      {258, "the points of lobe 1"},
      {263, "the points of lobe 2"},
      {265, "the points of lobe 2"},
      {700, "the lobe summaries"},
      {1171, "the end of the comments"},
      {1177, "the end of the third text block"},
      {1179, "the file names at its end"},
      {1181, "the file names at its end"},
      {1182, ""},
  };
  const std::string bytes = FormatTestFile(SmallTest());
  ASSERT_EQ(SplitLines(bytes).size(), 1182u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ParsedTest p = ParseTestFile(FirstLines(bytes, c.lines), ReadMode::Named);
    EXPECT_EQ(p.status, ReadStatus::Read);
    EXPECT_EQ(p.endedEarly, c.missing);
  }
  // A last line without its line end is still a whole file.
  EXPECT_EQ(ParseTestFile(bytes.substr(0, bytes.size() - 2), ReadMode::Named).endedEarly, "");
}

TEST(TestFile, OpeningATruncatedFileWarns) {
  Ctx c;
  const std::string path = c.dir.Path("cut");
  const std::string bytes = FormatTestFile(SmallTest());
  // 260 lines stop after the degree of lobe 1's second point.
  ASSERT_TRUE(WriteFileAtomic(path, FirstLines(bytes, 260)).empty());
  ReadResult r = ReadTest(c.ctx, ReadMode::Named, path);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.endedEarly, "the points of lobe 1");
  EXPECT_EQ(c.dialogs.Messages(),
            std::vector<std::string>{"This test file ended early:\r\r    " + path +
                                     "\r\rThe file stops before the points of lobe 1.  Everything from there on is "
                                     "missing and stays empty in the test.  Check the test before saving it: saving "
                                     "writes it as a complete test file."});
  // What was there is read: two points of lobe 1, the second without its lift.
  EXPECT_EQ(c.ctx.test.lobes[0].pointCount, 3);
  EXPECT_EQ(c.ctx.test.lobes[0].Point(2), (LobePoint{"8", ""}));
  // Lobe 2 is never reached, so it has no points.
  EXPECT_EQ(c.ctx.test.Lobe(1).pointCount, 0);

  // The quick and preview modes stay silent.
  c.dialogs.Clear();
  EXPECT_TRUE(ReadTest(c.ctx, ReadMode::PreviewSpecs, path).Ok());
  EXPECT_TRUE(ReadTest(c.ctx, ReadMode::QuickSpecs, path).Ok());
  EXPECT_TRUE(c.dialogs.Messages().empty());
}

TEST(TestFile, FileLargerThanAnyTestIsRefusedUnread) {
  Ctx c;
  // A valid test padded past the limit, and a device that never ends.
  const std::string big = c.dir.Path("big");
  // 16 MiB of padding pushes a valid test past the limit.
  ASSERT_TRUE(WriteFileAtomic(big, FormatTestFile(SmallTest()) + std::string(16 * 1024 * 1024, ' ')).empty());
  const CamTest before = c.ctx.test;
  // /dev/zero never ends, so only the size limit can stop that read.
  for (const std::string& path : {big, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    c.dialogs.Clear();
    ReadResult r = ReadTest(c.ctx, ReadMode::Named, path);
    EXPECT_EQ(r.status, ReadStatus::Damaged);
    EXPECT_EQ(c.dialogs.Messages(),
              std::vector<std::string>{"This test file is damaged and can not be used by the program:\r\r    " + path +
                                       "\r\rIt is larger than 16 MB.  No test file is that large: it was not read."});
    // A refused read leaves the test as it was.
    EXPECT_EQ(c.ctx.test.lobeCount, before.lobeCount);
  }
}

TEST(TestFile, DeliveredTestsAreWhole) {
  const std::string install = LOBRIX_INSTALL_DATA;
  // Each test file delivered with the install must read whole, with no early end.
  for (const char* file : {"/LXCURDAT.QVX", "/camdata/EXAMPLES/SBC-HAND", "/camdata/EXAMPLES/SBC-V8"}) {
    SCOPED_TRACE(file);
    auto bytes = ReadFileBytes(install + file);
    ASSERT_TRUE(bytes);
    ParsedTest p = ParseTestFile(*bytes, ReadMode::Named);
    EXPECT_EQ(p.status, ReadStatus::Read);
    EXPECT_EQ(p.endedEarly, "");
  }
}

// The legacy format has room for 125 pairs a lobe: a larger count within the
// point limit reads as the 125 points the file holds.
TEST(TestFile, LegacyPointCounts) {
  struct Case {
    const char* count;
    ReadStatus status;
    int points;
  };
  // Counts from 126 to 421 read as the 125 points the legacy file has room for, while above 421 or
  // below 0 the file is damaged.
  const Case cases[] = {
      {"3", ReadStatus::Read, 3},        {"125", ReadStatus::Read, 125},  {"126", ReadStatus::Read, 125},
      {"421", ReadStatus::Read, 125},    {"422", ReadStatus::Damaged, 0}, {"-1", ReadStatus::Damaged, 0},
      {"1e300", ReadStatus::Damaged, 0},
  };
  const std::string bytes = *ReadFileBytes(Fixture("legacy"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::string file = bytes;
    // Only the two bytes " 3" are replaced, so the count changes and the time after it stays in
    // place.
    file.replace(file.find(" 3,2:15 pm"), 2, std::string(" ") + c.count);
    ParsedTest p = ParseTestFile(file, ReadMode::Named);
    EXPECT_EQ(p.status, c.status);
    if (c.status != ReadStatus::Read) continue;
    EXPECT_EQ(p.test.lobes[0].pointCount, c.points);
    EXPECT_EQ(p.test.lobes[0].points.size(), static_cast<size_t>(c.points) + 1);
    EXPECT_EQ(p.test.lobes[0].Point(2), (LobePoint{"304", ".250"}));
    // Points past the three real ones are read from the padding, which holds 0.
    EXPECT_EQ(p.test.lobes[0].Point(c.points).lift, c.points == 3 ? ".002" : "0");
    EXPECT_EQ(p.test.lobes[1].Point(2), (LobePoint{"104", ".260"}));
    EXPECT_EQ(p.endedEarly, "");
  }
  // Stopping inside the counted points is an early end; inside the padding it is not.
  const size_t lobe1 = bytes.find("\r\n 2,03-04-95");
  // Stopping at lobe 1's ",304," lands inside its counted points. The offset of "\r\n 2,03-04-95"
  // is where the second lobe's record begins.
  EXPECT_EQ(ParseTestFile(bytes.substr(0, bytes.find(",304,")), ReadMode::Named).endedEarly, "the points of lobe 1");
  EXPECT_EQ(ParseTestFile(bytes.substr(0, lobe1), ReadMode::Named).endedEarly, "the points of lobe 2");
  // Forty bytes on, the second lobe's two counted points are whole and the file stops in its
  // padding.
  EXPECT_EQ(ParseTestFile(bytes.substr(0, lobe1 + 40), ReadMode::Named).endedEarly, "");
}

TEST(TestFile, LegacyDateGoesThroughTheDateCheck) {
  struct Case {
    const char* date;
    const char* read;
  };
  const Case cases[] = {
      {"03-04-95", "03/04/95"}, {"3-4-1995", "03/04/1995"}, {"13-04-95", "13-04-95"},  // not a date: kept as written
      {"03/04/95", "03/04/95"},  // "/" is not the legacy separator
      {"02-30-95", "02-30-95"},
  };
  const std::string bytes = *ReadFileBytes(Fixture("legacy"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    std::string file = bytes;
    file.replace(file.find("03-04-95"), 8, c.date);
    EXPECT_EQ(ParseTestFile(file, ReadMode::Named).test.testDate, c.read);
  }
}

// The quick specs are taken from the first lines: reading stops there. The
// file is a pipe whose writer only finds out that the reader stopped when
// its next write fails.
TEST(TestFile, QuickSpecsReadOnlyTheFirstLines) {
  Ctx c;
  const std::string path = c.dir.Path("pipe");
  // The path is a FIFO, so the reader sees data only as the writer thread writes it.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::string head = "LX-QVX*3.2D\r\n 2 \r\n 3 \r\n";
  for (int i = 0; i < 22; ++i) head += "q" + std::to_string(i) + "\r\n";
  // SIGPIPE is ignored so that a write after the reader has closed fails with an error instead of
  // ending the test process.
  auto* oldHandler = std::signal(SIGPIPE, SIG_IGN);
  bool writerStopped = false;
  std::thread writer([&] {
    // Opening a FIFO for writing waits until ReadTest opens it for reading.
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
    const std::string tail(1 << 16, 'x');
    // The writer sends 64 writes of 64 KiB, 4 MiB in all, and the first failed write stops it.
    for (int i = 0; ok && i < 64; ++i) ok = ::write(fd, tail.data(), tail.size()) > 0;
    writerStopped = !ok;
    ::close(fd);
  });
  ReadResult r = ReadTest(c.ctx, ReadMode::QuickSpecs, path);
  // The join comes before the handler is restored, so the writer's last write still runs with
  // SIGPIPE ignored.
  writer.join();
  std::signal(SIGPIPE, oldHandler);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.preview.specs.At(21), "q21");
  EXPECT_TRUE(writerStopped) << "the whole 4 MB were read";
}

TEST(CheckDate, TypedDates) {
  const std::string separator =
      "Enter test dates as the number of the month followed by a ' / ' (not backslash ' \\ '), then day followed by "
      "a ' / ' and then last 2 digits of the year.  For example, July 4, 2002 would be:\r      07/04/02\r\rThis "
      "program is Y2K compliant and knows that 02 is a later year than 99.";
  const std::string monthDay =
      "Month numbers must be from 01 to 12.  Days must be from 01 to 31 (01-30 for months 04, 06, 09 and 11 or "
      "01-29 for month 02).";
  const std::string year = "Years must be from 00 to 99 (or 1970 to 2100 if you entered 4 digits).";
  struct Case {
    const char* date;
    const char* text;  // normalised, empty when refused
    const std::string* message;
  };
  // Day 29 passes for month 02 whatever the year. A one-digit year gets the month-and-day message,
  // and a three-digit one gets the year message.
  const Case cases[] = {
      {"2/28/2005", "02/28/2005", nullptr},
      {"12/31/99", "12/31/99", nullptr},
      {"7/4/02", "07/04/02", nullptr},
      {"1/1/2100", "01/01/2100", nullptr},
      {"2/29/01", "02/29/01", nullptr},
      {"2/30/05", "", &monthDay},
      {"4/31/02", "", &monthDay},
      {"13/1/02", "", &monthDay},
      {"0/1/02", "", &monthDay},
      {"1/1/5", "", &monthDay},
      {"1/1/1969", "", &year},
      {"1/1/2101", "", &year},
      {"1/1/100", "", &year},
      {"07\\04\\02", "", &separator},
      {"7/4", "", &separator},
      {"03-04-95", "", &separator},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // A valid date comes back normalised to two-digit month and day; a refused one gives an empty
    // text and its message.
    DateCheck d = CheckDate(c.date, DateMode::Typed);
    EXPECT_EQ(d.valid, c.message == nullptr);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.message, c.message ? *c.message : "");
  }
}

// A small test saved in the current version, byte for byte.
TEST(TestFile, SavedSmallTestMatchesItsGoldenFile) {
  Ctx c;
  c.ctx.test = SmallTest();
  c.ctx.test.MakeMeasuredCopy();
  // The follower's lift differs from the measured copy, so the golden file shows both are written.
  c.ctx.test.Lobe(0).Point(2).lift = ".260";  // the follower's lift differs from the measured one
  // The comments hold a comma, a line equal to the end marker, an empty line and a last line with
  // no line end.
  c.ctx.test.comments = "Comma, and -9999\r\n-9999\r\n\r\nlast";
  ASSERT_TRUE(WriteTest(c.ctx, WriteTarget::CurrentTest).ok);
  auto bytes = ReadFileBytes(c.ctx.folder.Path(kCurrentTestFile));
  ASSERT_TRUE(bytes);
  // The saved bytes are compared with the stored golden file "small_test" in "files".
  EXPECT_TRUE(testing::MatchesGolden("files", "small_test", *bytes));
}

TEST(Golden, FirstDifferenceIsReadable) {
  EXPECT_EQ(testing::FirstDifference("a\r\nbcd\r\n", "a\r\nbXd\r\n"),
            "first difference at byte 4 (line 2, column 2)\n"
            "  expected: \"bcd\\r\\n\"\n"
            "  actual:   \"bXd\\r\\n\"\n"
            "  sizes: expected 8 bytes, actual 8 bytes");
  // When the expected text ends first, the report says so and shows the rest of the actual text.
  EXPECT_EQ(testing::FirstDifference("a\r\n", "a\r\nmore"),
            "first difference at byte 3 (line 2, column 1)\n"
            "  expected: (end of file)\n"
            "  actual:   \"more\"\n"
            "  sizes: expected 3 bytes, actual 7 bytes");
  // A missing golden file is only checked when the golden files are not being updated.
  if (!testing::UpdatingGolden()) {
    EXPECT_FALSE(testing::MatchesGolden("files", "no_such_golden", "x"));
  }
}

}  // namespace
}  // namespace lobrix
