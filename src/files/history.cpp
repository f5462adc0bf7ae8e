/*
 * Maintains the test history log as rows of text fields, with slot 0 holding the current test and
 * slot 1 the newest previous one. UpdateHistory moves a test's existing row, or a freed row, up to
 * its slot, shifts the rows in between down, and refills it from the HistoryFacts that
 * HistoryFactsOf gathers from a CamTest. ClearHistory, ToggleHistoryMark and the edit functions
 * change marks and fields within the limits on Graph and Save marks. HistoryCells, HistoryPathText
 * and the printing helpers turn rows into grid and report text. SlotCount clamps historySize to
 * the vector's size for the slot scans.
 */
#include "files/history.h"

#include <algorithm>

#include "base/text.h"
#include "files/quick_summary.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string& F(HistoryFields& row, HistoryField f) { return row[static_cast<size_t>(f)]; }
const std::string& F(const HistoryFields& row, HistoryField f) { return row[static_cast<size_t>(f)]; }

// A count in a message: one leading blank when not negative.
std::string Count(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// Also clamps at 0, so a negative historySize makes every scan empty.
int SlotCount(const History& history, int historySize) {
  return std::clamp(historySize, 0, static_cast<int>(history.size()));
}

void Fill(HistoryFields& row, const HistoryFacts& facts) {
  // An all-blank cam number falls back to the test name. The title is lowercased and cut to
  // kMaxGraphTitle characters.
  const std::string& title = Trim(facts.camNumber).empty() ? facts.testName : facts.camNumber;
  F(row, kHistGraphTitle) = Lower(title).substr(0, kMaxGraphTitle);
  F(row, kHistCamNumber) = facts.camNumber;
  F(row, kHistTestDate) = facts.testDate;
  F(row, kHistEnginePath) = facts.enginePath;
  // Electronics tests take the cylinder count from the facts and keep the row's own cylinders to
  // graph, replacing them with "1" only when blank or zero. Other tests always show one cylinder
  // and graph the hand cylinder.
  if (facts.electronics) {
    F(row, kHistCylinderCount) = facts.cylinderCount;
    const std::string& g = F(row, kHistGraphCylinders);
    if (Trim(g).empty() || ParseLeadingNumber(g) == 0) F(row, kHistGraphCylinders) = "1";
  } else {
    F(row, kHistCylinderCount) = "1";
    F(row, kHistGraphCylinders) = facts.handCylinder;
  }
  F(row, kHistFileType) = facts.fileType;
  F(row, kHistTestPath) = facts.testPath;
  F(row, kHistIntakeDuration) = facts.intakeDuration;
  F(row, kHistIntakeLift) = facts.intakeLift;
  F(row, kHistExhaustDuration) = facts.exhaustDuration;
  F(row, kHistExhaustLift) = facts.exhaustLift;
  // An open flag that is already set is kept.
  if (Trim(F(row, kHistOpenFlag)).empty()) F(row, kHistOpenFlag) = "1";
}

int MarkCount(const History& history, int historySize, HistoryField field) {
  int n = 0;
  for (int i = 0; i < SlotCount(history, historySize); ++i)
    if (IsMarked(history[static_cast<size_t>(i)], field) || (field == kHistGraph && i == 0)) ++n;
  return n;
}

}  // namespace

HistoryFacts HistoryFactsOf(const CamTest& test, bool metric, const std::string& fileType) {
  HistoryFacts f;
  f.testPath = test.testPath;
  f.testName = test.testName;
  f.enginePath = test.enginePath;
  f.camNumber = test.Spec(kCamNumber);
  f.testDate = test.testDate;
  f.fileType = fileType;
  f.electronics = IsElectronicsTest(test);
  if (f.electronics) {
    // A zero or negative cylinders-to-test index falls back to the layout index plus one; a layout
    // index of 5 gives "6".
    int cylinders = ListIndex(test, kCylindersToTest);
    if (cylinders <= 0) cylinders = ListIndex(test, kLayoutCylinders) + 1;
    f.cylinderCount = std::to_string(cylinders);
  }
  f.handCylinder = std::to_string(ListIndex(test, kHandCylinder) + 1);
  QuickSummary q = ComputeQuickSummary(test, metric);
  f.intakeLift = q.intakeLift;
  f.intakeDuration = q.intakeDuration;
  f.exhaustLift = q.exhaustLift;
  f.exhaustDuration = q.exhaustDuration;
  return f;
}

// Only a value that parses to exactly 1 counts as marked, so "0", a blank or "2" do not.
bool IsMarked(const HistoryFields& row, HistoryField field) { return ParseLeadingNumber(F(row, field)) == 1; }

bool IsEmptySlot(const HistoryFields& row) { return Trim(F(row, kHistTestPath)).empty(); }

bool UpdateHistory(History& history, int historySize, HistoryRow target, const HistoryFacts& facts, bool graph) {
  const int slots = SlotCount(history, historySize);
  // Current targets slot 0 and Previous targets slot 1. With fewer than two shown slots, a
  // Previous update is refused.
  const int s = target == HistoryRow::Current ? 0 : 1;
  if (s >= slots) return false;
  auto at = [&history](int i) -> HistoryFields& { return history[static_cast<size_t>(i)]; };

  // The test's own row, when it is listed, moves up with its marks.
  int found = -1;
  const std::string wanted = Lower(facts.testPath);
  // The search is case-insensitive and runs bottom-up, only from s down. If the path is listed
  // twice, the row in the higher slot is taken.
  for (int i = slots - 1; i >= s; --i)
    if (!IsEmptySlot(at(i)) && Lower(F(at(i), kHistTestPath)) == wanted) {
      found = i;
      break;
    }
  HistoryFields row{};
  if (found >= 0) {
    row = at(found);
  } else if (!(s == 0 && IsEmptySlot(at(0)))) {
    for (int i = slots - 1; i >= 1 && found < 0; --i)
      if (!IsMarked(at(i), kHistKeep)) found = i;
    // Every later row is marked Save: the current test's slot is refilled,
    // a new row has no place.
    if (found < 0 && s == 1) return false;
    // For the current test with every later row marked Save, found stays 0, so nothing shifts and
    // slot 0 is simply overwritten.
    if (found < 0) found = 0;
  } else {
    // The target is an empty slot 0, so it is filled in place without shifting.
    found = 0;
  }
  // Shifts rows s through found - 1 down by one over row found; with s = 1 and found = 4, row 3
  // goes to 4, 2 to 3 and 1 to 2, which frees slot 1.
  for (int i = found; i > s; --i) at(i) = at(i - 1);

  // Filling a copy of the found row keeps the fields Fill does not set, such as its Save mark and,
  // for electronics tests, its graph cylinders.
  Fill(row, facts);
  // Only a previous-test row takes the graph flag, because slot 0 is always graphed.
  if (s == 1) F(row, kHistGraph) = graph ? "1" : "0";
  // The current test's row is never marked Save; a row leaving slot 0 for
  // slot 1 keeps its own mark.
  if (s == 0) F(row, kHistKeep) = "0";
  at(s) = row;
  return true;
}

bool ClearHistory(History& history, int historySize, Dialogs& dialogs) {
  Answer a = dialogs.Question("Clear out the History Log of the last" + Count(historySize) +
                                  " tests?\r\rIf you think you might want to review the results or recall any of the "
                                  "specs which produced these last" +
                                  Count(historySize) + " runs, answer No.  (Tests marked 'Save' are not erased.)",
                              "Clear Out the History Log", QuestionButtons::YesNo, Answer::No);
  if (a != Answer::Yes) return false;
  // Slot 0 is left alone. Save-marked, non-empty rows are packed up from slot 1 in their old
  // order, and the rest are blanked.
  const int slots = SlotCount(history, historySize);
  int kept = 0;
  for (int i = 1; i < slots; ++i) {
    HistoryFields& row = history[static_cast<size_t>(i)];
    if (!IsMarked(row, kHistKeep) || IsEmptySlot(row)) continue;
    // The write index 1 + kept never passes i, so no row is overwritten before it is read.
    history[static_cast<size_t>(1 + kept)] = row;
    ++kept;
  }
  for (int i = 1 + kept; i < slots; ++i) history[static_cast<size_t>(i)] = HistoryFields{};
  if (kept > 0)
    dialogs.Message(Count(kept) + " Tests were marked 'Save' and were moved to the top of the History Log list.",
                    "History Update");
  return true;
}

// ---- Grid ---------------------------------------------------------------------

const std::vector<std::string>& HistoryHeadings() {
  // Built once on first call and shared by every later call.
  static const std::vector<std::string> headings = {
      "Test File and Path", "Graph?", "Std Graph Title", "Save?",    "Cam #", "# Cyl",    "Cyl to Graph",
      "Int Lift",           "Dur",    "Test Date",       "Exh Lift", "Dur",   "File Type"};
  return headings;
}

std::string HistoryPathText(const std::string& path, const std::string& libraryRoot) {
  std::string p = Lower(path);
  std::string root = Lower(libraryRoot);
  // The root gets a trailing slash so that "/lib" does not match "/library/...". With root
  // "C:/Lib" and path "c:/lib/a/t1", the result is "a/t1".
  if (!root.empty() && root.back() != '/') root += '/';
  if (!root.empty() && StartsWith(p, root)) return p.substr(root.size());
  // Paths outside the root that are longer than 30 characters keep their last 30 behind "...", 33
  // characters in all.
  if (p.size() < 31) return p;
  return "..." + p.substr(p.size() - 30);
}

std::vector<std::string> HistoryCells(const History& history, int slot, const std::string& libraryRoot) {
  std::vector<std::string> cells(kHistoryColumns);
  // An out-of-range slot gives all-empty cells, while an empty slot still fills its path cell.
  if (slot < 0 || slot >= static_cast<int>(history.size())) return cells;
  const HistoryFields& row = history[static_cast<size_t>(slot)];
  cells[kColPath] = HistoryPathText(F(row, kHistTestPath), libraryRoot);
  if (IsEmptySlot(row)) return cells;
  // Slot 0 always shows Yes, as the current test is always graphed.
  cells[kColGraph] = slot == 0 || IsMarked(row, kHistGraph) ? "Yes" : "No";
  cells[kColTitle] = F(row, kHistGraphTitle);
  cells[kColSave] = IsMarked(row, kHistKeep) ? "Yes" : "No";
  cells[kColCamNumber] = F(row, kHistCamNumber);
  cells[kColCylinders] = F(row, kHistCylinderCount);
  cells[kColGraphCylinders] = F(row, kHistGraphCylinders);
  // Lift cells get a trailing double quote.
  cells[kColIntakeLift] = F(row, kHistIntakeLift) + "\"";
  cells[kColIntakeDuration] = F(row, kHistIntakeDuration);
  cells[kColTestDate] = F(row, kHistTestDate);
  cells[kColExhaustLift] = F(row, kHistExhaustLift) + "\"";
  cells[kColExhaustDuration] = F(row, kHistExhaustDuration);
  cells[kColFileType] = F(row, kHistFileType);
  return cells;
}

std::string HistoryHelpLine(bool fromGraph) {
  return fromGraph ? "Click in 'Graph?' column to select or de-select tests for graphing.  Slide button right for "
                     "more History info."
                   : "Click on Test Title (1st Column) to Open that test.  Click and slide button right for more "
                     "History info.";
}

bool ToggleHistoryMark(History& history, int historySize, int slot, HistoryMark mark, Dialogs& dialogs,
                       bool& currentRowToldOnce) {
  if (slot < 0 || slot >= SlotCount(history, historySize)) return false;
  HistoryFields& row = history[static_cast<size_t>(slot)];
  if (IsEmptySlot(row)) return false;
  if (slot == 0 && mark == HistoryMark::Graph) {
    // The caller owns currentRowToldOnce, so the explanation shows only while that flag is still
    // false.
    if (!currentRowToldOnce)
      dialogs.Message(
          "The current test (top row of History) is always marked 'Yes' and is always graphed.\r\rTo graph a "
          "different test by itself, go back and open that test.");
    currentRowToldOnce = true;
    return false;
  }
  if (slot == 0) return false;  // the current test's row is never marked Save
  const HistoryField field = mark == HistoryMark::Graph ? kHistGraph : kHistKeep;
  if (IsMarked(row, field)) {
    F(row, field) = "0";
    return true;
  }
  // Unmarking is always allowed, but marking is checked against the limit, where slot 0 already
  // counts once toward the Graph limit.
  const int limit = mark == HistoryMark::Graph ? kMaxGraphMarks : kMaxKeepMarks;
  if (MarkCount(history, historySize, field) >= limit) {
    const bool g = mark == HistoryMark::Graph;
    dialogs.Message("Only up to " + std::to_string(limit) + " tests can be selected to be " +
                    (g ? "graphed" : "saved") +
                    ".\r\rClick on a test already marked 'Yes' to de-select it.  Then you can click on this test to "
                    "select it for " +
                    (g ? "graphing." : "saving.") +
                    "\r\rIf you do not see all the tests marked Yes, click the slide bar at the right side of this "
                    "screen to see all" +
                    Count(historySize) + " tests.");
    return false;
  }
  F(row, field) = "1";
  return true;
}

bool EditGraphTitle(History& history, int slot, Dialogs& dialogs) {
  if (slot < 0 || slot >= static_cast<int>(history.size())) return false;
  HistoryFields& row = history[static_cast<size_t>(slot)];
  if (IsEmptySlot(row)) return false;
  std::string offer = F(row, kHistGraphTitle);
  // Loops until a title fits and is accepted, or until the input is cancelled or left empty. A
  // rejected shortened title is offered again for editing.
  for (;;) {
    auto typed = dialogs.Input("Edit this Graph Title (16 characters max).", "Edit Test Title", offer);
    if (!typed || typed->empty()) return false;
    // An entry longer than kMaxGraphTitle is cut to its first kMaxGraphTitle characters and shown
    // for confirmation.
    if (typed->size() <= kMaxGraphTitle) {
      F(row, kHistGraphTitle) = *typed;
      return true;
    }
    std::string cut = typed->substr(0, kMaxGraphTitle);
    Answer a = dialogs.Question("The Graph Title had to be shortened to:\r\r   " + cut + "\r\rIs this name OK?",
                                "16 Characters Max", QuestionButtons::YesNo, Answer::Yes);
    if (a == Answer::Yes) {
      F(row, kHistGraphTitle) = cut;
      return true;
    }
    offer = cut;
  }
}

// Each comma-separated part must be one to three digits within 1 to cylinderCount. An empty text,
// an empty part as in "1,,3", or a trailing comma fails.
bool ValidGraphCylinders(const std::string& text, int cylinderCount) {
  size_t start = 0;
  bool any = false;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
    // The three-digit cap keeps stoi from overflowing before the range check.
    if (part.size() > 3) return false;
    const int n = std::stoi(part);
    if (n < 1 || n > cylinderCount) return false;
    any = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return any;
}

bool EditGraphCylinders(History& history, int slot, Dialogs& dialogs) {
  if (slot < 0 || slot >= static_cast<int>(history.size())) return false;
  HistoryFields& row = history[static_cast<size_t>(slot)];
  if (IsEmptySlot(row)) return false;
  auto typed = dialogs.Input(
      "Enter the cylinder numbers to included in the Graph or Report, seperated by a comma.  For example:\r    1, 3, 4",
      "Enter Cylinder Numbers", F(row, kHistGraphCylinders));
  if (!typed || Trim(*typed).empty()) return false;
  // A blank or odd cylinder count is clamped to 1 through 16, so cylinder 1 is always allowed.
  const long long count = RoundHalfEven(ParseLeadingNumber(F(row, kHistCylinderCount)));
  const int cylinders = NarrowToInt(std::clamp(count, 1LL, 16LL));
  if (!ValidGraphCylinders(*typed, cylinders)) {
    dialogs.Message("The cylinder numbers must be from 1 to" + Count(cylinders) + ", seperated by a comma.",
                    "Enter Cylinder Numbers");
    return false;
  }
  // Stored trimmed but otherwise as typed, spacing around the commas included.
  F(row, kHistGraphCylinders) = Trim(*typed);
  return true;
}

// ---- Printing -------------------------------------------------------------------

std::vector<int> PrintedHistoryColumns(PageOrientation orientation) {
  std::vector<int> cols;
  for (int c = 0; c < kHistoryColumns; ++c)
    if (orientation == PageOrientation::Landscape || (c != kColGraph && c != kColTitle)) cols.push_back(c);
  return cols;
}

std::optional<std::string> AskHistoryPrint(PageOrientation orientation, Dialogs& dialogs) {
  // Returns nullopt when the user stops at the portrait warning or cancels the comment; an empty
  // comment still lets printing go ahead.
  if (orientation == PageOrientation::Portrait) {
    Answer a = dialogs.Question(
        "The History Log prints best in Landscape orientation; in Portrait the 'Graph?' and 'Graph Title' columns "
        "are left out so that the others fit the page.\r\rStop printing now?",
        "Stop Printing ?", QuestionButtons::YesNo, Answer::No);
    if (a == Answer::Yes) return std::nullopt;
  }
  auto comment = dialogs.Input("Enter a comment which will be printed at the top of each page of the report.",
                               "Report Comment", "");
  if (!comment) return std::nullopt;
  return Trim(*comment);
}

}  // namespace lobrix
