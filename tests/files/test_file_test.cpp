#include "files/test_file.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

CamTest SmallTest() {
  CamTest t;
  for (int i = 0; i < kSpecCount; ++i) t.specs.SetAt(i, "-9999");
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 3, "0");
  t.SetSpec(5, 7, "0");
  t.SetSpec(3, 39, "1");
  t.testTime = "2:02 pm";
  t.testDate = "12-10-26";
  t.SetLobeCount(2);
  for (int l = 0; l < 2; ++l) {
    LobeData& lobe = t.lobes[static_cast<size_t>(l)];
    lobe.pointCount = 3;
    for (int j = 1; j <= 3; ++j) {
      lobe.Point(j).degree = std::to_string(j * 4);
      lobe.Point(j).lift = j == 2 ? ".250" : ".010";
    }
    lobe.summary[LobeSummary::LobeLift] = ".2500";
  }
  t.comments = "First paragraph\r\nSecond\r\n";
  t.spareText2 = "";
  t.spareText3 = "spare three";
  t.testPath = "/x/camdata/EXAMPLES/small";
  t.headPath = "/x/HEAD/Untitled";
  t.enginePath = "/x/ENGINE/Untitled";
  return t;
}

TEST(TestFile, CurrentVersionRoundTrip) {
  CamTest t = SmallTest();
  std::string bytes = FormatTestFile(t);
  ParsedTest p = ParseTestFile(bytes, ReadMode::Named);
  ASSERT_EQ(p.status, ReadStatus::Read);
  EXPECT_EQ(p.version, TestFileVersion::V3_2D);
  EXPECT_EQ(p.test.specs.Values(), t.specs.Values());
  EXPECT_EQ(p.test.lobeCount, 2);
  EXPECT_EQ(p.test.testTime, "2:02 pm");
  EXPECT_EQ(p.test.testDate, "12-10-26");
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(p.test.lobes[l].pointCount, 3);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(p.test.lobes[l].Point(j), t.lobes[l].Point(j));
    EXPECT_EQ(p.test.lobes[l].summary, t.lobes[l].summary);
  }
  EXPECT_EQ(p.test.comments, t.comments);
  EXPECT_EQ(p.test.spareText3, "spare three\r\n");  // a block line comes back ended
  EXPECT_EQ(p.test.testPath, t.testPath);
  EXPECT_DOUBLE_EQ(p.largestLift, 0.25);
  
}

TEST(TestFile, WriteThenReadNamed) {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx(ProgramFolder(dir.Root()), dialogs, clock);
  ctx.test = SmallTest();
  ctx.test.MarkChanged();
  WriteResult w = WriteTest(ctx, WriteTarget::SaveAs, dir.Path("t1"));
  ASSERT_TRUE(w.ok) << w.message;
  EXPECT_FALSE(ctx.test.changed);
  EXPECT_EQ(ctx.test.testPath, dir.Path("t1"));
  EXPECT_EQ(ctx.test.testName, "t1");

  AppContext other(ProgramFolder(dir.Root()), dialogs, clock);
  ReadResult r = ReadTest(other, ReadMode::Named, dir.Path("t1"));
  ASSERT_TRUE(r.Ok()) << r.message;
  EXPECT_EQ(other.test.specs.Values(), ctx.test.specs.Values());
  EXPECT_EQ(other.test.lobes[0].name, "Intake #1");
  EXPECT_EQ(other.test.lobes[1].name, "Exhaust #1");
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace lobrix
