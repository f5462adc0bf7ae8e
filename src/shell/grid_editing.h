// The readings grid of the main screen: what its cells show, what a click
// on it does and how an edit is committed.
#pragma once

#include <optional>
#include <string>

#include "model/test_facts.h"
#include "shell/app_context.h"

namespace lobrix {

enum GridColumn { kPointColumn = 0, kDegreeColumn = 1, kLiftColumn = 2 };

struct ColumnLimits {
  const char* name;
  double min;
  double max;
};
enum class LengthUnit { Inches, Millimetres };
LengthUnit LengthUnitOf(const Preferences& prefs);
ColumnLimits GridColumnLimits(int column, LengthUnit unit);

int GridRowCount(const LobeData& lobe);  // pointCount + 5 (header row included as row 0)
// Text of a data cell (row >= 1) of the current lobe.
std::string GridCellText(const CamTest& test, int row, int column);
// A degree text as the grid shows it (the wheel type's style).
std::string WheelReadingText(const CamTest& test, const std::string& degreeText);

enum class GridClick {
  None,              // nothing happens
  Message,           // a message was shown
  EditColumn,        // select the column, open Edit Test Data
  EditRow,           // select the row, open Edit Test Data
  BeginEdit,         // start editing the cell
  GenerateReadings,  // open the degree-wheel generation screen
  RowsAdded,
};

struct GridClickResult {
  GridClick action = GridClick::None;
  int row = 0, column = 0;
  int rowsAdded = 0;
};

// A click on the grid (row 0 is the header, column 0 the point column).
GridClickResult ClickGrid(AppContext& ctx, MainScreenState& screen, int row, int column);

// Remembers the cell being edited; returns the text the edit box starts with.
std::string BeginCellEdit(const CamTest& test, MainScreenState& screen, int row, int column, int topRow = 0,
                          int leftColumn = 0);

struct CommitResult {
  bool refused = false;   // a warning was shown, the box keeps editing with `boxText`
  bool stored = false;    // the point changed
  bool extended = false;  // the lobe grew by a row
  bool redrawGraph = false;
  std::string boxText;  // what the box holds now
  int nextRow = 0, nextColumn = 0;
  bool beginNext = false;  // begin editing (nextRow, nextColumn)
};

// Commits the edit box and moves on by `moveKey`. Does nothing when no edit
// is active, so a second commit of the same edit (a key and then the focus
// loss) cannot store twice.
CommitResult CommitCellEdit(AppContext& ctx, MainScreenState& screen, const std::string& boxText, MoveKey moveKey);

// A "User Entered" degree reading turned into a number by the wheel type.
// nullopt: the reading cannot be taken as typed (a bare number on a marked
// wheel).
std::optional<double> UserEnteredDegree(const std::string& text, WheelType wheelType);

// The warning for a bare number on a marked wheel.
std::string MarkedWheelWarning(const std::string& typed);

// Adds up to `count` rows after the last point, each with the previous
// degree plus the step and an empty lift, never past 421 points; returns
// the rows added.
int AddDegreeRows(CamTest& test, int count);

// The add-rows questions of a click below the last row (fixed step).
int AskAndAddRows(AppContext& ctx);

}  // namespace lobrix
