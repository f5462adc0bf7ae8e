// The tester specs window's rules and the Master Encoder Specs file.
#include <gtest/gtest.h>

#include "acquisition/tester_specs.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Every test gets fresh members. The form is built over test, folder, dialogs, master and
// allowance, and the tests read those same members back after the form acts, so its edits must
// land in them.
class TesterSpecs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each menu spec gets its own t<i> text so that any line of the master file shows which index
    // it came from. The three settings below overwrite theirs, which is why the file written later
    // has 1000 at index 1.
    for (int i = 0; i < kTesterSpecCount; ++i) test.SetSpec(kTesterSpecMenu, i, "t" + std::to_string(i));
    test.SetSpec(kLiftPulsesPerMm, "1000");
    test.SetSpec(kBoxType, "0");
    test.SetSpec(kComPort, "0");
  }
  TesterSpecsForm Form(TesterMode mode = TesterMode::CurrentTest) {
    return TesterSpecsForm({test, folder, dialogs, master, allowance}, mode);
  }
  // Empty when the file does not exist, which is how the close tests tell that nothing was
  // written.
  std::optional<std::string> MasterFile() const { return ReadFileBytes(folder.Path(kMasterSpecsFile)); }

  TempDir home;
  ProgramFolder folder{home.Path("")};
  CamTest test;
  ScriptedDialogs dialogs;
  TesterValues master{};
  LiftCalAllowance allowance = LiftCalAllowance::Off;
};

TEST_F(TesterSpecs, BoxTypeOffTheListReadsAsQuadrelAndHidesNothing) {
  // 2 is not a choice the form offers, so it reads as 0 and, like 0, leaves the encoder pulses
  // shown; only 1 hides them.
  test.SetSpec(kBoxType, "2");
  TesterSpecsForm form = Form();
  EXPECT_EQ(form.Value(kBoxType.item), "0");
  EXPECT_TRUE(form.EncoderPulsesShown());
  form.Edit(kBoxType.item, "1");
  EXPECT_FALSE(form.EncoderPulsesShown());
  form.Edit(kBoxType.item, "0");
  EXPECT_TRUE(form.EncoderPulsesShown());
}

TEST_F(TesterSpecs, AllowanceShowsTheLiftPulsesAsAThousandWhenBlank) {
  test.SetSpec(kLiftPulsesPerMm, "");
  TesterSpecsForm form = Form();
  EXPECT_FALSE(form.LiftPulsesShown());
  EXPECT_EQ(form.AllowanceButtonText(), "Allow Lift Sensor Calibration");
  // The answer is queued before the toggle that asks it; after Yes the blank lift pulses show as
  // 1000.
  dialogs.ExpectQuestion("Are you sure you want to change the linear sensor's calibration?", Answer::Yes);
  form.ToggleAllowance();
  EXPECT_TRUE(form.LiftPulsesShown());
  EXPECT_EQ(form.Value(kLiftPulsesPerMm.item), "1000");
  EXPECT_EQ(form.AllowanceButtonText(), "Use Default Lift Sensor Calibration");
  // Answering No to the default keeps the allowance On, so the calibration stays open.
  dialogs.ExpectQuestion("Do you want to use the default lift sensor calibration?", Answer::No);
  form.ToggleAllowance();
  EXPECT_EQ(allowance, LiftCalAllowance::On);
  // Both questions about the sensor's calibration carry the warning sign.
  ASSERT_EQ(dialogs.Transcript().size(), 2u);
  for (const auto& shown : dialogs.Transcript()) EXPECT_EQ(shown.icon, QuestionIcon::Warning) << shown.title;
}

// The three scopes share one fixture: the box type stored in the first scope is still 1 when the
// third scope writes the file.
TEST_F(TesterSpecs, ClosingStoresAsksAndWritesAsTheChangesDeserve) {
  {
    SCOPED_TRACE("only the box type: stored without a question, no master file");
    TesterSpecsForm form = Form();
    form.Edit(kBoxType.item, "1");
    form.Close();
    EXPECT_EQ(test.Spec(kBoxType), "1");
    EXPECT_TRUE(dialogs.Transcript().empty());
    EXPECT_FALSE(MasterFile());
  }
  {
    SCOPED_TRACE("the com port, not kept");
    TesterSpecsForm form = Form();
    form.Edit(kComPort.item, "4");
    // Answering No puts the com port back to 0 and writes no file.
    dialogs.ExpectQuestion("Do you want to keep these change(s)?", Answer::No);
    form.Close();
    EXPECT_EQ(test.Spec(kComPort), "0");
    EXPECT_FALSE(MasterFile());
  }
  {
    SCOPED_TRACE("the com port, kept");
    dialogs.Clear();
    TesterSpecsForm form = Form();
    form.Edit(kComPort.item, "4");
    dialogs.ExpectQuestion("Do you want to keep these change(s)?", Answer::Yes);
    form.Close();
    EXPECT_EQ(test.Spec(kComPort), "4");
    // Ten CRLF lines in menu order: index 6 carries the kept com port and index 7 the box type
    // stored in the first scope.
    EXPECT_EQ(MasterFile(), "t0\r\n1000\r\nt2\r\nt3\r\nt4\r\nt5\r\n4\r\n1\r\nt8\r\nt9\r\n");
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"Master Encoder Specs have been updated and saved."}));
  }
}

TEST_F(TesterSpecs, FailedWriteIsReportedInsteadOfTheSuccess) {
  // A folder that does not exist makes the write fail, and the failure message is checked only by
  // its leading text.
  ProgramFolder missing(home.Path("no/such/folder"));
  TesterSpecsForm form({test, missing, dialogs, master, allowance}, TesterMode::CurrentTest);
  dialogs.ExpectQuestion("Do you want to save these current specs as the Master Encoder Specs", Answer::Yes);
  form.SaveAsMaster();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].rfind("The Master Encoder Specs could not be saved: ", 0), std::string::npos);
}

TEST_F(TesterSpecs, NewTestModeEditsTheMasterValues) {
  // In NewTest mode the form shows and edits master rather than the test's specs. The description
  // at index 5 changes in master and in the file while the test keeps t5, and reading the file
  // back gives master again.
  master = {"m0", "1000", "m2", "m3", "m4", "m5", "2", "0", "m8", "m9"};
  TesterSpecsForm form = Form(TesterMode::NewTest);
  EXPECT_EQ(form.Value(0), "m0");
  form.Edit(kTesterDescription.item, "bench two");
  dialogs.ExpectQuestion("Do you want to save these changes as the Master Encoder Specs", Answer::Yes);
  form.Close();
  EXPECT_EQ(master[5], "bench two");
  EXPECT_EQ(test.Spec(kTesterDescription), "t5");
  EXPECT_EQ(MasterFile(), "m0\r\n1000\r\nm2\r\nm3\r\nm4\r\nbench two\r\n2\r\n0\r\nm8\r\nm9\r\n");
  TesterValues reread{};
  EXPECT_TRUE(ReadMasterSpecs(folder, reread));
  EXPECT_EQ(reread, master);
}

TEST_F(TesterSpecs, FindSetsThePortThatAnswered) {
  TesterSpecsForm form = Form();
  // AskFind returns true after Yes. Found then stores the answering port less one, so port 3 shows
  // as 2, and no port at all gives the not-found message.
  dialogs.ExpectQuestion("This check of all 8 Com Ports may take 30-60 seconds", Answer::Yes);
  EXPECT_TRUE(form.AskFind());
  EXPECT_EQ(dialogs.Transcript().back().icon, QuestionIcon::Warning);
  form.Found(3);
  EXPECT_EQ(form.Value(kComPort.item), "2");
  form.Found(std::nullopt);
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{"Found on Com Port 3 and this will be set for the Com Port.",
                                      "Quadrel not found.  Check connections, power down and then power back up to "
                                      "reinitialize the Quadrel and try this again."}));
}

TEST_F(TesterSpecs, BlanksShowEmptyAndHiddenItemsAreKnown) {
  // -9999 marks a blank: the lift pulses still read as 1000, and a blank encoder lines or
  // description value shows as empty text.
  test.SetSpec(kLiftPulsesPerMm, "-9999");
  test.SetSpec(kEncoderLines, "-9999");
  test.SetSpec(kTesterDescription, "-9999");
  TesterSpecsForm form = Form();
  EXPECT_EQ(form.Value(kLiftPulsesPerMm.item), "1000");
  EXPECT_EQ(form.ShownText(kEncoderLines.item), "");
  EXPECT_EQ(form.ShownText(kTesterDescription.item), "");
  EXPECT_EQ(form.ShownText(kComPort.item), "0");
  // With the allowance Off the lift pulses are hidden, items 0, 2 and 4 are hidden here as well,
  // and box type 1 also hides the encoder lines.
  EXPECT_FALSE(form.ItemShown(kLiftPulsesPerMm.item));
  EXPECT_TRUE(form.ItemShown(kEncoderLines.item));
  for (int hidden : {0, 2, 4}) EXPECT_FALSE(form.ItemShown(hidden)) << hidden;
  form.Edit(kBoxType.item, "1");
  EXPECT_FALSE(form.ItemShown(kEncoderLines.item));
}

}  // namespace
}  // namespace lobrix
