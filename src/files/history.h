// The test history (History Log): the tests worked with most recently,
// newest first, slot 0 the current test. The records are the 17-field rows
// the configuration file holds; this module owns their meaning and the
// rules of adding, clearing and marking them.
#pragma once

#include "base/page_orientation.h"

#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "files/config_file.h"
#include "model/cam_test.h"

namespace lobrix {

// Field positions of a history row (the configuration file's order).
enum HistoryField {
  kHistEnginePath = 0,
  kHistCamNumber = 1,
  kHistOpenFlag = 2,
  kHistIntakeLift = 3,
  kHistSpare5 = 4,
  kHistExhaustLift = 5,
  kHistCylinderCount = 6,
  kHistGraphCylinders = 7,
  kHistTestPath = 8,
  kHistKeep = 9,
  kHistGraph = 10,
  kHistGraphTitle = 11,
  kHistIntakeDuration = 12,
  kHistFileType = 13,
  kHistExhaustDuration = 14,
  kHistSpare16 = 15,
  kHistTestDate = 16,
};

inline constexpr int kMaxGraphMarks = 6;
inline constexpr int kMaxKeepMarks = 10;
inline constexpr size_t kMaxGraphTitle = 16;

using History = std::vector<HistoryFields>;

enum class HistoryRow {
  Current,  // slot 0, the current test
  New,      // slot 1, a test added behind the current one
};

// What a row says about a test, taken when the row is filled.
struct HistoryFacts {
  std::string testPath;
  std::string testName;
  std::string enginePath;
  std::string camNumber;
  std::string testDate;
  std::string fileType;  // the type-of-cam-data list entry, empty when the list cannot be read
  std::string cylinderCount;
  std::string handCylinder;  // hand tests: the cylinder graphed, spec (3, 3) + 1
  bool electronics = false;
  std::string intakeLift, intakeDuration, exhaustLift, exhaustDuration;
};
// `metric`: the quick summary is taken at 1 mm instead of .050 inch.
HistoryFacts HistoryFactsOf(const CamTest& test, bool metric, const std::string& fileType);

bool IsMarked(const HistoryFields& row, HistoryField field);
bool IsEmptySlot(const HistoryFields& row);

// Puts the test into slot 0 or 1. A test already listed moves there with its
// marks and is refreshed; otherwise the last row not marked Save is dropped.
// False when the row could not be placed (every later row marked Save and
// the test not listed: nothing is dropped). `graph`: the caller's graph
// choice for a new row.
bool UpdateHistory(History& history, int historySize, HistoryRow target, const HistoryFacts& facts, bool graph = false);

// Asks, then moves the rows marked Save to the top (slot 0 stays) and
// empties the rest; reports how many were kept. False when not cleared.
bool ClearHistory(History& history, int historySize, Dialogs& dialogs);

// ---- The Test History window's grid ---------------------------------------------

inline constexpr int kHistoryColumns = 13;
enum HistoryColumn {
  kColPath = 0,
  kColGraph = 1,
  kColTitle = 2,
  kColSave = 3,
  kColCamNumber = 4,
  kColCylinders = 5,
  kColGraphCylinders = 6,
  kColIntakeLift = 7,
  kColIntakeDuration = 8,
  kColTestDate = 9,
  kColExhaustLift = 10,
  kColExhaustDuration = 11,
  kColFileType = 12,
};
const std::vector<std::string>& HistoryHeadings();
// The path column: lower case, within the test data folder `libraryRoot`
// the part after it, else the whole path up to 30 characters or "..." and
// its last 30.
std::string HistoryPathText(const std::string& path, const std::string& libraryRoot);
// The 13 cells of slot `slot`.
std::vector<std::string> HistoryCells(const History& history, int slot, const std::string& libraryRoot);
std::string HistoryHelpLine(bool fromGraph);

enum class HistoryMark { Graph, Keep };
// A click in "Graph?" or "Save?". `currentRowToldOnce` carries the one-time
// explanation of the current test's row. True when the row changed.
bool ToggleHistoryMark(History& history, int historySize, int slot, HistoryMark mark, Dialogs& dialogs,
                       bool& currentRowToldOnce);
// A click in "Std Graph Title": asks for the title (cut to 16 characters
// after asking). True when the title changed.
bool EditGraphTitle(History& history, int slot, Dialogs& dialogs);
// A click in "Cyl to Graph": the cylinders, each 1 to the row's cylinder
// count, comma-separated. True when stored.
bool EditGraphCylinders(History& history, int slot, Dialogs& dialogs);
// The cylinder list typed is one the row's test has.
bool ValidGraphCylinders(const std::string& text, int cylinderCount);

// ---- Printing -----------------------------------------------------------------------

inline constexpr const char* kHistoryReportTitle = "Test History";
inline constexpr const char* kHistoryHeading = "Log of Most Recent Tests plus Saved Tests (if any)";
// The columns printed: portrait leaves out "Graph?" and the graph title.
std::vector<int> PrintedHistoryColumns(PageOrientation orientation);
// Asks the report comment and, for portrait, whether to stop. Empty optional
// when printing is stopped.
std::optional<std::string> AskHistoryPrint(PageOrientation orientation, Dialogs& dialogs);

}  // namespace lobrix
