/*
 * Builds the behaviours of the calculation menus: the graph and report choices (menus 1 and 2),
 * writing the current test as another program's cam file (menu 20), and reading such a file as a
 * new test (menu 65), plus a factory for the other numbered menus. Each behaviour fills its rows
 * in SetUp from the saved configuration and run state in the AppContext, re-derives which rows are
 * enabled or visible in Recalculate, and in Act writes the rows back to the configuration and run
 * memory before calling a hook. Free helpers clean typed cylinder lists, copy saved choices into
 * the analysis's output choices, pick the first lobe to output, and turn the saved cam-file
 * request into and out of its text slots.
 */
#include "shell/calc_menus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/text.h"
#include "editing/lobe_edits.h"
#include "files/cam_number_menu.h"
#include "files/library.h"
#include "interchange/cam_file_menus.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "setup/cylinder_offsets.h"

namespace lobrix {

namespace {

// Rows of the graph and report menus.
enum OutputRow {
  // A row's saved slot is its row number minus one; for example, row 6 is kept in slot 5.
  kTypeRow = 1,
  kFirstIncludeRow = 2,  // lift, velocity, acceleration, jerk: rows 2 to 5
  kLastIncludeRow = 5,
  // SetUpCylinderBox hides this row in both menus, and each Act still stores its index;
  // ApplyOutputChoices copies nothing from slot 8.
  kPassedOnRow = 9,  // an option passed on unchanged; never shown
  kCylinderChoiceRow = 12,
  kCylinderListRow = 13,
  // Shown in the graph menu only; the report menu keeps no lobe-letter choice.
  kLobeLetterRow = 14,
};
// Report types from this list index on do not use rows 2 to 11.
constexpr int kFirstTableReport = 6;
// The extra-smoothing summary every lobe gets before lobes are compared.

template <size_t N>
bool AnyChosen(const std::array<int, N>& saved) {
  // True when any saved slot holds a nonzero index; all-zero slots read as never saved, so the
  // menu defaults are used unless this run already chose through the menu.
  return std::any_of(saved.begin(), saved.end(), [](int v) { return v != 0; });
}

// A saved index selects its entry, held inside the list; without a saved
// choice the menu's default is taken.
void Select(CalcRow& row, bool chosen, int saved, int fallback) { row.Choose(chosen ? saved : fallback); }

// A row with no selection (index -1) is stored as 0, so saved slots never hold a negative index.
int IndexOrZero(const CalcRow& row) { return std::max(row.index, 0); }

// Appends the word to row 12's caption and brings back this run's typed cylinder list. With
// "Graph", for example, the box caption reads "Cylinders to Graph".
void SetUpCylinderBox(CalcMenu& menu, const char* word, const std::string& list) {
  menu.boxCaption = std::string("Cylinders to ") + word;
  menu.Row(kCylinderChoiceRow).def.caption += word;
  menu.Row(kCylinderListRow).text = list;
  menu.Row(kPassedOnRow).visible = false;
}

// ---- Menu 1 ------------------------------------------------------------------

class GraphMenu : public CalcBehaviour {
 public:
  GraphMenu(AppContext& ctx, CalcMenuHooks& hooks) : ctx_(ctx), hooks_(hooks) {}

  // A single chosen flag decides for every row whether saved indexes or menu defaults are used, so
  // saved and default values are never mixed.
  void SetUp(CalcMenu& menu) override {
    const Configuration& c = ctx_.run.config;
    const auto& g = c.graphChoices;
    const bool chosen =
        ctx_.run.outputMenus.graphChosen || AnyChosen(g) || c.cylindersToGraph != 0 || c.graphLetterSuffix != 0;
    Select(menu.Row(kTypeRow), chosen, g[0], 1);
    // By default only row 2 (lift) gets index 0, which Act reads as included; rows 3 to 5 get 1.
    for (int r = 2; r <= 5; ++r) Select(menu.Row(r), chosen, g[static_cast<size_t>(r - 1)], r == 2 ? 0 : 1);
    for (int r = 6; r <= 8; ++r) Select(menu.Row(r), chosen, g[static_cast<size_t>(r - 1)], 3);
    Select(menu.Row(kPassedOnRow), chosen, g[8], 0);
    Select(menu.Row(10), chosen, g[9], 1);
    Select(menu.Row(11), chosen, g[10], 1);
    Select(menu.Row(kCylinderChoiceRow), chosen, c.cylindersToGraph, 0);
    Select(menu.Row(kLobeLetterRow), chosen, c.graphLetterSuffix, 0);
    // When no type ended up selected, the first type is taken, so Act always has a type text for
    // the output name.
    if (menu.Row(kTypeRow).index < 0) menu.Row(kTypeRow).Choose(0);
    menu.Row(kTypeRow).extraWidth = 1000;
    menu.extraWindowWidth = 700;
    SetUpCylinderBox(menu, "Graph", ctx_.run.outputMenus.graphCylinders);
    const LobeArrangement a = ArrangementOf(ctx_.test);
    // The lobe-letter choice matters only for electronics tests with more than one intake or
    // exhaust lobe per cylinder.
    menu.Row(kLobeLetterRow).enabled =
        IsElectronicsTest(ctx_.test) && (a.intakePerCylinder > 1 || a.exhaustPerCylinder > 1);
  }

  void Recalculate(CalcMenu& menu) override {
    // Rows 6 to 8 hold the scales for velocity, acceleration and jerk. Each scale row is editable
    // only while rows 3 to 5 include its quantity (index 0).
    for (int r = 6; r <= 8; ++r) menu.Row(r).enabled = menu.Row(r - 3).index == 0;
    // The typed list applies only to cylinder choices at or after Listed in CylinderChoice order.
    menu.Row(kCylinderListRow).enabled = menu.Row(kCylinderChoiceRow).index >= static_cast<int>(CylinderChoice::Listed);
  }

  LeaveRule LeaveRuleFor(int row) const override {
    // The typed cylinder list gets cleaned up on leaving, while every other row gets a range
    // check.
    return row == kCylinderListRow ? LeaveRule::Own : LeaveRule::CheckRange;
  }
  void LeaveOwn(CalcMenu& menu, int row, Dialogs& dialogs) override { NormaliseRow(ctx_.test, menu, row, dialogs); }
  bool AlwaysChecksLimits() const override { return true; }

  MenuClose Act(CalcMenu& menu, Dialogs&) override {
    Configuration& c = ctx_.run.config;
    auto& g = c.graphChoices;
    g[0] = IndexOrZero(menu.Row(kTypeRow));
    // Index 0 of an include row means the quantity is included.
    bool anyIncluded = false;
    for (int r = kFirstIncludeRow; r <= kLastIncludeRow; ++r) {
      g[static_cast<size_t>(r - 1)] = IndexOrZero(menu.Row(r));
      anyIncluded = anyIncluded || menu.Row(r).index == 0;
    }
    // Nothing included graphs the lift.
    if (!anyIncluded) g[1] = 0;
    // Rows 6 to 11 are stored whatever their enabled state, so disabled scale rows keep their last
    // index.
    for (int r = 6; r <= 11; ++r) g[static_cast<size_t>(r - 1)] = IndexOrZero(menu.Row(r));
    c.cylindersToGraph = IndexOrZero(menu.Row(kCylinderChoiceRow));
    c.graphLetterSuffix = IndexOrZero(menu.Row(kLobeLetterRow));
    OutputMenuMemory& m = ctx_.run.outputMenus;
    m.graphCylinders = menu.Row(kCylinderListRow).text;
    // The trimmed type text also becomes the analysis's current output name.
    m.graphType = Trim(menu.Row(kTypeRow).Choice());
    m.graphChosen = true;
    ctx_.analysis.currentOutputName = m.graphType;
    // The new choices reach the analysis before the graph hook runs, so the graph uses them.
    ApplyOutputChoices(c, ctx_.analysis.choices);
    if (hooks_.openGraph) hooks_.openGraph();
    return MenuClose::Close;
  }

  // Shared with the report menu. Pieces beyond the list's maximum are dropped with a message, and
  // the row's text is replaced by the cleaned list.
  static void NormaliseRow(const CamTest& test, CalcMenu& menu, int row, Dialogs& dialogs) {
    CylinderListResult r = NormaliseCylinderList(menu.Row(row).text, ArrangementOf(test).cylinders);
    if (r.tooMany) dialogs.Message(kOnlyFiveCylinders);
    menu.Row(row).text = r.text;
  }

 private:
  AppContext& ctx_;
  CalcMenuHooks& hooks_;
};

// ---- Menu 2 ------------------------------------------------------------------

class ReportMenu : public CalcBehaviour {
 public:
  ReportMenu(AppContext& ctx, CalcMenuHooks& hooks) : ctx_(ctx), hooks_(hooks) {}

  void SetUp(CalcMenu& menu) override {
    const Configuration& c = ctx_.run.config;
    const auto& s = c.reportChoices;
    // Unlike the graph menu, there is no letter-suffix setting to check.
    const bool chosen = ctx_.run.outputMenus.reportChosen || AnyChosen(s) || c.cylindersToReport != 0;
    for (int r = 1; r <= 11; ++r) {
      // Default indexes: rows 1 and 10 take 1, row 11 takes 3, and every other row takes 0, so all
      // four quantities are included.
      const int fallback = r == 1 || r == 10 ? 1 : (r == 11 ? 3 : 0);
      Select(menu.Row(r), chosen, s[static_cast<size_t>(r - 1)], fallback);
    }
    // The report's cylinder choice defaults to index 1, where the graph's defaults to 0.
    Select(menu.Row(kCylinderChoiceRow), chosen, c.cylindersToReport, 1);
    if (menu.Row(kTypeRow).index < 0) menu.Row(kTypeRow).Choose(0);
    menu.Row(6).extraWidth = 800;
    menu.Row(8).extraWidth = 800;
    menu.Row(7).extraWidth = -500;
    menu.extraWindowWidth = 700;
    SetUpCylinderBox(menu, "Report", ctx_.run.outputMenus.reportCylinders);
  }

  void Recalculate(CalcMenu& menu) override {
    // Types at list index 6 or later are table reports; for example, type index 5 keeps rows 2 to
    // 11 enabled and index 6 disables them.
    const bool perDegree = menu.Row(kTypeRow).index < kFirstTableReport;
    for (int r = 2; r <= 11; ++r) menu.Row(r).enabled = perDegree;
    menu.Row(kCylinderListRow).enabled = menu.Row(kCylinderChoiceRow).index >= static_cast<int>(CylinderChoice::Listed);
    // Cam-card types take no cylinder choice.
    menu.Row(kCylinderChoiceRow).enabled = !TraitsOf(menu.Row(kTypeRow).Choice()).camCard;
  }

  LeaveRule LeaveRuleFor(int row) const override {
    return row == kCylinderListRow ? LeaveRule::Own : LeaveRule::CheckRange;
  }
  void LeaveOwn(CalcMenu& menu, int row, Dialogs& dialogs) override {
    GraphMenu::NormaliseRow(ctx_.test, menu, row, dialogs);
  }
  bool AlwaysChecksLimits() const override { return true; }

  MenuClose Act(CalcMenu& menu, Dialogs&) override {
    Configuration& c = ctx_.run.config;
    // All eleven rows are stored, including disabled and hidden ones.
    for (int r = 1; r <= 11; ++r) c.reportChoices[static_cast<size_t>(r - 1)] = IndexOrZero(menu.Row(r));
    c.cylindersToReport = IndexOrZero(menu.Row(kCylinderChoiceRow));
    OutputMenuMemory& m = ctx_.run.outputMenus;
    m.reportCylinders = menu.Row(kCylinderListRow).text;
    m.reportType = Trim(menu.Row(kTypeRow).Choice());
    m.reportChosen = true;
    ApplyOutputChoices(c, ctx_.analysis.choices);
    // A cam card goes to its own hook, and no output series is made for it.
    if (TraitsOf(m.reportType).camCard) {
      if (hooks_.openCamCard) hooks_.openCamCard();
      return MenuClose::Close;
    }
    // The report starts at the lobe of the first chosen cylinder and is shown only when the series
    // has at least one row.
    const int lobe = FirstOutputLobe(ctx_.test, c.cylindersToReport, m.reportCylinders);
    PrepareReport(ctx_, m.reportType);
    OutputSeries series = MakeOutput(ctx_, OutputMode::Report, m.reportType, lobe);
    if (series.rowCount > 0 && hooks_.showReport) hooks_.showReport(series, m.reportType);
    return MenuClose::Close;
  }

 private:
  AppContext& ctx_;
  CalcMenuHooks& hooks_;
};

// ---- Menu 20: the current test as a cam file of another program -------------

enum CamDrRow { kFileTypeRow = 1, kFileNameRow, kDestinationRow, kCompanionRow, kNotSmoothedRow, kLobeToUseRow };

class CamDrMenu : public CalcBehaviour {
 public:
  explicit CamDrMenu(AppContext& ctx) : ctx_(ctx) {}

  // The rows come from the saved request and the test; the view then decides which rows are shown
  // and adds to the note.
  void SetUp(CalcMenu& menu) override {
    const CamDrMenuRows rows = CamDrRowsFrom(SavedCamFileRequest(ctx_.run.config), ctx_.test);
    menu.Row(kFileTypeRow).Choose(rows.fileType);
    menu.Row(kFileNameRow).text = rows.fileName;
    menu.Row(kDestinationRow).text = rows.destination;
    menu.Row(kCompanionRow).Choose(rows.companionFiles);
    menu.Row(kNotSmoothedRow).Choose(rows.notSmoothed);
    const CamDrMenuView view = CamDrView(rows, ctx_.test, ctx_.prefs);
    menu.Row(kNotSmoothedRow).visible = view.notSmoothedShown;
    menu.Row(kLobeToUseRow).visible = view.lobeToUseShown;
    menu.note += view.noteAddition;
    // Room for the "Browse" button beside the destination.
    menu.extraWindowWidth = 1000;
    // Filled after the visibility is set, because FillLobeList does nothing while the lobe row is
    // hidden.
    FillLobeList(menu, view, rows.lobeToUse);
  }
  void Recalculate(CalcMenu& menu) override {
    // Read back from the menu each time, so the view follows the user's current choices rather
    // than the saved ones.
    const CamDrMenuRows rows = RowsOf(menu);
    const CamDrMenuView view = CamDrView(rows, ctx_.test, ctx_.prefs);
    menu.Row(kCompanionRow).enabled = view.companionFilesEnabled;
    menu.Row(kLobeToUseRow).visible = view.lobeToUseShown;
    // The lobe list follows the file type; the chosen index stays.
    FillLobeList(menu, view, menu.Row(kLobeToUseRow).index);
  }
  // Leaving any row runs Recalculate, so the companion and lobe rows follow every change.
  LeaveRule LeaveRuleFor(int) const override { return LeaveRule::Recalculate; }
  bool HasBrowseButton(int row) const override { return row == kDestinationRow; }
  bool AlwaysChecksLimits() const override { return true; }
  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    // The saved request goes to CamDrMakeFile and is written back to the configuration only when
    // that returns Close; otherwise the menu stays open and the saved settings are left as they
    // were.
    CamFileRequest kept = SavedCamFileRequest(ctx_.run.config);
    CamFileContext camCtx{ctx_.test, ctx_.prefs, ctx_.analysis, dialogs, ctx_.folder, ctx_.clock.Now()};
    if (CamDrMakeFile(camCtx, RowsOf(menu), kept) != MenuOutcome::Close) return MenuClose::StayOpen;
    StoreCamFileRequest(kept, ctx_.run.config);
    return MenuClose::Close;
  }

 private:
  // Unselected lists read as index 0, while their text comes from Choice() as it stands.
  static CamDrMenuRows RowsOf(const CalcMenu& menu) {
    CamDrMenuRows rows;
    rows.fileType = IndexOrZero(menu.Row(kFileTypeRow));
    rows.fileTypeText = menu.Row(kFileTypeRow).Choice();
    rows.fileName = menu.Row(kFileNameRow).text;
    rows.destination = menu.Row(kDestinationRow).text;
    rows.companionFiles = IndexOrZero(menu.Row(kCompanionRow));
    rows.notSmoothed = IndexOrZero(menu.Row(kNotSmoothedRow));
    rows.lobeToUse = IndexOrZero(menu.Row(kLobeToUseRow));
    rows.lobeToUseText = menu.Row(kLobeToUseRow).Choice();
    return rows;
  }
  // Replaces the lobe entries with the view's and holds the index inside the new list; for
  // example, index 4 with three entries becomes 2, and an empty list leaves nothing chosen (-1).
  static void FillLobeList(CalcMenu& menu, const CamDrMenuView& view, int index) {
    if (!view.lobeToUseShown) return;
    CalcRow& row = menu.Row(kLobeToUseRow);
    row.def.entries = view.lobeToUseEntries;
    const int last = static_cast<int>(row.def.entries.size()) - 1;
    row.Choose(last < 0 ? -1 : std::clamp(index, 0, last));
  }
  AppContext& ctx_;
};

// ---- Menu 65: a cam file of another program as a new test ---------------------

class CamFileMenu : public CalcBehaviour {
 public:
  CamFileMenu(AppContext& ctx, CalcMenuHooks& hooks) : ctx_(ctx), hooks_(hooks) {}

  // Without a pending cam file the menu is left as defined. view_ and rows_ are kept in members,
  // so Recalculate, LeaveOwn and Act work on the same state.
  void SetUp(CalcMenu& menu) override {
    if (!ctx_.run.pendingCamFile) return;
    const CamFileSource& source = *ctx_.run.pendingCamFile;
    view_ = CamFileViewFor(source, ctx_.folder, ctx_.prefs.FolderTermOrDefault(), rows_, ctx_.dialogs);
    menu.frameCaption = view_.frameTitle;
    menu.extraWindowWidth = 3800;
    menu.left = 1000;
    menu.group2Left = 4000;
    // The first group's wide lists end before the second group begins (a
    // Yes/No list is narrow already).
    for (int r : {1, 2, 3}) menu.Row(r).extraWidth = r == 2 && !view_.kindCaption.empty() ? 0 : -750;
    menu.Row(1).Choose(rows_.lifterType);
    // With a kind caption from the view, row 2 turns into a Yes/No question.
    if (!view_.kindCaption.empty()) {
      menu.Row(2).def.caption = view_.kindCaption;
      menu.Row(2).def.entries = {"Yes", "No"};
    }
    menu.Row(2).Choose(rows_.kind);
    // With lobe pair names from the view, row 3 becomes the lobe-to-use list.
    if (!view_.pairNames.empty()) {
      menu.Row(3).def.caption = "Lobe to Use";
      menu.Row(3).def.entries = view_.pairNames;
    }
    menu.Row(3).Choose(rows_.row3);
    // Rows 4 to 9 show the six timing texts in order.
    for (int r = 4; r <= 9; ++r) menu.Row(r).text = rows_.timing[static_cast<size_t>(r - 4)];
    menu.Row(10).visible = false;
    menu.Row(11).text = rows_.testName;
    menu.Row(12).def.entries = view_.folders;
    const auto at = std::find(view_.folders.begin(), view_.folders.end(), rows_.folderName);
    // No folder is chosen when the file's own folder is not in the list.
    menu.Row(12).index = at == view_.folders.end() ? -1 : static_cast<int>(at - view_.folders.begin());
    // Row 13 (a new folder name) is enabled by Recalculate only while row 12's first entry is
    // chosen.
    menu.Row(13).enabled = false;
    menu.note += view_.noteAddition;
  }
  void Recalculate(CalcMenu& menu) override {
    if (!ctx_.run.pendingCamFile) return;
    ReadRows(menu);
    // The rows are read first, so the recalculation works on what the user has just entered. Row 9
    // then shows the recalculated sixth timing value.
    RecalculateCamFileRows(*ctx_.run.pendingCamFile, view_, rows_);
    const auto enabled = CamFileEnabledRows(*ctx_.run.pendingCamFile, rows_);
    for (int r = 1; r <= 9; ++r) menu.Row(r).enabled = enabled[static_cast<size_t>(r - 1)];
    menu.Row(9).text = rows_.timing[5];
    menu.Row(13).enabled = menu.Row(12).index == 0;
  }
  LeaveRule LeaveRuleFor(int row) const override {
    // Row 13 gets its own handler, and the test name in row 11 is not checked on leaving.
    if (row == 13) return LeaveRule::Own;
    return row == 11 ? LeaveRule::Ignore : LeaveRule::CheckRange;
  }
  void LeaveOwn(CalcMenu& menu, int row, Dialogs& dialogs) override {
    // A new folder named in row 13 is made at once and chosen.
    const std::string word = ctx_.prefs.FolderTermOrDefault();
    // A name that fails CheckName or NameUsable, an existing folder, or a failure to make the
    // folder all leave the typed text in row 13 and the list unchanged.
    const std::string name = CheckName(Trim(menu.Row(row).text), word, dialogs);
    if (!NameUsable(name)) return;
    if (std::filesystem::is_directory(LibraryPath(ctx_.folder, name, ""))) {
      dialogs.Message("This " + word + " Name already exists.");
      return;
    }
    if (const std::string problem = MakeLibraryFolder(ctx_.folder, name); !problem.empty()) {
      dialogs.Message(problem);
      return;
    }
    // On success the new folder goes at the end of the list and is chosen, and row 13 is cleared
    // and disabled.
    view_.folders.push_back(name);
    menu.Row(12).def.entries = view_.folders;
    menu.Row(12).Choose(static_cast<int>(view_.folders.size()) - 1);
    menu.Row(13).text.clear();
    menu.Row(13).enabled = false;
  }
  bool AlwaysChecksLimits() const override { return true; }
  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    // With no pending file there is nothing to import, so the menu just closes.
    if (!ctx_.run.pendingCamFile) return MenuClose::Close;
    ReadRows(menu);
    CamFileImportContext importCtx{ctx_.test, ctx_.folder, ctx_.prefs, dialogs};
    // On failure the pending file is kept, so the user can correct the rows and try again.
    if (CamFileMakeFile(importCtx, *ctx_.run.pendingCamFile, rows_) != MenuOutcome::Close) return MenuClose::StayOpen;
    ctx_.run.pendingCamFile.reset();
    ctx_.run.testLoaded = true;
    if (hooks_.camFileRead) hooks_.camFileRead();
    return MenuClose::Close;
  }

 private:
  void ReadRows(const CalcMenu& menu) {
    // The lifter type keeps -1 for no selection, where the other lists read as 0.
    rows_.lifterType = menu.Row(1).index;
    rows_.kind = IndexOrZero(menu.Row(2));
    rows_.kindText = menu.Row(2).Choice();
    rows_.row3 = IndexOrZero(menu.Row(3));
    for (int r = 4; r <= 9; ++r) rows_.timing[static_cast<size_t>(r - 4)] = menu.Row(r).text;
    rows_.testName = menu.Row(11).text;
    rows_.folderName = menu.Row(12).Choice();
  }
  AppContext& ctx_;
  CalcMenuHooks& hooks_;
  CamFileMenuRows rows_;
  CamFileMenuView view_;
};

}  // namespace

// Splits the text at commas; the loop runs while start is at most the length, so a trailing comma
// gives one more empty piece, and each piece counts toward the maximum. Each counted piece is read
// as a leading number, rounded half to even, and kept only if it lies from 1 to the cylinder
// count; duplicates stay. For example, "3,9,2.5" with 8 cylinders gives "3, 2". Blank text returns
// an empty list with tooMany false.
CylinderListResult NormaliseCylinderList(const std::string& typed, int cylinders) {
  CylinderListResult r;
  if (Trim(typed).empty()) return r;
  size_t start = 0;
  int piece = 0;
  while (start <= typed.size()) {
    size_t comma = typed.find(',', start);
    if (comma == std::string::npos) comma = typed.size();
    const std::string text = typed.substr(start, comma - start);
    if (++piece > kMaxListedCylinders) {
      r.tooMany = true;
    } else {
      const int n = NarrowToInt(RoundHalfEven(ParseLeadingNumber(text)));
      if (n >= 1 && n <= cylinders) r.text += (r.text.empty() ? "" : ", ") + std::to_string(n);
    }
    start = comma + 1;
  }
  return r;
}

// Copies the saved menu slots into the analysis's choices. Slot 0 (the type) and slot 8 are not
// copied for either menu, and report slots 5 to 7 come from rows 6 to 8.
void ApplyOutputChoices(const Configuration& config, OutputChoices& choices) {
  const auto& g = config.graphChoices;
  for (size_t i = 0; i < 4; ++i) choices.graphInclude[i] = g[1 + i];
  for (size_t i = 0; i < 3; ++i) choices.graphScale[i] = g[5 + i];
  choices.graphSmoothing = g[9];
  choices.graphDerivativeSmoothing = g[10];
  const auto& r = config.reportChoices;
  for (size_t i = 0; i < 4; ++i) choices.reportInclude[i] = r[1 + i];
  choices.reportTrueUnits = r[5];
  choices.reportRowStep = r[6];
  choices.reportDegreeLabels = r[7];
  choices.reportSmoothing = r[9];
  choices.reportDerivativeSmoothing = r[10];
}

// Without a listed choice, or with an empty cleaned list, the first cylinder is used.
int FirstOutputLobe(const CamTest& test, int cylinderChoice, const std::string& cylinderList) {
  int cylinder = 1;
  if (cylinderChoice >= static_cast<int>(CylinderChoice::Listed)) {
    CylinderListResult r = NormaliseCylinderList(cylinderList, ArrangementOf(test).cylinders);
    if (!r.text.empty()) cylinder = NarrowToInt(RoundHalfEven(ParseLeadingNumber(r.text)));
  }
  const LobeArrangement a = ArrangementOf(test);
  const bool paired = a.intakePerCylinder <= 1 && a.exhaustPerCylinder <= 1;
  // With at most one intake and one exhaust lobe per cylinder, lobes come in pairs: cylinder 3
  // gives lobe 4. Otherwise cylinder 3 gives lobe 2.
  const int lobe = paired ? 2 * (cylinder - 1) : cylinder - 1;
  // Held from 0 to the last lobe; a test with no lobes gives 0.
  return std::clamp(lobe, 0, std::max(test.lobeCount - 1, 0));
}

CamFileRequest SavedCamFileRequest(const Configuration& config) {
  const auto& saved = config.camFileOutput;
  auto index = [&](size_t i) {
    const double v = ParseLeadingNumber(saved[i]);
    // Values of magnitude 1e6 or more read as 0, so NarrowToInt only ever receives values in
    // range.
    return std::abs(v) < 1e6 ? NarrowToInt(RoundHalfEven(v)) : 0;
  };
  CamFileRequest r;
  r.fileType = index(0);
  r.baseName = saved[1];
  r.folder = saved[2];
  r.companionFiles = index(3);
  r.notSmoothed = index(4);
  r.lobeToUse = index(5);
  return r;
}

// The reverse of SavedCamFileRequest: the six slots in the same order, with indexes written as
// decimal text.
void StoreCamFileRequest(const CamFileRequest& request, Configuration& config) {
  auto& saved = config.camFileOutput;
  saved[0] = std::to_string(request.fileType);
  saved[1] = request.baseName;
  saved[2] = request.folder;
  saved[3] = std::to_string(request.companionFiles);
  saved[4] = std::to_string(request.notSmoothed);
  saved[5] = std::to_string(request.lobeToUse);
}

// Checks three fixed install folders in order with the given exists test. The first folder that
// holds the program's executable is announced, and its CamFiles subfolder is returned. When none
// matches, the user is told to browse and nothing is returned.
std::optional<std::string> FindPistoraPro(Dialogs& dialogs, const std::function<bool(const std::string&)>& exists) {
  struct Place {
    const char* folder;
    const char* version;
  };
  static constexpr Place kPlaces[] = {{"C:\\Program Files\\Tervane\\Pistora Pro v3.5", "3.5"},
                                      {"C:\\Tervane.qvx\\NRP33", "3.3"},
                                      {"C:\\Tervane.qvx\\NRP", "2.1"}};
  for (const Place& p : kPlaces) {
    if (!exists(std::string(p.folder) + "\\NRP.exe")) continue;
    dialogs.Message(std::string("Pistora Pro ") + p.version +
                    " found and its path will be loaded for the 'File Destination Path'.");
    return std::string(p.folder) + "\\CamFiles";
  }
  dialogs.Message(
      "Pistora Pro was not found in its default location.  Use the 'Browse' screen coming up to find your location "
      "of Pistora Pro.");
  return std::nullopt;
}

// Works on lobes 0 and 1 only. The shift is doubled, and it is negated when the intake is copied
// onto the exhaust.
void ApplyLobeEdit(CamTest& test, LobeEdit edit, double shift) {
  LobeData& intake = test.Lobe(0);
  LobeData& exhaust = test.Lobe(1);
  switch (edit) {
    case LobeEdit::CopyIntakeToExhaust: CopyLobe(intake, exhaust, -2 * shift); break;
    case LobeEdit::CopyExhaustToIntake: CopyLobe(exhaust, intake, 2 * shift); break;
    case LobeEdit::Swap: SwapLobes(exhaust, intake, 2 * shift); break;
  }
}

// Numbers outside the switch fall through to the edit menu.
std::unique_ptr<CalcBehaviour> MakeCalcBehaviour(AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks) {
  switch (number) {
    case CalcMenuNumber::Graph: return std::make_unique<GraphMenu>(ctx, hooks);
    case CalcMenuNumber::Report: return std::make_unique<ReportMenu>(ctx, hooks);
    case CalcMenuNumber::LifterBoreAngle:
    case CalcMenuNumber::CamLayout:
      return MakeLayoutDetailsMenu(number, ctx.test, hooks.designName, hooks.layoutResult);
    case CalcMenuNumber::Time: return MakeTimeMenu(ctx.test, ctx.clock);
    case CalcMenuNumber::Operator: return MakeOperatorMenu(ctx.test, ctx.folder);
    case CalcMenuNumber::CamNumber:
    case CalcMenuNumber::NewTestNumber:
      return MakeCamNumberMenu(
          {number, ctx.test, ctx.folder, ctx.dialogs, ctx.prefs.FolderTermOrDefault(), hooks.assignNumber});
    case CalcMenuNumber::Edit: return MakeEditMenu(ctx.test, ApplyLobeEdit);
    case CalcMenuNumber::AngleDistance1:
    case CalcMenuNumber::AngleDistance2:
    case CalcMenuNumber::AngleDistance3: return MakeAngleDistanceMenu(number, hooks.angleDistance);
    case CalcMenuNumber::CamDr: return std::make_unique<CamDrMenu>(ctx);
    case CalcMenuNumber::CamFile: return std::make_unique<CamFileMenu>(ctx, hooks);
  }
  return MakeEditMenu(ctx.test, ApplyLobeEdit);
}

std::unique_ptr<CalcMenuSession> OpenCalcMenu(AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks) {
  return std::make_unique<CalcMenuSession>(ctx.folder, number, MakeCalcBehaviour(ctx, number, hooks), ctx.dialogs);
}

// Electronics tests refuse lobe editing with a message; any other test may be edited.
bool MayEditLobes(const CamTest& test, Dialogs& dialogs) {
  if (!IsElectronicsTest(test)) return true;
  dialogs.Message(kElectronicsEditRefusal);
  return false;
}

}  // namespace lobrix
