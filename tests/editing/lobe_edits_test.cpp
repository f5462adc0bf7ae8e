/*
 * Checks the editing operations on cam lobes, their parsers, the edit view and the undo history,
 * using lobes whose readings are kept as text. MakeLobe builds a lobe from matching degree and
 * lift lists. Numbered builds an evenly spaced lobe, and Column reads one column back, so most
 * checks compare a whole column at once. Each test starts from a fresh lobe. Only the EditHistory
 * tests share state across calls: a CamTest and the history that records edits made to it.
 */
#include "editing/lobe_edits.h"

#include <gtest/gtest.h>

#include "editing/edit_answers.h"
#include "editing/edit_history.h"
#include "editing/pasted_lifts.h"

namespace lobrix {
namespace {

// Points are 1-based, so point i takes element i-1 of each list; `lifts` must be at least as long
// as `degrees`, or indexing runs past its end.
LobeData MakeLobe(std::vector<std::string> degrees, std::vector<std::string> lifts) {
  LobeData lobe;
  lobe.name = "Intake #1";
  // The count is set before any Point(i) is written, because points are addressed only within
  // 1..pointCount.
  lobe.SetPointCount(static_cast<int>(degrees.size()));
  for (int i = 1; i <= lobe.pointCount; ++i) {
    lobe.Point(i).degree = degrees[static_cast<size_t>(i - 1)];
    lobe.Point(i).lift = lifts[static_cast<size_t>(i - 1)];
  }
  return lobe;
}

// Walks points 1..pointCount, so the result has exactly pointCount entries, blanks included.
std::vector<std::string> Column(const LobeData& lobe, ReadingColumn column) {
  std::vector<std::string> out;
  for (int i = 1; i <= lobe.pointCount; ++i)
    out.push_back(column == ReadingColumn::Lift ? lobe.Point(i).lift : lobe.Point(i).degree);
  return out;
}

// A lobe of `n` points, 4 degrees apart from 100, lift i/100 in point i.
LobeData Numbered(int n) {
  std::vector<std::string> d, l;
  for (int i = 1; i <= n; ++i) {
    // Numbered(3) gives degrees "100", "104", "108" and lifts ".11", ".12", ".13".
    d.push_back(std::to_string(96 + 4 * i));
    l.push_back("." + std::to_string(10 + i));
  }
  return MakeLobe(d, l);
}

// A negative shift advances (330 - 10 = 320.0) and a positive one retards (330 + 10 = 340.0);
// results come back with one decimal, a blank degree stays blank and lifts are untouched.
TEST(ShiftDegrees, AdvanceAndRetardKeepBlankReadingsBlank) {
  struct Case {
    const char* label;
    double shift;
    std::vector<std::string> expected;
  } cases[] = {
      {"advance 10", -10, {"320.0", "330.0", ""}},
      {"retard 10", 10, {"340.0", "350.0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LobeData lobe = MakeLobe({"330.0", "340.0", ""}, {".1", ".2", ""});
    ShiftDegrees(lobe, c.shift);
    EXPECT_EQ(Column(lobe, ReadingColumn::Degree), c.expected);
    EXPECT_EQ(Column(lobe, ReadingColumn::Lift), (std::vector<std::string>{".1", ".2", ""}));
  }
}

// Erasing blanks the cells but removes no rows, so pointCount stays 3 and the degree column is
// unchanged.
TEST(EraseColumn, ClearsOnlyThatColumnAndKeepsTheCount) {
  LobeData lobe = Numbered(3);
  EraseColumn(lobe, ReadingColumn::Lift);
  EXPECT_EQ(lobe.pointCount, 3);
  EXPECT_EQ(Column(lobe, ReadingColumn::Lift), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Column(lobe, ReadingColumn::Degree), (std::vector<std::string>{"100", "104", "108"}));
}

// Deleting the rows before row 3 of 10 removes points 1-3, leaving 10 - 3 = 7; old point 4 (112,
// .14) becomes point 1 and old point 10 (136, .20) becomes point 7.
TEST(Rows, DeletePreviousFromRow3Of10LeavesSevenWithOldPoint4First) {
  LobeData lobe = Numbered(10);
  DeletePreviousRows(lobe, 3);
  EXPECT_EQ(lobe.pointCount, 7);
  EXPECT_EQ(lobe.Point(1), (LobePoint{"112", ".14"}));
  EXPECT_EQ(lobe.Point(7), (LobePoint{"136", ".20"}));
  // A row gained later starts blank, not with the old point 8.
  lobe.SetPointCount(8);
  EXPECT_EQ(lobe.Point(8), LobePoint{});
}

TEST(Rows, DeleteRemainingAndDeleteOneRow) {
  LobeData lobe = Numbered(5);
  // Deleting row 2 drops "104"; deleting the rows from row 3 on then leaves only the first two.
  DeleteRow(lobe, 2);
  EXPECT_EQ(Column(lobe, ReadingColumn::Degree), (std::vector<std::string>{"100", "108", "112", "116"}));
  DeleteRemainingRows(lobe, 3);
  EXPECT_EQ(Column(lobe, ReadingColumn::Degree), (std::vector<std::string>{"100", "108"}));
  // Rows 3..10 inclusive all carry a lift, so the count is 8.
  EXPECT_EQ(CountLiftRows(Numbered(10), 3, 10), 8);
  // Only ".001" counts here, so a lift of "0" and a blank lift are both treated as rows with no
  // lift.
  EXPECT_EQ(CountLiftRows(MakeLobe({"1", "2", "3"}, {"0", "", ".001"}), 1, 3), 1);
}

TEST(Rows, InsertAtPointOneTakesTheReadingOneStepBefore) {
  LobeData lobe = MakeLobe({"100", "104", "108"}, {".1", ".2", ".3"});
  // With a fixed step the new first row sits one step (104 - 100 = 4) before point 1, giving
  // "96.0", with a blank lift; the old rows move down by one.
  EXPECT_EQ(InsertRow(lobe, 1, StepKind::Fixed), InsertResult::Inserted);
  EXPECT_EQ(Column(lobe, ReadingColumn::Degree), (std::vector<std::string>{"96.0", "100", "104", "108"}));
  EXPECT_EQ(Column(lobe, ReadingColumn::Lift), (std::vector<std::string>{"", ".1", ".2", ".3"}));
}

TEST(Rows, InsertIsRefusedAtTheLimitAndWithoutTwoReadings) {
  LobeData full = Numbered(kMaxPoints);
  // At kMaxPoints both step kinds are refused, and the lobe is left as it was.
  EXPECT_EQ(InsertRow(full, 1, StepKind::Fixed), InsertResult::AtLimit);
  EXPECT_EQ(InsertRow(full, 5, StepKind::UserEntered), InsertResult::AtLimit);
  EXPECT_EQ(full.pointCount, kMaxPoints);
  EXPECT_EQ(full.Point(1).degree, "100");

  LobeData one = Numbered(1);
  // A fixed step needs two readings to measure, so a one-point lobe refuses it and keeps its
  // count.
  EXPECT_EQ(InsertRow(one, 1, StepKind::Fixed), InsertResult::TooFewPoints);
  EXPECT_EQ(one.pointCount, 1);
  // A reading the user types needs no step: the row goes where it was asked.
  EXPECT_EQ(InsertRow(one, 1, StepKind::UserEntered), InsertResult::Inserted);
  // The new row is blank and the old point 1 moves to point 2.
  EXPECT_EQ(one.Point(1), LobePoint{});
  EXPECT_EQ(one.Point(2).degree, "100");
}

// Each case gives a lift factor and an amount to add, plus a format pattern; a blank lift stays
// blank, and "0" is still formatted, as ".000".
TEST(LiftTransform, FormatsAndLeavesBlankLiftsBlank) {
  struct Case {
    const char* label;
    double factor, amount;
    const char* pattern;
    std::vector<std::string> lifts, expected;
  } cases[] = {
      {"multiply .250 by 2", 2, 0, "####.000##", {".250", "", "0"}, {".500", "", ".000"}},
      {"to millimetres", 25.4, 0, "####.000##", {".1", "1"}, {"2.540", "25.400"}},
      {"subtract .028", 1, -0.028, "####.000##", {".5", ".028"}, {".472", ".000"}},
      {"round to 2 places", 1, 0, "####.00", {".12345", "1.005"}, {".12", "1.01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every row gets the degree "1" so that only the lift column varies between cases.
    std::vector<std::string> degrees(c.lifts.size(), "1");
    LobeData lobe = MakeLobe(degrees, c.lifts);
    TransformLifts(lobe, c.factor, c.amount, c.pattern);
    EXPECT_EQ(Column(lobe, ReadingColumn::Lift), c.expected);
  }
}

TEST(Mirror, ReversesLiftsAndKeepsReadings) {
  LobeData lobe = MakeLobe({"10", "20", "30"}, {"0", ".1", ".3"});
  // Mirroring reverses only the lift column end to end, so the last lift becomes the first while
  // degrees keep their order.
  MirrorLifts(lobe);
  EXPECT_EQ(Column(lobe, ReadingColumn::Lift), (std::vector<std::string>{".3", ".1", "0"}));
  EXPECT_EQ(Column(lobe, ReadingColumn::Degree), (std::vector<std::string>{"10", "20", "30"}));
}

TEST(Clipboard, CopyThenPasteReplacesTheFirstRowsAndGrowsAShortLobe) {
  // The copied list starts with an empty entry ahead of the lifts, so clip[1..3] line up with
  // points 1..3.
  const std::vector<std::string> clip = CopyLifts(MakeLobe({"1", "2", "3"}, {".1", ".2", ".3"}));
  EXPECT_EQ(clip, (std::vector<std::string>{"", ".1", ".2", ".3"}));

  LobeData longer = Numbered(5);
  // Pasting three lifts over five points replaces points 1-3 and keeps points 4-5 (.14, .15).
  PasteLifts(longer, clip, 4);
  EXPECT_EQ(Column(longer, ReadingColumn::Lift), (std::vector<std::string>{".1", ".2", ".3", ".14", ".15"}));

  // Nothing pasted is lost past the last point: the lobe grows by the step.
  LobeData shorter = Numbered(2);
  PasteLifts(shorter, clip, 4);
  // A two-point lobe grows to three; the new degree is the last reading plus the step passed in
  // (104 + 4 = 108.0).
  EXPECT_EQ(Column(shorter, ReadingColumn::Degree), (std::vector<std::string>{"100", "104", "108.0"}));
  EXPECT_EQ(Column(shorter, ReadingColumn::Lift), (std::vector<std::string>{".1", ".2", ".3"}));
}

TEST(CopyAndSwap, CopyShiftsReadingsByTwiceTheShiftAndTakesTheCount) {
  LobeData intake = MakeLobe({"100", "104.4"}, {".1", ".2"});
  LobeData exhaust = Numbered(4);
  exhaust.name = "Exhaust #1";
  // The shift is added to each degree: 100 - 220 = -120 and 104.4 - 220 = -115.6, shown rounded to
  // "-116".
  CopyLobe(intake, exhaust, -2 * 110);  // intake to exhaust, s = 110
  EXPECT_EQ(exhaust.name, "Exhaust #1");
  // The target keeps its own name but takes the source's point count, and a row regained
  // afterwards comes back blank.
  EXPECT_EQ(exhaust.pointCount, 2);
  EXPECT_EQ(Column(exhaust, ReadingColumn::Degree), (std::vector<std::string>{"-120", "-116"}));
  EXPECT_EQ(Column(exhaust, ReadingColumn::Lift), (std::vector<std::string>{".1", ".2"}));
  exhaust.SetPointCount(3);
  EXPECT_EQ(exhaust.Point(3), LobePoint{});
}

TEST(CopyAndSwap, SwapExchangesPointsAndCounts) {
  LobeData intake = MakeLobe({"300", "304"}, {".1", ".2"});
  LobeData exhaust = MakeLobe({"80", "84", "88"}, {".3", ".4", ".5"});
  // Intake readings move to exhaust shifted by -20 (300 to 280); exhaust readings move to intake
  // shifted the other way (80 to 100); the two lobes also trade point counts.
  SwapLobes(intake, exhaust, -20);
  EXPECT_EQ(Column(exhaust, ReadingColumn::Degree), (std::vector<std::string>{"280", "284"}));
  EXPECT_EQ(Column(exhaust, ReadingColumn::Lift), (std::vector<std::string>{".1", ".2"}));
  EXPECT_EQ(Column(intake, ReadingColumn::Degree), (std::vector<std::string>{"100", "104", "108"}));
  EXPECT_EQ(Column(intake, ReadingColumn::Lift), (std::vector<std::string>{".3", ".4", ".5"}));
}

// Lines may end in CRLF, LF or CR, and the last value needs no line end; blank lines are skipped,
// surrounding blanks are trimmed, and a leading title line is dropped.
TEST(PastedLifts, SplitsAtAnyLineEndAndDropsAHeading) {
  struct Case {
    const char* label;
    const char* text;
    std::vector<std::string> values;
  } cases[] = {
      {"title line and blank line", "Intake lift\r\n\r\n.001\r\n.010\r\n.100\r\n", {".001", ".010", ".100"}},
      {"LF line ends", ".001\n.010\n.100\n", {".001", ".010", ".100"}},
      {"CR line ends", ".001\r.010\r.100\r", {".001", ".010", ".100"}},
      {"last value without a line end", ".001\r\n.010\r\n.100", {".001", ".010", ".100"}},
      {"blank lines inside the data are skipped", "1\n2\n3\n4\n5\n\n6\n", {"1", "2", "3", "4", "5", "6"}},
      {"blanks around values", "  .25\t\n-.003 \n", {".25", "-.003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PastedLifts p = ParsePastedLifts(c.text);
    EXPECT_EQ(p.status, PastedLifts::Status::Ok);
    EXPECT_EQ(p.values, c.values);
  }
  // smallest and largest are taken over all parsed values, whatever their order in the text.
  PastedLifts range = ParsePastedLifts(".3\n.05\n.4\n");
  EXPECT_DOUBLE_EQ(range.smallest, .05);
  EXPECT_DOUBLE_EQ(range.largest, .4);
}

TEST(PastedLifts, RefusesWordsEmptyTextAndMoreThanALobeHolds) {
  // Parsing stops at the first text that is not a number, and badText holds that text as written.
  PastedLifts word = ParsePastedLifts(".1\n.2\nn/a\n.3\n");
  EXPECT_EQ(word.status, PastedLifts::Status::NotANumber);
  EXPECT_EQ(word.badText, "n/a");
  EXPECT_EQ(ParsePastedLifts(".1\n.2abc\n").status, PastedLifts::Status::NotANumber);
  // Numbers no cam can lift are refused too, never shown as a range.
  for (const char* absurd : {"1e300", "-1e400", "255"}) {
    SCOPED_TRACE(absurd);
    PastedLifts p = ParsePastedLifts(std::string(".1\n") + absurd + "\n.3\n");
    EXPECT_EQ(p.status, PastedLifts::Status::NotALift);
    EXPECT_EQ(p.badText, absurd);
  }
  EXPECT_EQ(ParsePastedLifts(".1\n254\n").status, PastedLifts::Status::Ok);
  EXPECT_EQ(ParsePastedLifts("\r\n  \r\n").status, PastedLifts::Status::NoValues);
  std::string many;
  // The loop runs kMaxPoints + 1 times, one line more than a lobe holds.
  for (int i = 0; i <= kMaxPoints; ++i) many += ".1\n";
  EXPECT_EQ(ParsePastedLifts(many).status, PastedLifts::Status::TooMany);
  // Removing the first three characters (".1\n") leaves exactly kMaxPoints values, which is
  // accepted.
  many.erase(0, 3);
  EXPECT_EQ(ParsePastedLifts(many).status, PastedLifts::Status::Ok);
}

TEST(Answers, DegreesLobeLettersAndDecimalPlaces) {
  // A shift is cut to a whole number ("30.9" gives 30); in these cases 10 and 30 pass while 0, 31
  // and words are refused.
  EXPECT_EQ(DegreeShiftAnswer("10"), 10);
  EXPECT_EQ(DegreeShiftAnswer("30.9"), 30);
  EXPECT_EQ(DegreeShiftAnswer("31"), std::nullopt);
  EXPECT_EQ(DegreeShiftAnswer("0"), std::nullopt);
  EXPECT_EQ(DegreeShiftAnswer("ten"), std::nullopt);
  // A lower-case "e" and " Both" with a leading blank are accepted; an unknown letter is not.
  EXPECT_EQ(LobeChoiceAnswer("e"), LobeChoice::Exhaust);
  EXPECT_EQ(LobeChoiceAnswer(" Both"), LobeChoice::Both);
  EXPECT_EQ(LobeChoiceAnswer("x"), std::nullopt);
  // The pattern has as many zeros after the point as places asked for; 4.6 gives five zeros, while
  // 0.5 and 6 are refused.
  EXPECT_EQ(RoundPatternFor(1), "####.0");
  EXPECT_EQ(RoundPatternFor(3), "####.000");
  EXPECT_EQ(RoundPatternFor(4.6), "####.00000");
  EXPECT_EQ(RoundPatternFor(0.5), std::nullopt);
  EXPECT_EQ(RoundPatternFor(6), std::nullopt);
}

TEST(EditView, ButtonsAndHelpFollowWhatWasClicked) {
  // The four fields are the clicked target, the point number and two flags; in these cases the
  // last flag decides whether pasting is offered.
  EditView lift = BuildEditView({EditTarget::LiftColumn, 0, false, false});
  ASSERT_EQ(lift.buttons.size(), 4u);
  EXPECT_EQ(lift.buttons[2].caption, "Paste from Clipboard");
  // Paste is shown but disabled until the last flag is true, and its help sentence is appended
  // only then.
  EXPECT_FALSE(lift.buttons[2].enabled);
  EXPECT_EQ(lift.help,
            "'Copy to Clipboard' lets you copy these lifts to some other lobe (int or exh) to this or any other cam "
            "file.");
  EditView afterCopy = BuildEditView({EditTarget::LiftColumn, 0, false, true});
  EXPECT_TRUE(afterCopy.buttons[2].enabled);
  EXPECT_NE(afterCopy.help.find(".  'Paste from Clipboard' will copy"), std::string::npos);

  // At point 4 with the third flag false only two buttons appear; point 1, or the third flag true,
  // brings the row buttons, including "Insert 1 Row".
  EXPECT_EQ(BuildEditView({EditTarget::Point, 4, false, false}).buttons.size(), 2u);
  EditView first = BuildEditView({EditTarget::Point, 1, false, false});
  ASSERT_EQ(first.buttons.size(), 4u);
  EXPECT_EQ(first.buttons[2].caption, "Insert 1 Row");
  EXPECT_TRUE(first.help.ends_with("below this row.  You can NOT delete individual rows."));
  EditView user = BuildEditView({EditTarget::Point, 4, true, false});
  EXPECT_EQ(user.buttons.size(), 4u);
  EXPECT_TRUE(user.help.ends_with("below this row."));
}

// Record takes a label, the lobes before the edit and the test after it; Undo restores the
// before-state, and Redo restores the after-state.
TEST(EditHistory, UndoRedoAndAStaleStep) {
  CamTest test;
  test.SetLobeCount(2);
  test.Lobe(0) = Numbered(3);
  EditHistory h;
  std::vector<LobeData> before = test.lobes;
  TransformLifts(test.Lobe(0), 2, 0, "####.000##");
  h.Record("Multiply Lift", before, test);
  const std::vector<LobeData> after = test.lobes;
  EXPECT_EQ(h.UndoLabel(), "Multiply Lift");

  EXPECT_EQ(h.Undo(test), UndoResult::Done);
  EXPECT_TRUE(SameReadings(test.lobes, before));
  // Only one step was recorded, so a second Undo finds nothing.
  EXPECT_EQ(h.Undo(test), UndoResult::Nothing);
  EXPECT_EQ(h.Redo(test), UndoResult::Done);
  EXPECT_TRUE(SameReadings(test.lobes, after));

  // Readings changed behind the history's back: undoing would throw that
  // change away, so the history goes instead.
  test.Lobe(0).Point(1).lift = ".9";
  // The history sees that the lobes no longer match its recorded after-state, so it refuses the
  // undo, leaves the edit in place and discards itself.
  EXPECT_EQ(h.Undo(test), UndoResult::Stale);
  EXPECT_EQ(test.Lobe(0).Point(1).lift, ".9");
  EXPECT_FALSE(h.CanUndo());
}

TEST(EditHistory, BelongsToOneTest) {
  CamTest test;
  test.testPath = "/camdata/a.qvx";
  test.Lobe(0) = Numbered(2);
  EditHistory h;
  std::vector<LobeData> before = test.lobes;
  MirrorLifts(test.Lobe(0));
  h.Record("Mirror Image", before, test);
  // before now equals the current lobes, so this Record sees no change and adds no step.
  before = test.lobes;
  h.Record("Nothing changed", before, test);
  EXPECT_EQ(h.UndoLabel(), "Mirror Image");
  test.testPath = "/camdata/b.qvx";
  // After the test path changes, Follow drops the history belonging to the old test.
  h.Follow(test);
  EXPECT_FALSE(h.CanUndo());
}

}  // namespace
}  // namespace lobrix
