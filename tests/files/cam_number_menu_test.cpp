/*
 * Drives the cam-number menu through a CalcMenuSession in a temporary program folder, with
 * ScriptedDialogs answering questions and recording messages. SetUp copies the installed CALC data
 * into the folder. Stored writes cam-number records, and Open builds the session with a callback
 * that captures any number handed out for a new test. The tests cover incrementing the last
 * number, the note summary, reuse of a listed number and the new-test path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/scripted_dialogs.h"
#include "files/cam_number_menu.h"
#include "files/cam_numbers.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

class CamNumberMenu : public ::testing::Test {
 protected:
  // The menu session is built over the program folder, so the installed CALC data must be copied
  // there before any test opens it.
  void SetUp() override { std::filesystem::copy(LOBRIX_INSTALL_DATA "/CALC", dir.Path("CALC")); }
  // Records are added last-to-first because each new record goes to the front of the list, so the
  // list ends up in the order given.
  void Stored(std::vector<std::string> numbers) {
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
      ASSERT_EQ(AddCamNumber(folder, {*it, "HEAD7", "Smith", "2:02 pm", "11/05/2026"}), "");
  }
  // `n` picks the menu's purpose; the callback stores whatever number the menu hands out in
  // `assigned`.
  CalcMenuSession Open(CalcMenuNumber n = CalcMenuNumber::CamNumber) {
    return CalcMenuSession(
        folder, n,
        MakeCamNumberMenu({n, test, folder, dialogs, "Customer", [this](const std::string& s) { assigned = s; }}),
        dialogs);
  }
  TempDir dir;
  ProgramFolder folder{dir.Root()};
  CamTest test;
  ScriptedDialogs dialogs;
  std::string assigned;
};

TEST_F(CamNumberMenu, IncrementsTheOldNumber) {
  struct Case {
    const char* old;
    const char* next;
    bool hint;
  } cases[] = {{"AB0099", "AB0100", false}, {"AB99", "AB100", true}, {"ABC", "ABC1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old);
    // The list file is removed on each pass, so the only record is the one under test.
    std::filesystem::remove(dir.Path("headnum.qvx"));
    Stored({c.old});
    dialogs.Clear();
    auto s = Open();
    EXPECT_EQ(s.Menu().Row(3).index, 1);
    EXPECT_EQ(s.Menu().Output(1).text, c.next);
    EXPECT_EQ(s.Menu().Output(2).text, c.old);
    EXPECT_EQ(dialogs.Messages(), c.hint ? std::vector<std::string>{kTrailingDigitsHint} : std::vector<std::string>{});
    // Choosing "as it is" replaces the incremented number with the old one unchanged.
    s.ChooseRow(2, 0);  // as it is
    EXPECT_EQ(s.Menu().Output(1).text, c.old);
  }
}

TEST_F(CamNumberMenu, NoteSummarisesThePickedNumber) {
  // The list is AB0102 then AB0101; picking the second record gives AB0101 + 1 = AB0102.
  Stored({"AB0102", "AB0101"});
  auto s = Open();
  s.ChooseRow(1, 1);
  EXPECT_EQ(s.Menu().Output(1).text, "AB0102");
  // The summary is appended to the file's note text, with the test name shown in lower case
  // ("head7").
  EXPECT_EQ(s.Menu().note, s.Menu().File().noteText +
                               "\r\nSummary of Old Cam Number Picked:\r\n  Cam Number:         AB0101\r\n  "
                               "Customer/Test File: Smith/head7\r\n  Test Time  & Date:   2:02 pm  11/05/2026");
  // Switching row 3 to choice 0 removes the summary, disables row 1 and enables row 4.
  s.ChooseRow(3, 0);
  EXPECT_EQ(s.Menu().note, s.Menu().File().noteText);
  EXPECT_FALSE(s.Menu().Row(1).enabled);
  EXPECT_TRUE(s.Menu().Row(4).enabled);
}

TEST_F(CamNumberMenu, ReusedNumberAsksThenStores) {
  Stored({"AB0100", "AB0099"});
  auto s = Open();
  // Answering No to the reuse question keeps the menu open so another record can be picked.
  s.ChooseRow(1, 1);  // AB0099 + 1 is already in the list
  dialogs.ExpectQuestion("This number has already been used", Answer::No);
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(dialogs.Transcript().back().title, "Reuse Cam #: AB0100 ?");
  s.ChooseRow(1, 0);
  // The test name is changed after picking but before closing, and the stored record shows HEAD9,
  // so the record is written at close.
  test.testName = "HEAD9";
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(test.Spec(kCamNumber), "AB0101");
  EXPECT_TRUE(test.changed);
  auto records = ReadCamNumbers(folder);
  ASSERT_TRUE(records);
  EXPECT_EQ(records->front().camNumber, "AB0101");
  EXPECT_EQ(records->front().testName, "HEAD9");
  EXPECT_TRUE(dialogs.AllAnswered());
}

TEST_F(CamNumberMenu, NewTestScreenGetsTheNumberOnly) {
  auto s = Open(CalcMenuNumber::NewTestNumber);
  // No list file: a new number must be typed, silently at first.
  EXPECT_EQ(s.Menu().Row(3).index, 0);
  EXPECT_EQ(s.Menu().Output(2).text, "");
  EXPECT_TRUE(dialogs.Messages().empty());
  // Asking for an old number with no list shows kNoOldCamNumbers and forces row 3 back to 0.
  s.ChooseRow(3, 1);
  EXPECT_EQ(s.Menu().Row(3).index, 0);
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{kNoOldCamNumbers}));
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(dialogs.Messages().back(), "No Cam Number has been picked.  No Cam Number can be used.");
  // The typed number is trimmed and passed to the callback only; the test's spec stays blank and
  // no list file is created.
  s.TypeRow(4, " XY00024 ");
  s.LeaveRow(4);
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(assigned, "XY00024");
  EXPECT_TRUE(test.IsBlankSpec(kCamNumber));
  EXPECT_FALSE(ReadCamNumbers(folder).has_value());
}

}  // namespace
}  // namespace lobrix
