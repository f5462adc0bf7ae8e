/*
 * Drives the main screen's readings grid: the text of each cell, what a click does, and how a
 * typed value becomes a lobe point. A click goes through ClickGrid, which picks an action; editing
 * starts with BeginCellEdit, which saves the cell's shown text in the screen's EditCell.
 * CommitCellEdit checks the box text, parses it and range-checks it, turns degree readings into
 * numbers by the wheel type, grows the lobe when a row past the end is filled, and moves the edit
 * on by the key pressed. Every stored or extended commit becomes one undo step.
 */
#include "shell/grid_editing.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "forms/range_warning.h"
#include "model/test_facts.h"
#include "model/wheel_reading.h"

namespace lobrix {

namespace {

bool HasDegreeReadings(const LobeData& lobe) {
  // Points are numbered from 1. A single non-blank degree text anywhere in the lobe is enough.
  for (int i = 1; i <= lobe.pointCount; ++i)
    if (!Trim(lobe.Point(i).degree).empty()) return true;
  return false;
}

// Grows the lobe to `count` points. The slots it takes in are cleared: they
// may hold readings of rows deleted earlier or the analysis' working copy,
// and a new row starts blank.
void GrowLobe(LobeData& lobe, int count) {
  // Slots taken in past the old count are reset to an empty LobePoint, so shrinking and then
  // growing never brings back old readings.
  int old = lobe.pointCount;
  lobe.SetPointCount(count);
  for (int i = old + 1; i <= lobe.pointCount; ++i) lobe.Point(i) = LobePoint{};
}

}  // namespace

LengthUnit LengthUnitOf(const Preferences& prefs) {
  return prefs.metric ? LengthUnit::Millimetres : LengthUnit::Inches;
}

ColumnLimits GridColumnLimits(int column, LengthUnit unit) {
  // Degrees go from 0 to 360. Lift goes from 0 to 60 in millimetres or 0 to 3 in inches.
  if (column == kDegreeColumn) return {"Degree Wheel", 0, 360};
  return {"Tappet Lift", 0, unit == LengthUnit::Millimetres ? 60.0 : 3.0};
}

// Row 0 is the header, so the grid shows four blank rows below the last point.
int GridRowCount(const LobeData& lobe) { return lobe.pointCount + 5; }

std::string WheelReadingText(const CamTest& test, const std::string& degreeText) {
  return FormatWheelReading(static_cast<int>(WheelTypeOf(test)), degreeText);
}

std::string GridCellText(const CamTest& test, int row, int column) {
  const LobeData& lobe = test.Current();
  // The header row, and rows past the last point, show empty text.
  if (row < 1 || row > lobe.pointCount) return {};
  switch (column) {
    case kPointColumn: return FormatPattern(row, "###0");
    case kDegreeColumn: return WheelReadingText(test, lobe.Point(row).degree);
    case kLiftColumn: return lobe.Point(row).lift;
  }
  return {};
}

// ---- Rows ---------------------------------------------------------------

int AddDegreeRows(CamTest& test, int count) {
  LobeData& lobe = test.Current();
  double step = DegreeStepOf(test);
  int added = 0;
  // Adding stops at kMaxPoints, so the count returned can be less than asked.
  while (added < count && lobe.pointCount < kMaxPoints) {
    // Each new row continues from the last point's degree, or from 0 when the lobe is empty. With
    // a step of 2 and a last reading of 10.0, the next row reads 12.0.
    double previous = lobe.pointCount > 0 ? ParseLeadingNumber(lobe.Point(lobe.pointCount).degree) : 0;
    GrowLobe(lobe, lobe.pointCount + 1);
    lobe.Point(lobe.pointCount).degree = FormatPattern(previous + step, "####0.0");
    ++added;
  }
  // The test is marked changed only when at least one row went in.
  if (added > 0) test.MarkChanged();
  return added;
}

int AskAndAddRows(AppContext& ctx) {
  Answer a = ctx.dialogs.Question(
      "Do you want to add more valve lift points (more Degree Wheel rows) ?\r\r"
      "To delete some rows, click on the 'Point' number in the 'Point' column (left, gray column) on the first row "
      "you want to delete.  To insert a blank row at the beginning, click on Point 1 in the Point Column.",
      "", QuestionButtons::YesNo, Answer::Yes);
  if (a != Answer::Yes) return 0;
  int count = 0;
  while (true) {
    auto reply = ctx.dialogs.Input("How many extra rows do you want to add (1 - 30) ?", "", "");
    // Cancel or an empty reply adds nothing. A reply that does not start with a number is asked
    // again.
    if (!reply || Trim(*reply).empty()) return 0;
    if (!StartsWithNumber(*reply)) continue;
    double n = ParseLeadingNumber(*reply);
    // Only whole numbers from 1 to 30 are taken; 2.5 or 31 asks again.
    if (n >= 1 && n <= 30 && n == std::floor(n)) {
      count = NarrowToInt(FloorInt(n));
      break;
    }
  }
  // The room is measured before adding, so the message can say how many rows fitted.
  int room = kMaxPoints - ctx.test.Current().pointCount;
  int added = AddDegreeRows(ctx.test, count);
  if (added < count)
    ctx.dialogs.Message("A lobe holds at most" + MessageNumber(kMaxPoints) + " points.  Only" +
                        MessageNumber(std::max(room, 0)) + " rows could be added.");
  return added;
}

// ---- Clicks -------------------------------------------------------------

GridClickResult ClickGrid(AppContext& ctx, MainScreenState& screen, int row, int column) {
  CamTest& test = ctx.test;
  GridClickResult r;
  r.row = row;
  r.column = column;
  if (!IsHandTest(test)) {
    // On a test not measured by hand, the explanation is shown at most four times per screen
    // state. After that the click does nothing.
    if (screen.gridMessageCount < 4) {
      ++screen.gridMessageCount;
      ctx.dialogs.Message(
          "To edit any Degree Wheel or Cam Lift numbers you must go into the 'Test Setup & Cam Specs' menu and "
          "change the 'Type of Cam Data' to 'Measured by Hand'.");
      r.action = GridClick::Message;
    }
    return r;
  }
  LobeData& lobe = test.Current();
  if (row <= 0) {
    r.action = GridClick::EditColumn;
    // A header click opens the column editor. A click on the point column's header opens the lift
    // column.
    r.column = column == kDegreeColumn ? kDegreeColumn : kLiftColumn;
    return r;
  }
  if (column == kPointColumn) {
    // A point-column click selects the row only for an existing point.
    if (row <= lobe.pointCount) r.action = GridClick::EditRow;
    return r;
  }
  bool userEntered = IsUserEntered(test);
  auto mustGenerate = [&] {
    ctx.dialogs.Message("You must first Generate Degree Wheel readings before entering Lift data.");
    r.action = GridClick::GenerateReadings;
    return r;
  };
  if (column == kLiftColumn || userEntered) {
    if (row > lobe.pointCount) {
      // The row becomes a point when a reading is committed in it; a click
      // alone (and Escape after it) leaves the lobe as it was.
      if (userEntered && row <= kMaxPoints) r.action = GridClick::BeginEdit;
      return r;
    }
    // An existing lift cell can be edited only once some degree reading exists, unless the
    // readings are user entered.
    if (HasDegreeReadings(lobe) || column == kDegreeColumn || userEntered) {
      r.action = GridClick::BeginEdit;
      return r;
    }
    return mustGenerate();
  }
  // Degree cell with a fixed step.
  if (row <= lobe.pointCount) return r;
  if (!HasDegreeReadings(lobe)) return mustGenerate();
  // A click below the last row offers to add rows, and only when readings already exist.
  r.rowsAdded = AskAndAddRows(ctx);
  r.action = r.rowsAdded > 0 ? GridClick::RowsAdded : GridClick::None;
  if (r.rowsAdded > 0) screen.specsChanged = true;
  return r;
}

// ---- Commit -------------------------------------------------------------

std::string BeginCellEdit(const CamTest& test, MainScreenState& screen, int row, int column, int topRow,
                          int leftColumn) {
  EditCell& e = screen.editCell;
  e.active = true;
  e.row = row;
  e.column = column;
  e.topRow = topRow;
  e.leftColumn = leftColumn;
  // The saved text is the cell as shown. CommitCell compares the box against it to tell an
  // untouched cell from a typed one.
  e.oldText = GridCellText(test, row, column);
  return e.oldText;
}

std::optional<double> UserEnteredDegree(const std::string& text, WheelType wheelType) {
  std::string t = ToUpperAscii(Trim(text));
  double n = ParseLeadingNumber(t);
  switch (wheelType) {
    // A 360-degree wheel takes the number as typed.
    case WheelType::Degrees360: return n;
    case WheelType::Quadrants:
      if (!StartsWithNumber(t)) {
        // A word with no number counts only as TDC (0) or BDC (180).
        if (StartsWith(t, "TDC")) return 0.0;
        if (StartsWith(t, "BDC")) return 180.0;
        return std::nullopt;
      }
      // The side is read from the marker. 20 BBDC gives 160, 20 ABDC gives 200, and 20 BTDC gives
      // 340.
      if (t.find("ATDC") != std::string::npos) return n;
      if (t.find("BBDC") != std::string::npos) return 180 - n;
      if (t.find("ABDC") != std::string::npos) return 180 + n;
      if (t.find("BTDC") != std::string::npos) return 360 - n;
      // A bare number says neither side of a dead center; only 0 is plain.
      if (n == 0) return 0.0;
      return std::nullopt;
    case WheelType::BothWays: break;
  }
  // Wheels marked 0 to 180 both ways: 0 is TDC.
  if (n >= 180) return 360 - n;
  return n;
}

std::string MarkedWheelWarning(const std::string& typed) {
  return "Degree Wheel = " + typed +
         ".  Type the reading as it is marked on the wheel, for example 20 BTDC, 20 ATDC, 20 BBDC, 20 ABDC, TDC "
         "or BDC .";
}

namespace {

// The first lobe's "User Entered" readings run on past 360 so the lobe
// reads as one rising series.
double UnwrapFirstLobe(const LobeData& lobe, int row, double degree) {
  // On the first row, a reading of 150 or less is taken past 360: 100 becomes 460.
  if (row == 1) return degree > 150 ? degree : degree + 360;
  double previous = ParseLeadingNumber(lobe.Point(row - 1).degree);
  // A reading drops back to a low number after passing 360, so 360 is added to keep the series
  // rising: a previous 350 and a reading of 10 give 370.
  return degree > 150 && previous < 360 ? degree : degree + 360;
}

// The cell the edit moves to after a commit.
void MoveOn(const CamTest& test, const EditCell& e, MoveKey key, CommitResult& r) {
  // Computed after any growth, so the edit can move one row past the last point, but never past
  // kMaxPoints.
  const int lastRow = std::min(test.Current().pointCount + 1, kMaxPoints);
  r.nextRow = e.row;
  r.nextColumn = e.column;
  switch (key) {
    case MoveKey::Up: r.nextRow = std::max(e.row - 1, 1); break;
    case MoveKey::Down: r.nextRow = std::min(e.row + 1, lastRow); break;
    case MoveKey::Next:
      // With a fixed step, Next goes down the same column. With user-entered readings it goes from
      // degree to lift on the same row, then to the next row's degree.
      if (!IsUserEntered(test)) {
        r.nextRow = std::min(e.row + 1, lastRow);
      } else if (e.column == kDegreeColumn) {
        r.nextColumn = kLiftColumn;
      } else {
        r.nextColumn = kDegreeColumn;
        r.nextRow = std::min(e.row + 1, lastRow);
      }
      break;
    case MoveKey::Stay: break;
  }
}

CommitResult CommitCell(AppContext& ctx, MainScreenState& screen, const std::string& boxText, MoveKey moveKey) {
  CommitResult r;
  EditCell& e = screen.editCell;
  if (!e.active) return r;
  CamTest& test = ctx.test;
  LobeData& lobe = test.Current();
  const int row = e.row;
  const int column = e.column;
  const bool userEntered = IsUserEntered(test);
  screen.moveKey = moveKey;
  r.boxText = boxText;

  auto refuse = [&](const std::string& warning) {
    ctx.dialogs.Message(warning, "Warning");
    r.refused = true;
    // A refusal puts the old text back in the box and keeps the edit on the same cell, still
    // active.
    r.boxText = e.oldText;
    r.nextRow = row;
    r.nextColumn = column;
    return r;
  };

  auto store = [&](const std::string& text) {
    LobePoint& p = lobe.Point(row);
    (column == kLiftColumn ? p.lift : p.degree) = text;
    test.MarkChanged();
    screen.specsChanged = true;
    r.stored = true;
    r.redrawGraph = true;
  };

  if (row > kMaxPoints) return refuse("A lobe holds at most" + MessageNumber(kMaxPoints) + " points.");

  std::string text = Trim(boxText);
  // The box is compared untrimmed, so whitespace the user added counts as typing.
  if (boxText == e.oldText) {
    // Not typed in: moving through the cells changes nothing.
  } else if (text.empty()) {
    // Clearing only empties an existing point that had text. The row itself stays, and clearing a
    // row past the end does nothing.
    if (!e.oldText.empty() && row <= lobe.pointCount) store("");
  } else {
    // The leading number is range-checked for every column. For "20 BTDC" the 20 is checked before
    // the wheel conversion.
    double number = ParseLeadingNumber(text);
    std::string shown;
    if (column == kLiftColumn)
      shown = FormatPattern(number, "##.000##");
    else if (!userEntered)
      shown = ShortNumber(number);
    else
      shown = text;
    ColumnLimits limits = GridColumnLimits(column, LengthUnitOf(ctx.prefs));
    if (number > limits.max || number < limits.min)
      return refuse(RangeWarning(limits.name, boxText, MessageNumber(limits.min), MessageNumber(limits.max)));

    std::string storedText = shown;
    if (column == kDegreeColumn && userEntered) {
      auto degree = UserEnteredDegree(text, WheelTypeOf(test));
      if (!degree) return refuse(MarkedWheelWarning(boxText));
      // Only the first lobe is unwrapped past 360.
      double v = test.currentLobe == 0 ? UnwrapFirstLobe(lobe, row, *degree) : *degree;
      storedText = FormatPattern(v, "####0.#");
    }

    if (row > lobe.pointCount) {
      const bool nextRow = row == lobe.pointCount + 1;
      // The lobe grows up to the edited row. Any rows skipped on the way start blank.
      GrowLobe(lobe, row);
      r.extended = true;
      if (column == kLiftColumn && !userEntered && nextRow && row > 1) {
        double previous = ParseLeadingNumber(lobe.Point(row - 1).degree);
        // A fixed-step lift typed just below the last point gets its degree from the step: with
        // 24.0 and a step of 2 that row reads 26.0.
        lobe.Point(row).degree = FormatPattern(previous + DegreeStepOf(test), "####0.0");
      }
      test.MarkChanged();
      screen.specsChanged = true;
    }
    r.boxText = shown;
    // A new row is stored even when the box matches the old text, so the grown point is filled in.
    if (shown != e.oldText || r.extended) store(storedText);
  }

  MoveOn(test, e, moveKey, r);
  if (moveKey == MoveKey::Stay) {
    // Stay ends the edit. Any other key starts editing the next cell with that cell's shown text.
    e.active = false;
  } else {
    r.beginNext = true;
    r.boxText = BeginCellEdit(test, screen, r.nextRow, r.nextColumn, e.topRow, e.leftColumn);
  }
  return r;
}

}  // namespace

// A committed cell is one undoable step, like the bulk edits.
CommitResult CommitCellEdit(AppContext& ctx, MainScreenState& screen, const std::string& boxText, MoveKey moveKey) {
  // The active check comes before the copy, so a repeat commit neither stores nor records
  // anything.
  if (!screen.editCell.active) return {};
  std::vector<LobeData> before = ctx.test.lobes;
  CommitResult r = CommitCell(ctx, screen, boxText, moveKey);
  // The lobes copied before the commit are the undo state. Refused or untouched commits record
  // nothing.
  if (r.stored || r.extended) screen.editing.history.Record("Typing", before, ctx.test);
  return r;
}

}  // namespace lobrix
