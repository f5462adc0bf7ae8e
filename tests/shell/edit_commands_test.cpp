/*
 * Tests the editing commands on a small hand-entered test: lift transforms, mirror image, the
 * edit-window buttons, pasting lifts from text, and undo and redo. Each test builds an `Editing`
 * fixture and queues the answers to each prompt on the scripted dialogs in the order the command
 * asks. It then runs the command and checks the returned flag, the recorded messages and the lobe
 * points. A shortened expected prompt such as "What factor" stands for the full prompt already
 * checked once, and an empty expected prompt accepts whatever is asked.
 */
#include "shell/edit_commands.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "shell/grid_editing.h"
#include "shell/lobe_tabs.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// A hand test with 4-degree steps: the intake lobe has `points` points from
// 300 degrees, lift .250 at each; the exhaust lobe lift .100.
struct Editing {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  // Built from the three members above, which are declared earlier and so already exist when the
  // context is constructed; reordering the members would hand the context unconstructed objects.
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  MainScreenState screen;

  // The default of 3 points gives each lobe degrees 300, 304 and 308; tests that need more rows, a
  // full lobe or a single point pass their own count.
  explicit Editing(int points = 3) {
    CamTest& t = ctx.test;
    t.SetSpec(kDataType, "0");
    t.SetSpec(kDegreeStep, "1");
    t.SetLobeCount(2);
    NameHandLobes(t);
    for (int lobe = 0; lobe < 2; ++lobe) {
      t.Lobe(lobe).SetPointCount(points);
      for (int i = 1; i <= points; ++i) {
        // Point i gets 296 + 4·i, so point 1 is 300 and point 3 is 308, which keeps the 4-degree
        // step that insert and paste extend.
        t.Lobe(lobe).Point(i).degree = std::to_string(296 + 4 * i);
        t.Lobe(lobe).Point(i).lift = lobe == 0 ? ".250" : ".100";
      }
    }
  }
  // Points are numbered from 1, matching the row numbers that the commands and their messages use.
  const LobePoint& P(int lobe, int i) { return ctx.test.Lobe(lobe).Point(i); }
};

// The factor 200 is outside the accepted .01 to 100, so the prompt comes again; the lobe answer
// "x" is refused in the same way, and a lower-case "i" is then accepted. Only the intake doubles,
// from .250 to .500.
TEST(EditMenu, MultiplyAsksAgainOutsideTheRangeAndActsOnTheChosenLobe) {
  Editing e;
  e.dialogs.ExpectInput("What factor do you want to mulptiply Tappet Lift by?", "200");
  e.dialogs.ExpectInput("What factor", "2");
  e.dialogs.ExpectInput(
      "Which lobe do you want to multiply Tappet Lift by 2 to obtain a new Tappet Lift?\r"
      "I  Intake\rE  Exhaust\rB  Both Int and Exh",
      "x");
  e.dialogs.ExpectInput("Which lobe", "i");
  // True means a change was applied, which also marks the test and the screen as changed and
  // records an undo step named after the transform.
  EXPECT_TRUE(RunLiftTransform(e.ctx, e.screen, LiftTransform::Multiply));
  EXPECT_TRUE(e.dialogs.AllAnswered());
  EXPECT_EQ(e.dialogs.Messages(), (std::vector<std::string>{
                                      "You must enter a factor between .01 to 100.",
                                      "You must enter either the letter I, E or B, or click on 'Cancel'.",
                                  }));
  EXPECT_EQ(e.P(0, 1).lift, ".500");
  EXPECT_EQ(e.P(1, 1).lift, ".100");
  EXPECT_TRUE(e.ctx.test.changed);
  EXPECT_TRUE(e.screen.specsChanged);
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo Multiply Lift");
}

TEST(EditMenu, AnEmptyAnswerCancelsAndChangesNothing) {
  // An empty answer to the first prompt cancels each of these three transforms; SCOPED_TRACE
  // labels a failure with the transform's enum value.
  for (LiftTransform t : {LiftTransform::Multiply, LiftTransform::Add, LiftTransform::Round}) {
    SCOPED_TRACE(static_cast<int>(t));
    Editing e;
    e.dialogs.ExpectInput("", "");
    EXPECT_FALSE(RunLiftTransform(e.ctx, e.screen, t));
    EXPECT_FALSE(e.ctx.test.changed);
  }
  Editing e;
  // Converting units asks no amount, so the lobe question comes first, and a cancelled dialog (no
  // answer at all) stops it with the lift untouched.
  e.dialogs.ExpectInput("Which lobe do you want to convert from Inches to Millimeters Tappet Lift?", std::nullopt);
  EXPECT_FALSE(RunLiftTransform(e.ctx, e.screen, LiftTransform::InchesToMillimeters));
  EXPECT_EQ(e.P(0, 1).lift, ".250");
}

TEST(EditMenu, RoundAndAddTakeTheirAnswers) {
  Editing e;
  e.ctx.test.Lobe(1).Point(2).lift = "";
  // Adding -.028 to both lobes gives .250 − .028 = .222 and .100 − .028 = .072.
  e.dialogs.ExpectInput("What the amount you want to ADD to Tappet Lift?", "-.028");
  e.dialogs.ExpectInput("Which lobe do you want to add-.028 to Tappet Lift by to obtain a new Tappet Lift?", "B");
  EXPECT_TRUE(RunLiftTransform(e.ctx, e.screen, LiftTransform::Add));
  EXPECT_EQ(e.P(0, 1).lift, ".222");
  EXPECT_EQ(e.P(1, 1).lift, ".072");
  EXPECT_EQ(e.P(1, 2).lift, "");  // a blank lift is no zero lift

  // An answer of 0 decimal places is refused (the accepted range is 1 to 5); an answer of 2 rounds
  // the exhaust .072 to .07.
  e.dialogs.ExpectInput("How many decimal places", "0");
  e.dialogs.ExpectInput("How many decimal places", "2");
  e.dialogs.ExpectInput("Which lobe do you want to round off Tappet Lift?", "E");
  EXPECT_TRUE(RunLiftTransform(e.ctx, e.screen, LiftTransform::Round));
  EXPECT_EQ(e.dialogs.Messages().back(), "You must enter a factor between 1 to 5.");
  EXPECT_EQ(e.P(1, 1).lift, ".07");
}

TEST(EditMenu, MirrorOnlyForHandTests) {
  Editing e;
  // With 3 points, the mirror swaps the lifts of points 1 and 3 and leaves the middle point in
  // place.
  e.ctx.test.Lobe(1).Point(1).lift = "0";
  e.ctx.test.Lobe(1).Point(3).lift = ".3";
  e.dialogs.ExpectInput("Which lobe do you want to create a Mirror Image of (swap opening and closing ramps)?", "E");
  EXPECT_TRUE(RunMirrorImage(e.ctx, e.screen));
  EXPECT_EQ(e.P(1, 1).lift, ".3");
  EXPECT_EQ(e.P(1, 3).lift, "0");

  // Under another data type the mirror is refused, and so is copying or swapping lobes, whose
  // message names profiles measured with the electronics.
  e.ctx.test.SetSpec(kDataType, "14");
  e.dialogs.Clear();
  EXPECT_FALSE(RunMirrorImage(e.ctx, e.screen));
  // Only the first 50 characters of the refusal are compared.
  EXPECT_EQ(e.dialogs.Messages().at(0).substr(0, 50), "This option only available for Lobes which have be");
  EXPECT_FALSE(MayCopyOrSwapLobes(e.ctx));
  EXPECT_EQ(e.dialogs.Messages().back(), "Editting not possible with cam profiles measured with Electronics.");
}

TEST(EditMenu, PointerMessages) {
  Editing e;
  ShowEditPointer(e.dialogs, EditPointer::Lifts);
  ShowCenterlinesNotAvailable(e.dialogs);
  EXPECT_EQ(e.dialogs.Messages(),
            (std::vector<std::string>{"Click on 'OK' to clear this message.  Then click on the 'Tappet Lift' title at "
                                      "the top of the Tappet Lift readings column for edit options (in table in "
                                      "lower left corner of screen).",
                                      "Option Not Available yet."}));
}

TEST(EditWindow, AdvanceAsksAgainUntilOneToThirty) {
  Editing e;
  // Point 3 has a blank degree, so it shows that advancing skips blanks instead of treating them
  // as zero.
  e.ctx.test.Lobe(0).Point(1).degree = "330.0";
  e.ctx.test.Lobe(0).Point(2).degree = "340.0";
  e.ctx.test.Lobe(0).Point(3).degree = "";
  // The answer 31 is outside 1 to 30 and is asked again; an advance of 10 subtracts 10 from each
  // degree, so 330.0 becomes 320.0 and 340.0 becomes 330.0.
  e.dialogs.ExpectInput("How many degrees do you want to Advance the current readings (1-30) ?", "31");
  e.dialogs.ExpectInput("How many degrees do you want to Advance", "10");
  EXPECT_TRUE(RunEditButton(e.ctx, e.screen, EditTarget::DegreeColumn, 0, EditButton::Advance));
  EXPECT_EQ(e.P(0, 1).degree, "320.0");
  EXPECT_EQ(e.P(0, 2).degree, "330.0");
  EXPECT_EQ(e.P(0, 3).degree, "");
  EXPECT_TRUE(e.ctx.test.changed);
  // An empty answer to the Retard prompt cancels it, and the call returns false.
  e.dialogs.ExpectInput("Retard", "");
  EXPECT_FALSE(RunEditButton(e.ctx, e.screen, EditTarget::DegreeColumn, 0, EditButton::Retard));
}

TEST(EditWindow, CopyAndPasteThroughTheLiftClipboard) {
  Editing e;
  e.ctx.test.Lobe(1).Point(2).lift = ".111";
  e.ctx.test.SetCurrentLobe(1);
  // Copying changes no test data, so the call returns false, yet it fills the lift clipboard and
  // enables the edit view's button at index 2.
  EXPECT_FALSE(RunEditButton(e.ctx, e.screen, EditTarget::LiftColumn, 0, EditButton::CopyToClipboard));
  EXPECT_TRUE(EditViewFor(e.ctx, e.screen, EditTarget::LiftColumn, 0).buttons[2].enabled);
  e.ctx.test.SetCurrentLobe(0);
  // The clipboard holds lobe 1's 3 lifts, so the question and its title count 3 rows; after Yes,
  // lobe 0 takes .100 and .111 in its first two rows.
  e.dialogs.ExpectQuestion(
      "This will replace the first  3 rows of the current cam's Lobe Lift data with the Lifts "
      "on the ClipBoard.  Do you want to continue anyway?",
      Answer::Yes);
  EXPECT_TRUE(RunEditButton(e.ctx, e.screen, EditTarget::LiftColumn, 0, EditButton::PasteFromClipboard));
  EXPECT_EQ(e.dialogs.Transcript().back().title, "Replace  3 Rows?");
  EXPECT_EQ(e.P(0, 2).lift, ".111");
  EXPECT_EQ(e.P(0, 1).lift, ".100");
}

TEST(EditWindow, DeletePreviousRowsAsksWhenLiftWouldBeLost) {
  // Ten points, each with lift .250, so rows 1 to 3 all carry lift above .000 and deleting them
  // must ask first.
  Editing e(10);
  e.dialogs.ExpectQuestion(
      "There is tappet lift data greater than .000 in 3 Rows which will be lost if you continue "
      "deleting from Row 1 to Row 3.\r\rDo you want to continue anyway?",
      Answer::No);
  EXPECT_FALSE(RunEditButton(e.ctx, e.screen, EditTarget::Point, 3, EditButton::DeletePrevious));
  EXPECT_EQ(e.ctx.test.Current().pointCount, 10);
  e.dialogs.ExpectQuestion("tappet lift data", Answer::Yes);
  // After Yes, 10 − 3 = 7 rows remain, and the old point 4 (296 + 16 = 312) becomes point 1.
  EXPECT_TRUE(RunEditButton(e.ctx, e.screen, EditTarget::Point, 3, EditButton::DeletePrevious));
  EXPECT_EQ(e.ctx.test.Current().pointCount, 7);
  EXPECT_EQ(e.P(0, 1).degree, "312");

  // At point 1 this button has no rows before it to remove, so it returns false with the message
  // checked below.
  EXPECT_FALSE(RunEditButton(e.ctx, e.screen, EditTarget::Point, 1, EditButton::DeleteRemaining));
  EXPECT_EQ(e.dialogs.Messages().back(), "There is no data to delete before Point (row) 1.");
}

TEST(EditWindow, InsertAtPointOneAndAtTheLimit) {
  Editing e;
  // Inserting before point 1 steps back one interval of the first two points: 300 − (304 − 300) =
  // 296.0, with a blank lift.
  EXPECT_TRUE(RunEditButton(e.ctx, e.screen, EditTarget::Point, 1, EditButton::InsertRow));
  EXPECT_EQ(e.ctx.test.Current().pointCount, 4);
  EXPECT_EQ(e.P(0, 1).degree, "296.0");
  EXPECT_EQ(e.P(0, 1).lift, "");

  // A lobe already at kMaxPoints refuses the insert with a message and stays unchanged and
  // unmarked.
  Editing full(kMaxPoints);
  EXPECT_FALSE(RunEditButton(full.ctx, full.screen, EditTarget::Point, 1, EditButton::InsertRow));
  EXPECT_EQ(full.dialogs.Messages(),
            (std::vector<std::string>{"Maximum # of rows is limited to 421, which you currently have.  Delete some "
                                      "rows at the end before you can insert more rows at the beginning."}));
  EXPECT_EQ(full.ctx.test.Current().pointCount, kMaxPoints);
  EXPECT_FALSE(full.ctx.test.changed);

  Editing one(1);
  // A single point gives no interval to step back by, so the insert needs at least two readings.
  EXPECT_FALSE(RunEditButton(one.ctx, one.screen, EditTarget::Point, 1, EditButton::InsertRow));
  EXPECT_NE(one.dialogs.Messages().at(0).find("at least 2 Degree Wheel readings"), std::string::npos);
}

// ---- Paste from another program ----------------------------------------------

std::string Lines(int count, const char* lineEnd) {
  // Builds `count` lift lines starting at .101; for example, Lines(3, "\n") gives
  // ".101\n.102\n.103\n".
  std::string text;
  for (int i = 1; i <= count; ++i) text += "." + std::to_string(100 + i) + lineEnd;
  return text;
}

// Each case lists the questions the paste must ask, in order, answered Yes; the title of each is
// checked against the dialog transcript.
TEST(PasteFromProgram, TheQuestionsAndTheirTexts) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<std::pair<std::string, std::string>> questions;  // title, text
  } cases[] = {
      {"12 values with a title line and a blank line",
       "Lift of lobe 1\r\n\r\n" + Lines(12, "\r\n"),
       {{"Are You Sure You Want To Use These Lifts?",
         "Are you sure you want to use these 12 lifts, which range from .101 to  .112\r\rThe current lift for this "
         "lobe will be erased and replaced with these lift values."}}},
      {"8 values",
       Lines(8, "\n"),
       {{"Very Few Lifts Found",
         "Only 8 lift values have been found.  Are you sure you want to use this data for lift?"},
        {"Are You Sure You Want To Use These Lifts?", ""}}},
      {"a .04 peak",
       ".01\r\n.04\r\n.02\r\n.01\r\n.01\r\n.01\r\n.01\r\n.01\r\n.01\r\n.01\r\n.01",
       {{"Max Lift is VERY Low",
         "Maximum lift found of  .04 is quite low.  Are you sure you want to use this data for lift?"},
        {"Are You Sure You Want To Use These Lifts?", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Editing e(20);
    // Only the question text is scripted; titles are compared afterwards from the transcript.
    for (const auto& q : c.questions) e.dialogs.ExpectQuestion(q.second, Answer::Yes);
    EXPECT_TRUE(UsePastedLifts(e.ctx, e.screen, c.text));
    // The transcript must hold exactly the listed questions, so an extra or missing warning fails
    // the case.
    ASSERT_EQ(e.dialogs.Transcript().size(), c.questions.size());
    for (size_t i = 0; i < c.questions.size(); ++i) EXPECT_EQ(e.dialogs.Transcript()[i].title, c.questions[i].first);
    EXPECT_TRUE(e.ctx.test.changed);
    // The lobe keeps its 20 rows when fewer values are pasted; rows past the pasted values lose
    // their old lifts.
    EXPECT_EQ(e.ctx.test.Current().pointCount, 20);
    EXPECT_EQ(e.P(0, 20).lift, "");  // the old lifts are cleared
  }
}

TEST(PasteFromProgram, ValuesReplaceTheLiftsAndALastValueWithoutLineEndCounts) {
  Editing e(3);
  e.dialogs.ExpectQuestion("Only 4", Answer::Yes);
  e.dialogs.ExpectQuestion("Are you sure", Answer::Yes);
  // The final ".4" has no line end and still counts, so 4 values arrive for a 3-point lobe.
  EXPECT_TRUE(UsePastedLifts(e.ctx, e.screen, ".1\n.2\n.3\n.4"));
  // The lobe grows to 4 rows, and the new row continues the 4-degree step: 308 + 4 = 312.0.
  EXPECT_EQ(e.ctx.test.Current().pointCount, 4);
  EXPECT_EQ(e.P(0, 4).lift, ".4");
  EXPECT_EQ(e.P(0, 4).degree, "312.0");
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo Paste Lifts");
}

TEST(PasteFromProgram, RefusalsLeaveTheLobeAsItWas) {
  struct Case {
    const char* label;
    std::string text;
    const char* message;
  } cases[] = {
      {"a word among the values", ".1\n.2\nabc\n.3\n",
       "\"abc\" is not a number.  Paste a column of lift values only, one number on each line (a heading above them "
       "is dropped when a blank line follows it)."},
      {"nothing", "\r\n", "No lift values have been found in the text."},
      {"more than a lobe holds", Lines(422, "\n"),
       "A lobe holds at most 421 points, and 422 lift values have been found.  Paste no more than 421 lifts."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Editing e;
    // Each refusal shows exactly one message and leaves lift .250 and the changed flag as they
    // were.
    EXPECT_FALSE(UsePastedLifts(e.ctx, e.screen, c.text));
    EXPECT_EQ(e.dialogs.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(e.P(0, 1).lift, ".250");
    EXPECT_FALSE(e.ctx.test.changed);
  }
  Editing no;
  // Answering No to the few-values warning also refuses the paste.
  no.dialogs.ExpectQuestion("Only", Answer::No);
  EXPECT_FALSE(UsePastedLifts(no.ctx, no.screen, ".3\n.4\n"));
  EXPECT_EQ(no.P(0, 1).lift, ".250");
}

// ---- Undo ------------------------------------------------------------------------

TEST(Undo, MultiplyAndACellCommitUndoAndRedo) {
  Editing e;
  // The multiply is the first undo step and the typed .777 in row 2 is the second, so undo unwinds
  // them in reverse order.
  e.dialogs.ExpectInput("What factor", "2");
  e.dialogs.ExpectInput("Which lobe", "I");
  ASSERT_TRUE(RunLiftTransform(e.ctx, e.screen, LiftTransform::Multiply));
  BeginCellEdit(e.ctx.test, e.screen, 2, kLiftColumn);
  ASSERT_TRUE(CommitCellEdit(e.ctx, e.screen, ".777", MoveKey::Stay).stored);
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo Typing");

  // Cleared here to show that an undo marks the test changed again.
  e.ctx.test.changed = false;
  EXPECT_TRUE(UndoEdit(e.ctx, e.screen));
  // Undoing the typing restores row 2 to the doubled .500, not to the original .250.
  EXPECT_EQ(e.P(0, 2).lift, ".500");
  EXPECT_TRUE(e.ctx.test.changed);
  EXPECT_EQ(RedoCaption(e.ctx, e.screen), "Redo Typing");
  EXPECT_TRUE(UndoEdit(e.ctx, e.screen));
  EXPECT_EQ(e.P(0, 1).lift, ".250");
  EXPECT_EQ(e.P(0, 2).lift, ".250");
  // With both steps undone there is nothing left, and the caption falls back to a bare "Undo".
  EXPECT_FALSE(UndoEdit(e.ctx, e.screen));
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo");

  EXPECT_TRUE(RedoEdit(e.ctx, e.screen));
  EXPECT_EQ(e.P(0, 1).lift, ".500");
  EXPECT_TRUE(RedoEdit(e.ctx, e.screen));
  EXPECT_EQ(e.P(0, 2).lift, ".777");
  EXPECT_EQ(RedoCaption(e.ctx, e.screen), "Redo");
}

TEST(Undo, ABrowsedCellIsNoStepAndAnotherTestDropsTheHistory) {
  Editing e;
  // Row 1 is put in edit with its own value unchanged, so committing it and moving down records no
  // step.
  BeginCellEdit(e.ctx.test, e.screen, 1, kLiftColumn);
  CommitCellEdit(e.ctx, e.screen, ".250", MoveKey::Down);
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo");
  // The commit lands on row 2, where the Down move left the editor, and ".3" is stored as ".300".
  CommitCellEdit(e.ctx, e.screen, ".3", MoveKey::Stay);
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo Typing");
  // Another test path makes the recorded history belong to a different test, so nothing can be
  // undone and the typed value stays.
  e.ctx.test.testPath = "/camdata/other.qvx";
  EXPECT_EQ(UndoCaption(e.ctx, e.screen), "Undo");
  EXPECT_FALSE(UndoEdit(e.ctx, e.screen));
  EXPECT_EQ(e.P(0, 2).lift, ".300");
}

}  // namespace
}  // namespace lobrix
