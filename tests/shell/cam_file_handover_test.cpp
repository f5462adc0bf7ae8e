// Open on a file that is no test: a cam file of another program waits for
// the cam-file menu, anything else gets the not-recognised message; the
// current test stays as it was either way.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "shell/cam_file_handover.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

TEST(CamFileHandOver, CamFileWaitsForTheMenuAndOtherFilesAreRefused) {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  ctx.test.comments = "kept";
  const CamTest before = ctx.test;

  const std::string camFile = std::string(LOBRIX_TEST_DATA) + "/interchange/sample.c1";
  ReadResult r = ReadTest(ctx, ReadMode::Named, camFile, CamFileHandOverHooks(ctx));
  EXPECT_EQ(r.status, ReadStatus::Imported);
  ASSERT_TRUE(ctx.run.pendingCamFile);
  EXPECT_EQ(ctx.run.pendingCamFile->type, CamFileType::CamDr);
  EXPECT_EQ(ctx.run.pendingCamFile->path, camFile);
  EXPECT_EQ(ctx.test, before);
  EXPECT_TRUE(dialogs.Messages().empty());

  ctx.run.pendingCamFile.reset();
  ASSERT_EQ(WriteFileAtomic(dir.Path("letter.txt"), "Dear customer,\r\n"), "");
  r = ReadTest(ctx, ReadMode::Named, dir.Path("letter.txt"), CamFileHandOverHooks(ctx));
  EXPECT_EQ(r.status, ReadStatus::NotRecognised);
  EXPECT_FALSE(ctx.run.pendingCamFile);
  EXPECT_EQ(ctx.test, before);
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

}  // namespace
}  // namespace lobrix
