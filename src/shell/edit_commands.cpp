/*
 * Carries out the Edit menu and Edit Test Data window commands on the test's readings. Each
 * command asks its questions through ctx.dialogs and then applies its change inside
 * RunRecordedEdit. RunRecordedEdit copies all lobes, runs the edit, and only when the readings
 * differ marks the test and screen changed and records an undo step in screen.editing.history. So
 * a cancelled or no-op edit leaves no history. Undo, redo and their menu captions use that same
 * history, and the lift clipboard in screen.editing is filled by Copy and read by Paste.
 */
#include "shell/edit_commands.h"

#include "shell/calc_menus.h"

#include "base/text.h"
#include "editing/lobe_edits.h"
#include "editing/pasted_lifts.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

namespace lobrix {

namespace {

// The number pattern a transform uses unless Round replaces it.
constexpr const char* kLiftPattern = "####.000##";
// Appended to each lobe question; the \r breaks put each choice on its own line.
constexpr const char* kLobeLines = "\rI  Intake\rE  Exhaust\rB  Both Int and Exh";

// Counts of 1 or less get no "s".
std::string Plural(int count) { return count > 1 ? "s" : ""; }

// Asks until the answer is a number the check takes; nullopt when the user
// gives no answer or cancels.
std::optional<double> AskNumber(Dialogs& dialogs, const std::string& prompt, const std::string& title,
                                const std::string& defaultText, const std::function<bool(double)>& inRange,
                                const std::string& refusal) {
  while (true) {
    auto reply = dialogs.Input(prompt, title, defaultText);
    if (!reply || Trim(*reply).empty()) return std::nullopt;
    // The reply is parsed before it is checked, but the value is used only when the reply starts
    // with a number.
    double value = ParseLeadingNumber(*reply);
    // A reply is taken only when it starts with a number and passes inRange; otherwise the refusal
    // is shown and the same question is asked again with the same default.
    if (StartsWithNumber(*reply) && inRange(value)) return value;
    dialogs.Message(refusal);
  }
}

// Repeats the I/E/B question, with B as the default, until LobeChoiceAnswer accepts the reply; an
// empty or cancelled reply gives nullopt and no message.
std::optional<LobeChoice> AskLobes(Dialogs& dialogs, const std::string& question, const std::string& title) {
  while (true) {
    auto reply = dialogs.Input(question + kLobeLines, title, "B");
    if (!reply || Trim(*reply).empty()) return std::nullopt;
    if (auto choice = LobeChoiceAnswer(*reply)) return choice;
    dialogs.Message("You must enter either the letter I, E or B, or click on 'Cancel'.");
  }
}

// The parameters of one lift transform as the questions settle them.
struct TransformPlan {
  std::string label;   // the undo step's name
  std::string action;  // as the lobe question names it
  // Unit conversions set only factor, Add sets only amount and Round sets only pattern; the other
  // fields keep these defaults.
  double factor = 1;
  double amount = 0;
  std::string pattern = kLiftPattern;
};

// Unit conversions need no question; Multiply, Add and Round each ask one number, and leaving that
// question gives nullopt so nothing is edited.
std::optional<TransformPlan> AskTransform(AppContext& ctx, LiftTransform transform) {
  Dialogs& d = ctx.dialogs;
  TransformPlan p;
  switch (transform) {
    case LiftTransform::InchesToMillimeters:
      p.label = "Convert Lift to Millimeters";
      p.action = "convert from Inches to Millimeters";
      p.factor = kInchToMm;
      return p;
    case LiftTransform::MillimetersToInches:
      p.label = "Convert Lift to Inches";
      p.action = "convert from Millimeters to Inches";
      p.factor = kMmToInch;
      return p;
    case LiftTransform::Multiply: {
      // The factor must lie in 0.01..100, and 1 is offered as the default.
      auto factor = AskNumber(
          d,
          "For example, to double the lift, enter a '2'.  (An upcoming question will ask which lobes from the "
          "current cam file to factor.)\r\rWhat factor do you want to mulptiply Tappet Lift by?",
          "Factor (multiply) by How Much", "1", [](double v) { return v >= 0.01 && v <= 100; },
          "You must enter a factor between .01 to 100.");
      if (!factor) return std::nullopt;
      p.label = "Multiply Lift";
      p.factor = *factor;
      // The action text is spliced into the lobe question that RunLiftTransform asks next.
      p.action = "multiply Tappet Lift by" + MessageNumber(*factor) + " to obtain a new";
      return p;
    }
    case LiftTransform::Add: {
      // A negative amount subtracts; the amount must lie in -5..5, and 0 is offered.
      auto amount = AskNumber(
          d,
          "For example, to subtract .028 from the lift, enter a '-.028'.  (An upcoming question will ask which "
          "lobes from the current cam file to change.)\r\rTo Subtract from the Tappet Lift, enter a Negative (-) "
          "number.\r\rWhat the amount you want to ADD to Tappet Lift?",
          "Add How Much", "0", [](double v) { return v >= -5 && v <= 5; }, "You must enter a value between -5 and 5.");
      if (!amount) return std::nullopt;
      p.label = "Add to Lift";
      p.amount = *amount;
      p.action = "add" + MessageNumber(*amount) + " to Tappet Lift by to obtain a new";
      return p;
    }
    case LiftTransform::Round: {
      // On an electronics test only an explicit Yes goes on; No, Cancel or closing the question
      // stops the transform, and No is the default.
      if (IsElectronicsTest(ctx.test) &&
          d.Question("Are you sure you want to reduce the accuracy of these very accurate measurements, measured "
                     "with encoders?",
                     "Reduce Accuracy?", QuestionButtons::YesNoCancel, Answer::No) != Answer::Yes)
        return std::nullopt;
      // The check accepts exactly the answers RoundPatternFor maps to a pattern, so dereferencing
      // it below always finds a value.
      auto places = AskNumber(
          d,
          "How many decimal places do you want to the right of the decimal point?\r"
          "1  (like 32.3)\r2  (like 32.34)\r3  (like 32.344)\r4  (like 32.3447)\r"
          "5  (like 32.34472)",
          "Choose Number of Decimal Places", "3", [](double v) { return RoundPatternFor(v).has_value(); },
          "You must enter a factor between 1 to 5.");
      if (!places) return std::nullopt;
      p.label = "Round Off Lift";
      p.action = "round off";
      p.pattern = *RoundPatternFor(*places);
      return p;
    }
  }
  // Reached only by a LiftTransform value outside the cases above.
  return std::nullopt;
}

// Shared by recorded edits and by undo and redo, so both flag the test and the main screen as
// changed.
void MarkReadingsChanged(CamTest& test, MainScreenState& screen) {
  test.MarkChanged();
  screen.specsChanged = true;
}

// "Delete Data Anyway ?" when rows about to go hold lift; true to go on.
bool ConfirmRowsLost(AppContext& ctx, int from, int to) {
  int count = CountLiftRows(ctx.test.Current(), from, to);
  // With no lift rows counted in from..to, the deletion goes on without asking.
  if (count == 0) return true;
  // The question defaults to No, so only an explicit Yes deletes lift data.
  return ctx.dialogs.Question("There is tappet lift data greater than .000 in" + MessageNumber(count) + " Row" +
                                  Plural(count) + " which will be lost if you continue deleting from Row" +
                                  MessageNumber(from) + " to Row" + MessageNumber(to) +
                                  ".\r\rDo you want to continue anyway?",
                              "Delete Data Anyway ?", QuestionButtons::YesNo, Answer::No) == Answer::Yes;
}

bool ShiftReadings(AppContext& ctx, MainScreenState& screen, EditButton button) {
  const bool advance = button == EditButton::Advance;
  const std::string verb = advance ? "Advance" : "Retard";
  // Asks until DegreeShiftAnswer accepts a reply; a refused reply is asked again with no message,
  // and an empty or cancelled reply changes nothing.
  while (true) {
    auto reply =
        ctx.dialogs.Input("How many degrees do you want to " + verb + " the current readings (1-30) ?", "", "");
    if (!reply || Trim(*reply).empty()) return false;
    if (auto degrees = DegreeShiftAnswer(*reply)) {
      // Advance negates the degrees, so Advance 5 calls ShiftDegrees with -5 and Retard 5 with +5.
      const double shift = advance ? -*degrees : *degrees;
      return RunRecordedEdit(ctx, screen, verb + " Readings", [&](CamTest& t) { ShiftDegrees(t.Current(), shift); });
    }
  }
}

bool PasteFromClipboard(AppContext& ctx, MainScreenState& screen) {
  const EditingState& e = screen.editing;
  // Needs a filled clipboard with at least two lifts; otherwise nothing is asked.
  if (!e.clipboardFilled || e.liftClipboard.size() < 2) return false;
  // The rows named in the question are one fewer than the clipboard lifts, so 181 lifts ask about
  // 180 rows.
  const double k = static_cast<double>(e.liftClipboard.size() - 1);
  Answer a = ctx.dialogs.Question("This will replace the first " + MessageNumber(k) +
                                      " rows of the current cam's Lobe Lift data with the Lifts on the ClipBoard.  "
                                      "Do you want to continue anyway?",
                                  "Replace " + MessageNumber(k) + " Rows?", QuestionButtons::YesNo, Answer::Yes);
  if (a != Answer::Yes) return false;
  // The step is read before the edit runs, and the lambda reads the clipboard by reference as it
  // stands when the edit runs.
  const double step = DegreeStepOf(ctx.test);
  return RunRecordedEdit(ctx, screen, "Paste Lifts",
                         [&](CamTest& t) { PasteLifts(t.Current(), e.liftClipboard, step); });
}

bool InsertOneRow(AppContext& ctx, MainScreenState& screen, int row) {
  // A user-entered test inserts with its own step kind; any other test uses a fixed step.
  const StepKind step = IsUserEntered(ctx.test) ? StepKind::UserEntered : StepKind::Fixed;
  InsertResult result = InsertResult::Inserted;
  // result is set inside the edit, so it is known even when RunRecordedEdit returns false because
  // nothing changed.
  bool changed =
      RunRecordedEdit(ctx, screen, "Insert Row", [&](CamTest& t) { result = InsertRow(t.Current(), row, step); });
  // A refused insert is explained here; the return value still reports only whether the readings
  // changed.
  if (result == InsertResult::AtLimit)
    ctx.dialogs.Message("Maximum # of rows is limited to" + MessageNumber(kMaxPoints) +
                        ", which you currently have.  Delete some rows at the end before you can insert more rows "
                        "at the beginning.");
  else if (result == InsertResult::TooFewPoints)
    ctx.dialogs.Message(
        "A row can only be inserted before Point 1 when the lobe has at least 2 Degree Wheel readings: the new "
        "row's reading is one step before them.");
  return changed;
}

}  // namespace

bool RunRecordedEdit(AppContext& ctx, MainScreenState& screen, const std::string& label,
                     const std::function<void(CamTest&)>& edit) {
  // A full copy of every lobe, taken before the edit; the undo step stores it.
  std::vector<LobeData> before = ctx.test.lobes;
  edit(ctx.test);
  // An edit that leaves all readings equal records nothing and does not mark the test changed.
  if (SameReadings(before, ctx.test.lobes)) return false;
  MarkReadingsChanged(ctx.test, screen);
  screen.editing.history.Record(label, before, ctx.test);
  return true;
}

void ShowEditPointer(Dialogs& dialogs, EditPointer pointer) {
  const char* title = "";
  // Each pointer names the column heading to click; the rest of the message is the same for all
  // three.
  switch (pointer) {
    case EditPointer::Rows: title = "'Point' title at the top of the Point numbers column"; break;
    case EditPointer::DegreeReadings:
      title = "'Degree Wheel' title at the top of the Degree Wheel readings column";
      break;
    case EditPointer::Lifts: title = "'Tappet Lift' title at the top of the Tappet Lift readings column"; break;
  }
  dialogs.Message(std::string("Click on 'OK' to clear this message.  Then click on the ") + title +
                  " for edit options (in table in lower left corner of screen).");
}

void ShowCenterlinesNotAvailable(Dialogs& dialogs) { dialogs.Message("Option Not Available yet."); }

// Leaving the plan questions or the lobe question cancels with no change. Otherwise every lobe
// LobesOf gives for the choice is transformed inside one edit, so one undo reverts them all.
bool RunLiftTransform(AppContext& ctx, MainScreenState& screen, LiftTransform transform) {
  auto plan = AskTransform(ctx, transform);
  if (!plan) return false;
  auto choice =
      AskLobes(ctx.dialogs, "Which lobe do you want to " + plan->action + " Tappet Lift?", "Which Lobe To Convert?");
  if (!choice) return false;
  return RunRecordedEdit(ctx, screen, plan->label, [&](CamTest& t) {
    for (int lobe : LobesOf(*choice)) TransformLifts(t.Lobe(lobe), plan->factor, plan->amount, plan->pattern);
  });
}

bool RunMirrorImage(AppContext& ctx, MainScreenState& screen) {
  // Only hand-measured tests may be mirrored; other tests get the explanation, and nothing is
  // asked or changed.
  if (!IsHandTest(ctx.test)) {
    ctx.dialogs.Message(
        "This option only available for Lobes which have been 'Measured By Hand'.  Change the 'Type of Cam Data' in "
        "the Test/Cam Setup Options screen to 'Measured By Hand' and try again.");
    return false;
  }
  auto choice =
      AskLobes(ctx.dialogs, "Which lobe do you want to create a Mirror Image of (swap opening and closing ramps)?",
               "Which Lobe To Mirror?");
  if (!choice) return false;
  return RunRecordedEdit(ctx, screen, "Mirror Image", [&](CamTest& t) {
    for (int lobe : LobesOf(*choice)) MirrorLifts(t.Lobe(lobe));
  });
}

// Uses the same check as the calculation menus' lobe edits.
bool MayCopyOrSwapLobes(AppContext& ctx) { return MayEditLobes(ctx.test, ctx.dialogs); }

// ---- Undo -------------------------------------------------------------------

namespace {

bool MoveInHistory(AppContext& ctx, MainScreenState& screen, bool redo) {
  EditHistory& h = screen.editing.history;
  // Undo and Redo apply the stored readings to ctx.test themselves; the result says whether they
  // did.
  UndoResult r = redo ? h.Redo(ctx.test) : h.Undo(ctx.test);
  // Stale means the readings changed outside the history since that step, so nothing moves and the
  // user is told; any other result except Done stops without a message.
  if (r == UndoResult::Stale)
    ctx.dialogs.Message("The readings have been changed in another way since the last edit, so it can not be " +
                        std::string(redo ? "redone" : "undone") + ".");
  if (r != UndoResult::Done) return false;
  MarkReadingsChanged(ctx.test, screen);
  return true;
}

}  // namespace

bool UndoEdit(AppContext& ctx, MainScreenState& screen) { return MoveInHistory(ctx, screen, false); }
bool RedoEdit(AppContext& ctx, MainScreenState& screen) { return MoveInHistory(ctx, screen, true); }

std::string UndoCaption(AppContext& ctx, MainScreenState& screen) {
  EditHistory& h = screen.editing.history;
  // Follow runs before CanUndo so the history is checked against the test as it now is; a recorded
  // Paste gives "Undo Paste Lifts", and an empty history gives "Undo".
  h.Follow(ctx.test);
  return h.CanUndo() ? "Undo " + h.UndoLabel() : "Undo";
}

std::string RedoCaption(AppContext& ctx, MainScreenState& screen) {
  EditHistory& h = screen.editing.history;
  h.Follow(ctx.test);
  return h.CanRedo() ? "Redo " + h.RedoLabel() : "Redo";
}

// ---- Edit Test Data window ---------------------------------------------------

EditView EditViewFor(const AppContext& ctx, const MainScreenState& screen, EditTarget target, int row) {
  // The view depends on the target, the row, whether the data is user-entered and whether the
  // clipboard is filled.
  return BuildEditView({target, row, IsUserEntered(ctx.test), screen.editing.clipboardFilled});
}

bool RunEditButton(AppContext& ctx, MainScreenState& screen, EditTarget target, int row, EditButton button) {
  // The current lobe's point count, the last row that Delete Remaining checks for lift.
  const int n = ctx.test.Current().pointCount;
  switch (button) {
    case EditButton::EraseColumn: {
      // Only the degree column target erases degrees; any other target erases lifts.
      const ReadingColumn column = target == EditTarget::DegreeColumn ? ReadingColumn::Degree : ReadingColumn::Lift;
      return RunRecordedEdit(ctx, screen, "Erase Column", [&](CamTest& t) { EraseColumn(t.Current(), column); });
    }
    case EditButton::Advance:
    case EditButton::Retard: return ShiftReadings(ctx, screen, button);
    case EditButton::CopyToClipboard:
      // Copy changes no readings, so it records no undo and returns false.
      screen.editing.liftClipboard = CopyLifts(ctx.test.Current());
      screen.editing.clipboardFilled = true;
      return false;
    case EditButton::PasteFromClipboard: return PasteFromClipboard(ctx, screen);
    case EditButton::PasteFromProgram: return false;  // the window shows its text box
    case EditButton::DeleteRemaining:
      // Row 1 is refused with a message; for any other row, rows row..n are checked for lift
      // before they are deleted.
      if (row == 1) {
        ctx.dialogs.Message("There is no data to delete before Point (row) 1.");
        return false;
      }
      if (!ConfirmRowsLost(ctx, row, n)) return false;
      return RunRecordedEdit(ctx, screen, "Delete Rows", [&](CamTest& t) { DeleteRemainingRows(t.Current(), row); });
    case EditButton::DeletePrevious:
      // Delete Previous checks rows 1..row for lift before deleting.
      if (!ConfirmRowsLost(ctx, 1, row)) return false;
      return RunRecordedEdit(ctx, screen, "Delete Rows", [&](CamTest& t) { DeletePreviousRows(t.Current(), row); });
    case EditButton::InsertRow: return InsertOneRow(ctx, screen, row);
    case EditButton::DeleteRow:
      // Delete Row checks only the one row.
      if (!ConfirmRowsLost(ctx, row, row)) return false;
      return RunRecordedEdit(ctx, screen, "Delete Row", [&](CamTest& t) { DeleteRow(t.Current(), row); });
  }
  return false;
}

bool UsePastedLifts(AppContext& ctx, MainScreenState& screen, const std::string& text) {
  Dialogs& d = ctx.dialogs;
  // Any status but Ok ends with its one message and no change to the readings.
  PastedLifts p = ParsePastedLifts(text);
  const double count = static_cast<double>(p.values.size());
  switch (p.status) {
    case PastedLifts::Status::Ok: break;
    case PastedLifts::Status::NotANumber:
      d.Message("\"" + p.badText +
                    "\" is not a number.  Paste a column of lift values only, one number on each line (a heading "
                    "above them is dropped when a blank line follows it).",
                "Not A Lift Value");
      return false;
    case PastedLifts::Status::NotALift:
      d.Message("\"" + p.badText + "\" is no lift a cam can have (none lies beyond" + MessageNumber(kLiftLimitInches) +
                    " in or" + MessageNumber(kLiftLimitMm) + " mm).  Paste a column of lift values only.",
                "Not A Lift Value");
      return false;
    case PastedLifts::Status::NoValues: d.Message("No lift values have been found in the text."); return false;
    case PastedLifts::Status::TooMany:
      d.Message("A lobe holds at most" + MessageNumber(kMaxPoints) + " points, and" + MessageNumber(count) +
                " lift values have been found.  Paste no more than" + MessageNumber(kMaxPoints) + " lifts.");
      return false;
  }
  // True when the user does not answer Yes; each question defaults to Yes.
  auto no = [&](const std::string& question, const std::string& title) {
    return d.Question(question, title, QuestionButtons::YesNo, Answer::Yes) != Answer::Yes;
  };
  // The confirmations come in order: a largest lift below 0.05, then 10 values or fewer, then the
  // range of the values; a No at any one of them stops with the lifts unchanged.
  if (p.largest < 0.05 && no("Maximum lift found of " + MessageNumber(p.largest) +
                                 " is quite low.  Are you sure you want to use this data for lift?",
                             "Max Lift is VERY Low"))
    return false;
  if (p.values.size() <= 10 && no("Only" + MessageNumber(count) +
                                      " lift values have been found.  Are you sure you want to use this data for lift?",
                                  "Very Few Lifts Found"))
    return false;
  if (no("Are you sure you want to use these" + MessageNumber(count) + " lifts, which range from" +
             MessageNumber(p.smallest) + " to " + MessageNumber(p.largest) +
             "\r\rThe current lift for this lobe will be erased and replaced with these lift values.",
         "Are You Sure You Want To Use These Lifts?"))
    return false;
  // The step is read from the test before the edit, as in a clipboard paste.
  const double step = DegreeStepOf(ctx.test);
  // Returns true once confirmed, even when the replacement leaves the readings equal and no undo
  // step is recorded.
  RunRecordedEdit(ctx, screen, "Paste Lifts", [&](CamTest& t) { ReplaceLifts(t.Current(), p.values, step); });
  return true;
}

}  // namespace lobrix
