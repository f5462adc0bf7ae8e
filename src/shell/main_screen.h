// The rules of the main screen: the readings grid with its cell editing and
// commit rules, the lobe tabs, the summary line, the small lobe graph's
// curves and scale, the cam sketch (`DrawCam`, `FindNextLobe`) and
// `RefreshMainScreen`. The window binds and paints what these routines
// return.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "shell/app_context.h"

namespace lobrix {

inline constexpr int kMaxTabs = 16;
inline constexpr int kMaxSketchLobes = 24;
inline constexpr int kMaxSketchJournals = 9;
inline constexpr int kMaxSketchGaps = 9;
inline constexpr double kInvalidReading = -999;

enum GridColumn { kPointColumn = 0, kDegreeColumn = 1, kLiftColumn = 2 };

struct ColumnLimits {
  const char* name;
  double min;
  double max;
};
ColumnLimits GridColumnLimits(int column, bool metric);

int GridRowCount(const LobeData& lobe);  // pointCount + 5 (header row included as row 0)
// Text of a data cell (row >= 1) of the current lobe.
std::string GridCellText(const CamTest& test, int row, int column);
// A degree text as the grid shows it (the wheel type's style).
std::string WheelReadingText(const CamTest& test, const std::string& degreeText);

// ---- Cell editing (state in shell/main_screen_state.h) --------------------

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

// Commits the edit box (Enter 'R', Up 'U', Down 'D', focus lost 'X'). Does
// nothing when no edit is active, so a second commit of the same edit (a
// key and then the focus loss) cannot store twice.
CommitResult CommitCellEdit(AppContext& ctx, MainScreenState& screen, const std::string& boxText, char moveKey);

// A "User Entered" degree reading turned into a number by the wheel type.
// nullopt: the reading cannot be taken as typed (a bare number on a marked
// wheel).
std::optional<double> UserEnteredDegree(const std::string& text, int wheelType);

// The warning for a bare number on a marked wheel.
std::string MarkedWheelWarning(const std::string& typed);

// Adds up to `count` rows after the last point, each with the previous
// degree plus the step and an empty lift, never past 421 points; returns
// the rows added.
int AddDegreeRows(CamTest& test, int count);

// The add-rows questions of a click below the last row (fixed step).
int AskAndAddRows(AppContext& ctx);

// ---- Tabs and lobe moves ------------------------------------------------

struct LobeTab {
  std::string caption;
  int lobe = 0;
  bool intake = false;
  bool current = false;
};

// Hand tests name their two lobes after the tab captions.
void NameHandLobes(CamTest& test);
// Moves `firstTabLobe` so the current lobe is among the tabs shown.
void KeepCurrentTabVisible(MainScreenState& screen, const CamTest& test);
std::vector<LobeTab> LobeTabs(const CamTest& test, const MainScreenState& screen);
bool ShowTabNavigation(const CamTest& test);
// Caption of the "last lobe" navigation button.
std::string LastLobeButtonCaption(const CamTest& test);
void ClickTab(CamTest& test, MainScreenState& screen, int tabIndex);

// ---- Summary line and information frame --------------------------------

struct SummaryItem {
  std::string label;
  std::string value;
  std::string tip;   // tool tip
  std::string help;  // text for the help line
};
// The summary line, empty when the summary has neither a lift nor a
// centerline. Entries of 9 characters or more are left out.
std::vector<SummaryItem> SummaryLine(const LobeSummary& summary);

struct InfoFrame {
  std::string timeDate;
  std::string valveTrain;
  std::string camNumber;
  bool camNumberEditable = false;
  std::string operatorName;
  std::string comments;
};
InfoFrame BuildInfoFrame(const AppContext& ctx);

// ---- Lobe graph ---------------------------------------------------------

struct GraphPoint {
  double x = 0, y = 0;
  bool gap = false;  // a blank reading: the line breaks before this point
};
struct GraphCurve {
  int lobe = 0;
  bool current = false;
  bool intake = false;
  std::vector<GraphPoint> points;
};
struct GraphScale {
  double minX = 0, maxX = 180;
  double maxY = 0.1;
  std::vector<std::pair<double, std::string>> labels;  // division labels along x
};
struct LobeGraph {
  std::vector<GraphCurve> curves;  // others first, the current lobe last
  GraphScale scale;
};
// `wide`: the window is wide enough to widen by half instead of doubling
// when the wheel sketch is shown.
LobeGraph BuildLobeGraph(const AppContext& ctx, const MainScreenState& screen, bool wide = true);

// ---- Cam sketch ---------------------------------------------------------

enum class CamItemKind { Front, Journal, Gap, Lobe };
struct CamItem {
  CamItemKind kind = CamItemKind::Gap;
  std::string label;  // lobes: the item without its first letter
  bool intake = false;
  int shapeIndex = -1;      // lobes: index among the lobe shapes
  double x = 0, width = 0;  // position along the shaft, 0 = front end, 1 = rear end
};
struct CamSketch {
  std::vector<CamItem> items;
  int lobeShapes = 0;
  bool encoderAtRear = false;
  std::string encoderLabel;
  std::vector<int> cylinders;  // distinct cylinder numbers, ascending, at most 30
};
// The sketch from the layout text, spec (8, 8). The items' x and width are
// fractions of the shaft length.
CamSketch DrawCam(const CamTest& test);
// Makes the lobe of sketch shape `shapeIndex` current; false when none fits.
bool FindNextLobe(CamTest& test, MainScreenState& screen, const CamSketch& sketch, int shapeIndex);
// The shape of the current lobe in the sketch, -1 when none.
int CurrentLobeShape(const CamTest& test, const MainScreenState& screen, const CamSketch& sketch);

// ---- Refresh ------------------------------------------------------------

// The engine calls the refresh makes (the front end and tests fill them).
struct MainScreenHooks {
  // Spec generation for a hand test (the intake and exhaust passes).
  std::function<void(AppContext&)> generateSpecs;
  // The summary of a lobe computed without changing the test.
  std::function<LobeSummary(AppContext&, int lobe)> lobeSummary;
  // Writes the current-test file; empty on success.
  std::function<std::string(AppContext&)> writeCurrentTest;
};

struct RefreshResult {
  bool busy = false;       // specs were generated and the file written
  bool testShown = false;  // frames shown; else the start message
  bool showRecordCommand = false;
  bool handButtons = false;  // Watch Cam/Follower and Generate shown
  bool handButtonsEnabled = false;
  bool followerButton = false;
  std::string followerLabel;
  bool reopenRecording = false;
  std::string startMessage;
};

void ApplyLobeStep(AppContext& ctx, MainScreenState& screen);
RefreshResult RefreshMainScreen(AppContext& ctx, MainScreenState& screen, const MainScreenHooks& hooks);

// The text shown when no test is loaded.
std::string NoTestMessage();

}  // namespace lobrix
