/*
 * Holds the main screen's rules: the text and editing of the readings grid, the lobe tabs, the
 * summary line and information frame, the scaling of the lobe graph, the layout of the cam sketch,
 * and the refresh. A grid edit runs through ClickGrid, which picks an action, then BeginCellEdit,
 * which records the cell in `screen.editCell`, then CommitCellEdit, which checks and stores the
 * text and opens the next cell. A stored edit sets `screen.specsChanged`, and the next
 * RefreshMainScreen saves the test through its hooks. MainScreenState also carries the first shown
 * tab and the pending lobe step between calls.
 */
#include "shell/main_screen.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/wheel_reading.h"

namespace lobrix {

namespace {

constexpr double kSteps[] = {2, 4, 5, 6, 8, 10, 12, 15, 20};

// Points are numbered from 1. This is true as soon as any point up to `pointCount` has a non-blank
// degree text, so a lobe with only lift texts counts as having no readings.
bool HasDegreeReadings(const LobeData& lobe) {
  for (int i = 1; i <= lobe.pointCount; ++i)
    if (!Trim(lobe.Point(i).degree).empty()) return true;
  return false;
}

// Specs that SpecTable judges blank come back as an empty string, so the information frame leaves
// them empty instead of showing the blank marker.
std::string SpecShown(const CamTest& test, SpecId id) {
  const std::string& v = test.Spec(id);
  return SpecTable::IsBlankText(v) ? std::string() : v;
}

}  // namespace

// Any column other than the degree column is checked as tappet lift. CommitCellEdit compares the
// leading number of the typed text against these bounds.
ColumnLimits GridColumnLimits(int column, bool metric) {
  if (column == kDegreeColumn) return {"Degree Wheel", 0, 360};
  return {"Tappet Lift", 0, metric ? 60.0 : 3.0};
}

// Five spare rows follow the last point; for example, a lobe of 40 points gets 45 rows.
int GridRowCount(const LobeData& lobe) { return lobe.pointCount + 5; }

std::string WheelReadingText(const CamTest& test, const std::string& degreeText) {
  return FormatWheelReading(static_cast<int>(WheelTypeOf(test)), degreeText);
}

// Rows outside 1..pointCount are blank. The point column shows the row number, the degree column
// shows the stored degree as read on this test's wheel, and the lift column shows the stored text
// unchanged.
std::string GridCellText(const CamTest& test, int row, int column) {
  const LobeData& lobe = test.Current();
  if (row < 1 || row > lobe.pointCount) return {};
  switch (column) {
    case kPointColumn: return FormatPattern(row, "###0");
    case kDegreeColumn: return WheelReadingText(test, lobe.Point(row).degree);
    case kLiftColumn: return lobe.Point(row).lift;
  }
  return {};
}

// ---- Cell editing -------------------------------------------------------

int AddDegreeRows(CamTest& test, int count) {
  // Appends up to `count` rows, each one step past the degree of the last row, and stops at
  // kMaxPoints. With a step of 2 and a last degree of "120.0", two rows become 122.0 and 124.0.
  // The return is the number actually added, and the test is marked changed only when that number
  // is above zero.
  LobeData& lobe = test.Current();
  double step = DegreeStepOf(test);
  int added = 0;
  while (added < count && lobe.pointCount < kMaxPoints) {
    // An empty lobe starts from 0, so its first new row sits exactly one step in.
    double previous = lobe.pointCount > 0 ? ParseLeadingNumber(lobe.Point(lobe.pointCount).degree) : 0;
    lobe.SetPointCount(lobe.pointCount + 1);
    LobePoint& p = lobe.Point(lobe.pointCount);
    p.degree = FormatPattern(previous + step, "####0.0");
    p.lift.clear();
    ++added;
  }
  if (added > 0) test.MarkChanged();
  return added;
}

// Cancelling, or answering with a blank, returns 0. Text that does not start with a number asks
// again, and so does a number outside 1..30 or a fraction: "2.5" asks again, while "12" gives 12.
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
    if (!reply || Trim(*reply).empty()) return 0;
    if (!StartsWithNumber(*reply)) continue;
    double n = ParseLeadingNumber(*reply);
    if (n >= 1 && n <= 30 && n == std::floor(n)) {
      count = static_cast<int>(n);
      break;
    }
  }
  // The free room is taken before rows are added, so the message reports how many rows there was
  // space for; max keeps that number from going below zero.
  int room = kMaxPoints - ctx.test.Current().pointCount;
  int added = AddDegreeRows(ctx.test, count);
  if (added < count)
    ctx.dialogs.Message("A lobe holds at most" + MessageNumber(kMaxPoints) + " points.  Only" +
                        MessageNumber(std::max(room, 0)) + " rows could be added.");
  return added;
}

// The click only picks the action; editing starts in the caller. A test not measured by hand shows
// its message at most four times per screen state and then ignores clicks. A header row (row <= 0)
// edits a whole column, and a header click on the point column is turned into the lift column.
GridClickResult ClickGrid(AppContext& ctx, MainScreenState& screen, int row, int column) {
  CamTest& test = ctx.test;
  GridClickResult r;
  r.row = row;
  r.column = column;
  if (!IsHandTest(test)) {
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
    r.column = column == kDegreeColumn ? kDegreeColumn : kLiftColumn;
    return r;
  }
  if (column == kPointColumn) {
    if (row <= lobe.pointCount) r.action = GridClick::EditRow;
    return r;
  }
  // With user-entered degrees, both grid columns take free text. Otherwise only the lift column is
  // typed in, and degree rows come from generation or from AskAndAddRows.
  bool userEntered = IsUserEntered(test);
  auto mustGenerate = [&] {
    ctx.dialogs.Message("You must first Generate Degree Wheel readings before entering Lift data.");
    r.action = GridClick::GenerateReadings;
    return r;
  };
  if (column == kLiftColumn || userEntered) {
    // Only user-entered tests grow by clicking past the end, and the new count becomes the clicked
    // row itself. With 10 points, a click on row 13 makes 13 points, with rows 11 and 12 left
    // empty.
    if (row > lobe.pointCount) {
      if (!userEntered || row > kMaxPoints) return r;
      lobe.SetPointCount(row);
      test.MarkChanged();
      screen.specsChanged = true;
      r.action = GridClick::BeginEdit;
      return r;
    }
    // A lift cell of an existing row can be edited only once some degree reading exists; otherwise
    // the user is told to generate readings first.
    if (HasDegreeReadings(lobe) || column == kDegreeColumn || userEntered) {
      r.action = GridClick::BeginEdit;
      return r;
    }
    return mustGenerate();
  }
  // Degree cell with a fixed step.
  if (row <= lobe.pointCount) return r;
  // Existing fixed-step degree cells are not edited, and the action stays at its default. A click
  // below the last row offers to add rows, but only after readings exist.
  if (!HasDegreeReadings(lobe)) return mustGenerate();
  r.rowsAdded = AskAndAddRows(ctx);
  r.action = r.rowsAdded > 0 ? GridClick::RowsAdded : GridClick::None;
  if (r.rowsAdded > 0) screen.specsChanged = true;
  return r;
}

// The scroll position (`topRow`, `leftColumn`) and the cell's old text are kept so that
// CommitCellEdit can compare the new text and open the next cell in the same view. The return is
// the text for the edit box.
std::string BeginCellEdit(const CamTest& test, MainScreenState& screen, int row, int column, int topRow,
                          int leftColumn) {
  EditCell& e = screen.editCell;
  e.active = true;
  e.row = row;
  e.column = column;
  e.topRow = topRow;
  e.leftColumn = leftColumn;
  e.oldText = GridCellText(test, row, column);
  return e.oldText;
}

// Wheel type 0 takes the leading number as it is. Type 1 is read as marked around the dead
// centers, after trimming and upper-casing: "20 btdc" gives 340, "20 BBDC" 160, "20 ABDC" 200, and
// "TDC" 0. Any other type treats readings of 180 or more as counted the other way, so 200 gives
// 160.
std::optional<double> UserEnteredDegree(const std::string& text, int wheelType) {
  std::string t = ToUpperAscii(Trim(text));
  double n = ParseLeadingNumber(t);
  if (wheelType == 0) return n;
  if (wheelType == 1) {
    if (!StartsWithNumber(t)) {
      if (StartsWith(t, "TDC")) return 0.0;
      if (StartsWith(t, "BDC")) return 180.0;
      return std::nullopt;
    }
    if (t.find("ATDC") != std::string::npos) return n;
    if (t.find("BBDC") != std::string::npos) return 180 - n;
    if (t.find("ABDC") != std::string::npos) return 180 + n;
    if (t.find("BTDC") != std::string::npos) return 360 - n;
    // A bare number says neither side of a dead center; only 0 is plain.
    if (n == 0) return 0.0;
    return std::nullopt;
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

// Does nothing unless an edit is active. The move key is stored in the screen state even when the
// text is refused.
CommitResult CommitCellEdit(AppContext& ctx, MainScreenState& screen, const std::string& boxText, char moveKey) {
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

  // A refusal puts the old text back in the box and keeps the cursor on the same cell. The edit
  // stays active, and nothing is stored or moved.
  auto refuse = [&](const std::string& warning) {
    ctx.dialogs.Message(warning, "Warning");
    r.refused = true;
    r.boxText = e.oldText;
    r.nextRow = row;
    r.nextColumn = column;
    return r;
  };

  // Writes to the lift or the degree text of the row. Setting `specsChanged` makes the next
  // refresh regenerate and save the test.
  auto store = [&](const std::string& text) {
    LobePoint& p = lobe.Point(row);
    (column == kLiftColumn ? p.lift : p.degree) = text;
    test.MarkChanged();
    screen.specsChanged = true;
    r.stored = true;
    r.redrawGraph = true;
  };

  // Rows past the point limit are refused before anything is parsed or stored.
  if (row > kMaxPoints) return refuse("A lobe holds at most" + MessageNumber(kMaxPoints) + " points.");

  std::string text = Trim(boxText);
  // A blank entry clears the cell only when it held text on an existing row. A blank past the end
  // stores nothing but still moves on.
  if (text.empty()) {
    if (!e.oldText.empty() && row <= lobe.pointCount) store("");
  } else {
    // `shown` is what the box displays. Lift is reformatted, a fixed-step degree is shortened, and
    // a user-entered degree stays exactly as typed. The range check uses the leading number only,
    // so "20 BTDC" is checked as 20.
    double number = ParseLeadingNumber(text);
    std::string shown;
    if (column == kLiftColumn)
      shown = FormatPattern(number, "##.000##");
    else if (!userEntered)
      shown = ShortNumber(number);
    else
      shown = text;
    ColumnLimits limits = GridColumnLimits(column, ctx.prefs.metric);
    if (number > limits.max || number < limits.min)
      return refuse(std::string(limits.name) + " = " + boxText + ".  Value must be between " +
                    MessageNumber(limits.min) + " and " + MessageNumber(limits.max) + " .");

    // Only user-entered degrees store something other than the shown text: the reading converted
    // to plain degrees.
    std::string storedText = shown;
    if (column == kDegreeColumn && userEntered) {
      auto degree = UserEnteredDegree(text, static_cast<int>(WheelTypeOf(test)));
      if (!degree) return refuse(MarkedWheelWarning(boxText));
      double v = *degree;
      // On the first lobe, readings are pushed into a second turn. Row 1 gains 360 unless it is
      // above 150. A later row gains 360 unless it is above 150 and the row before it is below
      // 360. For example, "20 BTDC" gives 340 and is kept, then "TDC" gives 0 and becomes 360,
      // then "10 ATDC" becomes 370.
      if (test.currentLobe == 0) {
        if (row == 1) {
          if (!(v > 150)) v += 360;
        } else {
          double previous = ParseLeadingNumber(lobe.Point(row - 1).degree);
          if (!(v > 150 && previous < 360)) v += 360;
        }
      }
      storedText = FormatPattern(v, "####0.#");
    }

    // Typing into the first spare row adds a point. For a fixed-step lift entry, the new row's
    // degree is the previous degree plus one step: with a step of 4 after "96.0", it gets "100.0".
    if (row == lobe.pointCount + 1) {
      lobe.SetPointCount(row);
      r.extended = true;
      if (column == kLiftColumn && !userEntered && row > 1) {
        double previous = ParseLeadingNumber(lobe.Point(row - 1).degree);
        lobe.Point(row).degree = FormatPattern(previous + DegreeStepOf(test), "####0.0");
      }
      test.MarkChanged();
      screen.specsChanged = true;
    }
    r.boxText = shown;
    // Storing happens only when the displayed text changed or a row was added, so re-committing
    // the same value does not mark the test changed.
    if (shown != e.oldText || r.extended) store(storedText);
  }

  // Move on.
  int nextRow = row, nextColumn = column;
  // The cursor may go one row past the last point, into the first spare row, but never beyond
  // kMaxPoints.
  int lastRow = std::min(lobe.pointCount + 1, kMaxPoints);
  switch (moveKey) {
    case 'U': nextRow = std::max(row - 1, 1); break;
    case 'D': nextRow = std::min(row + 1, lastRow); break;
    // In a fixed-step test only the lift column is typed in, so 'R' goes down. With user-entered
    // degrees, 'R' goes from degree to lift on the same row, then from lift to the next row's
    // degree.
    case 'R':
      if (!userEntered) {
        nextRow = std::min(row + 1, lastRow);
      } else if (column == kDegreeColumn) {
        nextColumn = kLiftColumn;
      } else {
        nextColumn = kDegreeColumn;
        nextRow = std::min(row + 1, lastRow);
      }
      break;
    default: break;
  }
  r.nextRow = nextRow;
  r.nextColumn = nextColumn;
  // 'X' ends editing. Any other key, including an unknown one that stays on the same cell, opens
  // the next cell at once and returns its text for the box.
  if (moveKey == 'X') {
    e.active = false;
  } else {
    r.beginNext = true;
    r.boxText = BeginCellEdit(test, screen, nextRow, nextColumn, e.topRow, e.leftColumn);
  }
  return r;
}

// ---- Tabs ---------------------------------------------------------------

void NameHandLobes(CamTest& test) {
  // Writes the first two names that HandLobeNames gives into lobes 0 and 1.
  std::vector<std::string> names = HandLobeNames(test);
  test.Lobe(0).name = names[0];
  test.Lobe(1).name = names[1];
}

// With 16 lobes or fewer, every tab starts from lobe 0. Beyond that, the window slides just far
// enough to reach the current lobe. With the first tab at 0 and current lobe 20, the first tab
// becomes 4, which puts lobe 20 at offset 16, the last of the 17 tabs that LobeTabs shows when
// paging.
void KeepCurrentTabVisible(MainScreenState& screen, const CamTest& test) {
  if (test.lobeCount <= kMaxTabs) {
    screen.firstTabLobe = 0;
    return;
  }
  if (test.currentLobe < screen.firstTabLobe) screen.firstTabLobe = test.currentLobe;
  if (test.currentLobe - screen.firstTabLobe > 15) screen.firstTabLobe = std::max(test.currentLobe - 16, 0);
}

bool ShowTabNavigation(const CamTest& test) { return test.lobeCount > kMaxTabs; }

// Needs at least one lobe, since it reads the name of lobe `lobeCount - 1`.
std::string LastLobeButtonCaption(const CamTest& test) { return ">| " + test.Lobe(test.lobeCount - 1).name; }

std::vector<LobeTab> LobeTabs(const CamTest& test, const MainScreenState& screen) {
  std::vector<LobeTab> tabs;
  // When paging, kMaxTabs + 1 tabs are listed from `firstTabLobe`, and the list stops at the last
  // lobe. Otherwise every lobe gets a tab.
  int count = test.lobeCount > kMaxTabs ? kMaxTabs + 1 : test.lobeCount;
  int first = test.lobeCount > kMaxTabs ? screen.firstTabLobe : 0;
  for (int i = 0; i < count && first + i < test.lobeCount; ++i) {
    LobeTab t;
    t.lobe = first + i;
    t.caption = test.Lobe(t.lobe).name;
    t.intake = IsIntakeName(t.caption);
    t.current = t.lobe == test.currentLobe;
    tabs.push_back(t);
  }
  return tabs;
}

// `tabIndex` counts from the first shown tab, not from lobe 0. The window is slid again
// afterwards, in case the new lobe is at its edge.
void ClickTab(CamTest& test, MainScreenState& screen, int tabIndex) {
  int first = test.lobeCount > kMaxTabs ? screen.firstTabLobe : 0;
  test.SetCurrentLobe(first + tabIndex);
  KeepCurrentTabVisible(screen, test);
}

// ---- Summary line and information frame --------------------------------

std::vector<SummaryItem> SummaryLine(const LobeSummary& s) {
  std::vector<SummaryItem> items;
  // Without a lift and a centerline, the whole line is dropped, even if other entries hold values.
  if (s[LobeSummary::LobeLift].empty() && s[LobeSummary::CenterLine].empty()) return items;
  struct Def {
    const char* label;
    int index;
    const char* tip;
    const char* help;
  };
  // The second field is the index into the summary. Index 10 is not shown.
  static const Def kDefs[] = {
      {"Lift", 0, "Maximum lobe lift for this cam lobe.", "Help:  Maximum lobe lift for this cam lobe."},
      {"C/L", 1, "Lobe Centerline for this cam lobe.", "Help:  Lobe Centerline for this cam lobe."},
      {"Dur", 2, "Lobe Duration at .050'' for this cam lobe.", "Help:  Lobe Duration at .050'' for this cam lobe."},
      {"Open", 3, "Opening event at .050'' for this cam lobe.", "Help:  Opening event at .050'' for this cam lobe."},
      {"Close", 4, "Closing event at .050'' for this cam lobe.", "Help:  Closing event at .050'' for this cam lobe."},
      {"Area", 5, "Lobe Area in Inch x Deg for this cam lobe.", "Help:  Lobe Area in Inch x Deg for this cam lobe."},
      {"PkOpen", 6, "Peak acceleration on the opening ramp for this cam lobe.",
       "Help:  Peak acceleration on the opening ramp for this cam lobe."},
      {"PkNose", 7, "Peak acceleration over the nose for this cam lobe.",
       "Help:  Peak acceleration over the nose for this cam lobe."},
      {"PkClose", 8, "Peak acceleration on the closing ramp for this cam lobe.",
       "Help:  Peak acceleration on the closing ramp for this cam lobe."},
      {"Runout", 9, "Runnout for this cam lobe.", "Help:  Runnout for this cam lobe."},
      {"MinDia", 11, "Minimum Flat Tappet follower diameter required for this cam lobe.",
       "Help:  Minimum Flat Tappet diameter required for this cam lobe."},
  };
  for (const auto& d : kDefs) {
    const std::string& v = s[d.index];
    // Any value of 9 characters or more is left out, alone; for example, "123456789" is skipped
    // while the other entries stay.
    if (v.size() >= 9) continue;
    items.push_back({std::string(d.label) + ": ", v, d.tip, d.help});
  }
  return items;
}

InfoFrame BuildInfoFrame(const AppContext& ctx) {
  const CamTest& test = ctx.test;
  InfoFrame f;
  f.timeDate = test.testTime + "  " + test.testDate;
  const LobeData& lobe = test.Current();
  LobeKind kind = KindOfLobe(lobe);
  // Rocker ratio and lash are read for the kind of the current lobe. Lifters that are not solid
  // show "Hyd." instead of a lash.
  f.valveTrain = SpecShown(test, ForKind(kRockerRatio, kind)) + "  /  " +
                 (IsSolidLifter(test) ? SpecShown(test, ForKind(kValveLash, kind)) : std::string("Hyd."));
  f.camNumber = SpecShown(test, kCamNumber);
  // The cam number is editable only when this preference item is 0.
  f.camNumberEditable = ctx.prefs.Item(Preferences::DirectCamNumber) == 0;
  f.operatorName = SpecShown(test, kOperator);
  f.comments = test.comments;
  return f;
}

// ---- Lobe graph ---------------------------------------------------------

LobeGraph BuildLobeGraph(const AppContext& ctx, const MainScreenState& screen, bool wide) {
  const CamTest& test = ctx.test;
  LobeGraph g;
  // When the test holds cam degrees, every x value is doubled before it is placed and scaled.
  bool fromFile = HoldsCamDegrees(test);
  bool electronics = IsElectronicsTest(test);
  double minX = 1e300, maxX = -1e300, maxY = 0;
  auto curveOf = [&](int lobeIndex) {
    const LobeData& lobe = test.Lobe(lobeIndex);
    GraphCurve c;
    c.lobe = lobeIndex;
    c.current = lobeIndex == test.currentLobe;
    c.intake = IsIntakeName(lobe.name);
    int first = 1, last = lobe.pointCount;
    // Electronics tests draw only the points between the summary's first and last point numbers,
    // when those texts are numeric, clamped to 1..pointCount.
    if (electronics) {
      if (StartsWithNumber(lobe.summary[LobeSummary::FirstPoint]))
        first = std::max(1, static_cast<int>(ParseLeadingNumber(lobe.summary[LobeSummary::FirstPoint])));
      if (StartsWithNumber(lobe.summary[LobeSummary::LastPoint]))
        last = std::min(lobe.pointCount, static_cast<int>(ParseLeadingNumber(lobe.summary[LobeSummary::LastPoint])));
    }
    bool gap = false;
    for (int i = first; i <= last; ++i) {
      const LobePoint& p = lobe.Point(i);
      // A point with a blank degree or lift is skipped, and the next drawn point is flagged as
      // following a gap. The flag is never set on a curve's first point.
      if (Trim(p.degree).empty() || Trim(p.lift).empty()) {
        gap = true;
        continue;
      }
      double x = ParseLeadingNumber(p.degree);
      if (fromFile) x *= 2;
      double y = ParseLeadingNumber(p.lift);
      c.points.push_back({x, y, gap && !c.points.empty()});
      gap = false;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
    return c;
  };
  // The current lobe's curve is always pushed last, after every other lobe in order.
  for (int i = 0; i < test.lobeCount; ++i)
    if (i != test.currentLobe) g.curves.push_back(curveOf(i));
  g.curves.push_back(curveOf(test.currentLobe));

  GraphScale& s = g.scale;
  // With no drawable point, the axis defaults to 0..360. Otherwise it is widened to whole
  // multiples of 90: data from 20 to 290 gives 0..360, which is four divisions.
  if (minX > maxX) {
    minX = 0;
    maxX = 360;
  }
  s.minX = std::floor(minX / 90) * 90;
  s.maxX = std::ceil(maxX / 90) * 90;
  int divisions = static_cast<int>(std::lround((s.maxX - s.minX) / 90));
  // Fewer than two divisions forces a 180-degree span, and more than 50 caps the span at 50
  // divisions.
  if (divisions < 2) s.maxX = s.minX + 180;
  if (divisions > 50) s.maxX = s.minX + 50 * 90;
  // Showing the wheel widens the span. For 0..360, a wide view grows it to 540 (1.5 times, rounded
  // up to 90) and a narrow view doubles it to 720.
  if (screen.showWheel) {
    double range = s.maxX - s.minX;
    s.maxX = s.minX + (wide ? std::ceil(range * 1.5 / 90) * 90 : range * 2);
  }
  // The lift axis gets 10% headroom. Flat or empty data falls back to 0.1 times the unit that the
  // preferences give.
  s.maxY = maxY > 0 ? maxY * 1.1 : 0.1 * ctx.prefs.U();
  int n = static_cast<int>(std::lround((s.maxX - s.minX) / 90));
  for (int k = 0; k <= n; ++k) {
    double x = s.minX + 90.0 * k;
    double m = std::fmod(x, 720.0);
    if (m < 0) m += 720;
    std::string label;
    // Labels fall every 90 degrees: 0, 360 and 720 read TDC, 180 and 540 read BDC, and any other
    // mark shows its number.
    if (x == 0 || x == 360 || x == 720)
      label = "TDC";
    else if (x == 180 || x == 540)
      label = "BDC";
    else
      label = ShortNumber(x);
    s.labels.emplace_back(x, label);
  }
  return g;
}

// ---- Cam sketch ---------------------------------------------------------

CamSketch DrawCam(const CamTest& test) {
  CamSketch sketch;
  int journals = 0, gaps = 0;
  std::set<int> cylinders;
  // Journals, gaps and lobes are each capped, and an entry over its cap is dropped from the
  // sketch. Lobes get shape indices 0, 1, 2… in layout order, and only lobes record their
  // cylinder.
  for (const LayoutEntry& e : ParseLayout(test.Spec(kLayoutText))) {
    CamItem c;
    switch (e.kind) {
      case LayoutEntry::Kind::Front: c.kind = CamItemKind::Front; break;
      case LayoutEntry::Kind::Journal:
        if (journals >= kMaxSketchJournals) continue;
        ++journals;
        c.kind = CamItemKind::Journal;
        break;
      case LayoutEntry::Kind::Gap:
        if (gaps >= kMaxSketchGaps) continue;
        ++gaps;
        c.kind = CamItemKind::Gap;
        break;
      case LayoutEntry::Kind::Intake:
      case LayoutEntry::Kind::Exhaust:
        if (sketch.lobeShapes >= kMaxSketchLobes) continue;
        c.kind = CamItemKind::Lobe;
        c.intake = e.kind == LayoutEntry::Kind::Intake;
        c.label = e.label;
        c.shapeIndex = sketch.lobeShapes++;
        if (e.hasCylinder) cylinders.insert(e.cylinder);
        break;
    }
    sketch.items.push_back(c);
  }
  // Widths in shaft units, then scaled to fractions of the shaft.
  double total = 0;
  // Lobes are 1.0 wide, the front 0.6, and others 0.5, each plus a 0.15 spacer. A front and a lobe
  // give a total of 1.9, so the front starts at 0.075 / 1.9 ≈ 0.039 of the shaft.
  for (auto& c : sketch.items) {
    c.width = c.kind == CamItemKind::Lobe ? 1.0 : c.kind == CamItemKind::Front ? 0.6 : 0.5;
    total += c.width + 0.15;
  }
  double x = 0.075;
  for (auto& c : sketch.items) {
    // Dividing by at least 1 keeps a short layout from being stretched past the shaft.
    c.x = x / std::max(total, 1.0);
    x += c.width + 0.15;
    c.width /= std::max(total, 1.0);
  }
  sketch.encoderAtRear = ListIndex(test, kEncoderAtRear) == 1;
  const std::string& enc = test.Spec(kEncoderPlace);
  sketch.encoderLabel = "Encoder";
  // The place spec picks the label by its leading list marker, and any other value keeps
  // "Encoder".
  if (StartsWith(enc, "~~1")) sketch.encoderLabel = "Encoder on Crank";
  if (StartsWith(enc, "~~2")) sketch.encoderLabel = "Encoder on Other";
  // The set gives the cylinders in ascending order, without duplicates, and at most 30 are kept.
  for (int c : cylinders) {
    if (sketch.cylinders.size() >= 30) break;
    sketch.cylinders.push_back(c);
  }
  return sketch;
}

bool FindNextLobe(CamTest& test, MainScreenState& screen, const CamSketch& sketch, int shapeIndex) {
  const CamItem* shape = nullptr;
  for (const auto& c : sketch.items)
    if (c.kind == CamItemKind::Lobe && c.shapeIndex == shapeIndex) shape = &c;
  if (!shape) return false;
  // Only the tabs now shown are searched, matching the intake flag and the lobe number text
  // without regard to case.
  for (const auto& tab : LobeTabs(test, screen)) {
    if (tab.intake == shape->intake && EqualsIgnoreCase(LobeNumberText(tab.caption), Trim(shape->label))) {
      test.SetCurrentLobe(tab.lobe);
      KeepCurrentTabVisible(screen, test);
      return true;
    }
  }
  // With paging and no visible match, the step jumps to the first lobe for a shape in the first
  // half of the sketch, or to the last lobe otherwise.
  if (test.lobeCount > kMaxTabs) {
    test.SetCurrentLobe(shapeIndex < sketch.lobeShapes / 2 ? 0 : test.lobeCount - 1);
    KeepCurrentTabVisible(screen, test);
    return true;
  }
  return false;
}

// Maps the current lobe back to its sketch shape by intake flag and lobe number; -1 when no shape
// matches.
int CurrentLobeShape(const CamTest& test, const MainScreenState&, const CamSketch& sketch) {
  const std::string& name = test.Current().name;
  bool intake = IsIntakeName(name);
  std::string number = LobeNumberText(name);
  for (const auto& c : sketch.items)
    if (c.kind == CamItemKind::Lobe && c.intake == intake && EqualsIgnoreCase(Trim(c.label), number))
      return c.shapeIndex;
  return -1;
}

// ---- Refresh ------------------------------------------------------------

void ApplyLobeStep(AppContext& ctx, MainScreenState& screen) {
  CamTest& test = ctx.test;
  // The sign of `lobeStep` gives the direction. Sketch order is used only when the preference item
  // is 1 and this is an electronics test.
  if (screen.lobeStep == 0) return;
  int sign = screen.lobeStep > 0 ? 1 : -1;
  bool alongSketch = ctx.prefs.Item(Preferences::NextLobeIs) == 1 && IsElectronicsTest(test);
  bool moved = false;
  if (alongSketch) {
    CamSketch sketch = DrawCam(test);
    int shape = CurrentLobeShape(test, screen, sketch);
    if (sketch.lobeShapes > 0 && shape >= 0) {
      // Steps wrap around the sketch. From shape 0 going back with 6 shapes, the step reaches
      // shape 5.
      int next = (shape + sign + sketch.lobeShapes) % sketch.lobeShapes;
      moved = FindNextLobe(test, screen, sketch, next);
    }
  }
  if (!moved) test.SetCurrentLobe(test.currentLobe + sign);
  KeepCurrentTabVisible(screen, test);
  // A step of ±2 is cleared here. A step of ±1 stays until RefreshMainScreen clears it and asks to
  // reopen recording.
  if (screen.lobeStep == 2 || screen.lobeStep == -2) screen.lobeStep = 0;
}

std::string NoTestMessage() {
  return "Click on 'File' in the upper left corner, then select 'New' to start a new cam measurement test, or one "
         "of the 'Open' options to open a previous cam measurement test.\r\r"
         "Note:  If you start a new test, first Open a previous test which is similar to the new one (degree wheel, "
         "duration, lift increments): it becomes the pattern for the new test and saves typing in many specs.";
}

RefreshResult RefreshMainScreen(AppContext& ctx, MainScreenState& screen, const MainScreenHooks& hooks) {
  CamTest& test = ctx.test;
  RefreshResult r;
  ++screen.refreshCount;
  ApplyLobeStep(ctx, screen);

  bool electronics = IsElectronicsTest(test);
  r.showRecordCommand = electronics;

  // Saving happens only when the test is changed and an edit flagged the specs. Hand tests
  // regenerate their specs first, so the written file holds them.
  if (test.changed && screen.specsChanged) {
    r.busy = true;
    if (IsHandTest(test) && hooks.generateSpecs) hooks.generateSpecs(ctx);
    if (hooks.writeCurrentTest) hooks.writeCurrentTest(ctx);
    screen.specsChanged = false;
  }

  if (electronics) {
    r.handButtons = false;
    r.followerButton = true;
    r.followerLabel =
        test.SpecNumber(kFollowerType) > 1 ? "Lift simulated by Virtual Follower" : "Lift measured by Actual Follower";
    // Electronics tests take their lobe count from the layout's lobe names when the layout has
    // any. Other tests are fixed at two lobes.
    if (!Trim(test.Spec(kLayoutText)).empty()) {
      size_t lobes = LayoutLobeNames(test).size();
      if (lobes > 0) test.SetLobeCount(static_cast<int>(lobes));
    }
  } else {
    test.SetLobeCount(2);
    r.handButtons = true;
    if (IsHandTest(test)) NameHandLobes(test);
  }
  // The current lobe stays inside the lobes in use.
  test.SetCurrentLobe(test.currentLobe);
  KeepCurrentTabVisible(screen, test);
  r.handButtonsEnabled = IsHandTest(test);

  r.testShown = ctx.run.testLoaded;
  if (!r.testShown) r.startMessage = NoTestMessage();

  // Hand tests get their summary computed on the fly; so does a lobe whose
  // file brought no summary. The test's own summary texts stay as they are.
  const LobeSummary& own = test.Current().summary;
  bool ownEmpty = own[LobeSummary::LobeLift].empty() && own[LobeSummary::CenterLine].empty();
  // Hand tests, and lobes whose file has no lift and no centerline, get their summary from the
  // hook on each refresh. Otherwise the stored summary is shown.
  if ((IsHandTest(test) || ownEmpty) && hooks.lobeSummary)
    screen.shownSummary = hooks.lobeSummary(ctx, test.currentLobe);
  else
    screen.shownSummary = own;

  // A single step (±1) survives ApplyLobeStep and is cleared here, and the caller is told to
  // reopen recording.
  if (screen.lobeStep == 1 || screen.lobeStep == -1) {
    screen.lobeStep = 0;
    r.reopenRecording = true;
  }
  return r;
}

}  // namespace lobrix
