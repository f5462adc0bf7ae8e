/*
 * Tests the calculation menus: parsing their text description into a CalcMenuFile, the range
 * warning text, a CalcMenuSession's row checks and first-button rules, the window layout from
 * PlaceCalcMenu, and the per-menu info table. The session is driven through scripted dialogs and a
 * behaviour that records what it is asked to do. Rows and outputs are counted from 1. Each dialog
 * answer must be queued with ExpectQuestion before the call that asks the question.
 */
#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "forms/calc_menu.h"
#include "forms/calc_menu_file.h"

namespace lobrix {
namespace {

// The order is caption, value name, normal limits as "upper, lower", placement flag 1 (Packed),
// note flag, note caption, note line count and note text. Then come the output count and outputs,
// button row, group count, and the two groups after per-group row counts 2 and 1. A row starting
// "cmb" is a list whose entry count and entries follow. Other rows give upper and lower on two
// lines, or on one line, quoted or not.
const char* const kTwoGroups =
    "Some Menu\r\n"
    "Thing\r\n"
    "50, 10\r\n"
    "1\r\n"
    "Yes\r\n"
    "Notes\r\n"
    "2\r\n"
    "Read this, please.\r\n"
    "2\r\n"
    "First Out\r\n"
    "Second Out\r\n"
    "3\r\n"
    "2\r\n"
    "2\r\n"
    "1\r\n"
    "Group One\r\n"
    "cmbPick, One\r\n"
    "2\r\n"
    "Yes, please\r\n"
    "No\r\n"
    "Width\r\n"
    "10.001\r\n"
    ".001\r\n"
    "Group Two\r\n"
    "Height\r\n"
    "\"5\", 1\r\n";

TEST(CalcMenuFile, ReadsEveryFieldInOrder) {
  CalcMenuFile f = ParseCalcMenu(kTwoGroups);
  EXPECT_TRUE(f.complete);
  EXPECT_EQ(f.caption, "Some Menu");
  EXPECT_EQ(f.valueName, "Thing");
  EXPECT_EQ(f.upperNormal, 50);
  EXPECT_EQ(f.lowerNormal, 10);
  EXPECT_EQ(f.placement, RowPlacement::Packed);
  EXPECT_TRUE(f.hasNote);
  EXPECT_EQ(f.noteCaption, "Notes");
  EXPECT_EQ(f.noteLines, 2);
  EXPECT_EQ(f.noteText, "Read this, please.");
  EXPECT_EQ(f.outputs, (std::vector<std::string>{"First Out", "Second Out"}));
  EXPECT_EQ(f.buttonRow, 3);
  EXPECT_EQ(f.groupCount, 2);
  EXPECT_EQ(f.groupCaptions[1], "Group Two");
  ASSERT_EQ(f.rows.size(), 3u);
  // List captions and entries are whole lines, commas included.
  EXPECT_EQ(f.rows[0].kind, CalcRowKind::List);
  EXPECT_EQ(f.rows[0].caption, "Pick, One");
  EXPECT_EQ(f.rows[0].entries, (std::vector<std::string>{"Yes, please", "No"}));
  EXPECT_EQ(f.rows[1].upper, 10.001);
  EXPECT_EQ(f.rows[1].lower, .001);
  EXPECT_EQ(f.rows[2].group, 2);
  EXPECT_EQ(f.rows[2].upper, 5);
  EXPECT_EQ(f.rows[2].lower, 1);
}

TEST(CalcMenuFile, ShortFileKeepsWhatWasReadAndUnreadLimitsAreZero) {
  std::string text = kTwoGroups;
  text = text.substr(0, text.find("10.001"));  // cut inside the "Width" row
  CalcMenuFile f = ParseCalcMenu(text);
  // The cut leaves the Width caption read but not its limits, so the row is kept with zero limits
  // and complete is false.
  EXPECT_FALSE(f.complete);
  ASSERT_EQ(f.rows.size(), 2u);
  EXPECT_EQ(f.rows[1].caption, "Width");
  EXPECT_EQ(f.rows[1].upper, 0);
  EXPECT_EQ(f.rows[1].lower, 0);

  // Without a note the note fields are absent.
  f = ParseCalcMenu("A\nB\n1\n0\n0\nn\n0\n1\n1\n1\n0\nG\nRow\n2\n1\n");
  EXPECT_TRUE(f.complete);
  EXPECT_FALSE(f.hasNote);
  EXPECT_EQ(f.placement, RowPlacement::ByGroup);
  ASSERT_EQ(f.rows.size(), 1u);
  EXPECT_EQ(f.rows[0].upper, 2);
}

TEST(CalcMenuFile, AtMostFourteenRows) {
  // Twenty rows are announced for the single group, but parsing stops after fourteen.
  std::string text = "A\nB\n1\n0\n0\nN\n0\n14\n1\n20\n0\nG\n";
  for (int i = 0; i < 20; ++i) text += "R" + std::to_string(i) + "\n1\n0\n";
  EXPECT_EQ(ParseCalcMenu(text).rows.size(), 14u);
}

TEST(CalcRangeWarning, LimitsAsTheWarningWritesThem) {
  struct Case {
    const char* label;
    double lower, upper;
    const char* expected;
  } cases[] = {
      {"whole-number upper loses .001", .001, 10.001, "Width = 12.  Value must be between  .001 and  10 ."},
      {"plain limits", -5, 2.5, "Width = 12.  Value must be between -5 and  2.5 ."},
      {".001 on the lower limit stays", 1.001, 20, "Width = 12.  Value must be between  1.001 and  20 ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CalcRangeWarning("Width", "12", c.lower, c.upper), c.expected);
  }
}

// A behaviour that only records what the shared rules let through.
class Recorder : public CalcBehaviour {
 public:
  // acted is held by reference so the fixture can count Act calls after the session has taken
  // ownership of the behaviour.
  explicit Recorder(int& acted, bool always = false, ValueWord word = ValueWord::Calculated)
      : acted_(acted), always_(always), word_(word) {}
  // Output 1 mirrors row 2, so the typed Width becomes the value the first button checks against
  // the normal limits 10 to 50.
  void Recalculate(CalcMenu& menu) override { menu.Output(1).text = menu.Row(2).text; }
  bool AlwaysChecksLimits() const override { return always_; }
  ValueWord Word() const override { return word_; }
  MenuClose Act(CalcMenu&, Dialogs&) override {
    ++acted_;
    return MenuClose::Close;
  }

 private:
  int& acted_;
  bool always_;
  ValueWord word_;
};

class Session : public ::testing::Test {
 protected:
  // Each session parses kTwoGroups afresh and shares the fixture's dialogs and counter.
  CalcMenuSession Make(bool always = false, ValueWord word = ValueWord::Calculated) {
    return CalcMenuSession(ParseCalcMenu(kTwoGroups), CalcMenuNumber::AngleDistance1,
                           std::make_unique<Recorder>(acted, always, word), dialogs);
  }
  ScriptedDialogs dialogs;
  int acted = 0;
};

TEST_F(Session, RangeCheckRestoresTheTextOnLeaving) {
  auto s = Make();
  s.EnterRow(2);
  s.TypeRow(2, "3.50");
  // Leaving an in-range row runs Recalculate, which is how output 1 gets the value.
  EXPECT_TRUE(s.LeaveRow(2));
  EXPECT_EQ(s.Menu().Row(2).text, "3.5");  // the number it reads as
  EXPECT_EQ(s.Menu().Output(1).text, "3.5");

  s.EnterRow(2);
  s.TypeRow(2, "  12");
  // 12 is above the 10 limit, so leaving fails and a Warning shows the trimmed text. The row then
  // goes back to "3.5".
  EXPECT_FALSE(s.LeaveRow(2));
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"Width = 12.  Value must be between  .001 and  10 ."}));
  EXPECT_EQ(dialogs.MessageTitles(), (std::vector<std::string>{"Warning"}));
  EXPECT_EQ(s.Menu().Row(2).text, "3.5");

  // An empty box is not checked.
  s.TypeRow(2, "");
  EXPECT_TRUE(s.LeaveRow(2));
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(Session, FirstButtonOutsideNormalLimitsAsks) {
  auto s = Make();
  s.TypeRow(2, "5");
  s.Recalculate();
  // Output 5 is below the lower normal limit 10, and answering No keeps the menu open.
  dialogs.ExpectQuestion("Calculated Thing is outside normal limit of  10 to  50.  Check your inputs", Answer::No);
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  // The next press asks whether to close anyway.
  dialogs.ExpectQuestion("Do you still want to close this menu?", Answer::Yes);
  EXPECT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(acted, 0);  // Yes closes without storing
  // The first question carries a one-space title.
  EXPECT_EQ(dialogs.Transcript()[0].title, " ");

  s.TypeRow(2, "20");
  s.Recalculate();
  // 20 lies within 10 to 50, so the button closes with no question after Act runs once.
  EXPECT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(acted, 1);
  EXPECT_TRUE(dialogs.AllAnswered());
}

TEST_F(Session, BlankOutputIsRefusedWithItsWord) {
  {
    // With nothing recalculated output 1 is blank, so the first button refuses and the message
    // uses the behaviour's word.
    auto s = Make(false, ValueWord::Picked);
    EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  }
  {
    auto s = Make();
    EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  }
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"No Thing has been picked.  No Thing can be used.",
                                                          "No Thing has been calculated.  No Thing can be used."}));
  // Menus that always check read a blank output as 0: here outside 10..50.
  auto s = Make(true);
  // Cancel also keeps the menu open, and Act is not run.
  dialogs.ExpectQuestion("outside normal limit", Answer::Cancel);
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(acted, 0);
}

TEST(CalcPlacement, RowsGroupsNoteAndButtons) {
  CalcMenu packed(CalcMenuNumber::Edit, ParseCalcMenu(kTwoGroups));
  // With two outputs and two note lines, rowTop[1] = 1320 and rowTop[3] = 2040. Then height =
  // 4740, noteTop = 2540, noteHeight = 850 and buttonsTop = 3530, and the final height nets back
  // to 4740.
  CalcPlacement p = PlaceCalcMenu(packed);
  // Two outputs; the packed rows ignore their group.
  EXPECT_EQ(p.rowTop[1], 280 * 2 + 360 + 400);
  EXPECT_EQ(p.rowTop[3], 280 * 2 + 3 * 360 + 400);
  EXPECT_EQ(p.group1Top, 300 * 2 + 400);
  EXPECT_EQ(p.group1Height, 360 * 2 + 400);
  EXPECT_EQ(p.group2Top, 360 * 2 + 200 * 2 + 1000);
  // Note: 2200 above the bottom, then the window grows by 160 x lines - 480.
  const int height = p.rowTop[3] + 1500 + 1200;
  EXPECT_EQ(p.noteTop, height - 2200);
  EXPECT_EQ(p.noteHeight, 240 * 2 + 370);
  EXPECT_EQ(p.buttonsTop, p.noteTop + p.noteHeight + 140);
  EXPECT_EQ(p.height, height + 160 * 2 - 480 + 160);

  std::string byGroup = kTwoGroups;
  // Replacing the placement flag 1 with 0 switches to ByGroup. Each group then adds 540 and the
  // rows rise by 140, giving 1680 for row 2 and 2580 for row 3.
  byGroup.replace(byGroup.find("\r\n1\r\nYes"), 3, "\r\n0");
  CalcMenu spread(CalcMenuNumber::Edit, ParseCalcMenu(byGroup));
  p = PlaceCalcMenu(spread);
  EXPECT_EQ(p.rowTop[2], 280 * 2 + 2 * 360 + 540 - 140);
  EXPECT_EQ(p.rowTop[3], 280 * 2 + 3 * 360 + 2 * 540 - 140);
}

TEST(CalcMenuInfo, NumbersFilesAndButtons) {
  // CalcMenuOf maps a menu index to its number and gives no value where there is none, as for 3.
  EXPECT_EQ(CalcMenuOf(19), CalcMenuNumber::NewTestNumber);
  EXPECT_FALSE(CalcMenuOf(3).has_value());
  EXPECT_STREQ(InfoOf(CalcMenuNumber::NewTestNumber).file, "HEADNUM");
  EXPECT_STREQ(InfoOf(CalcMenuNumber::Time).firstButton, "Use New Time");
  EXPECT_EQ(InfoOf(CalcMenuNumber::CamLayout).helpTopic, 571);
  // The constructor takes the window position from the menu number, even with an empty file.
  EXPECT_EQ(CalcMenu(CalcMenuNumber::Report, {}).left, 800);
  EXPECT_EQ(CalcMenu(CalcMenuNumber::CamNumber, {}).top, 100);
}

}  // namespace
}  // namespace lobrix
