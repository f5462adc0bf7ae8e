#include "shell/calc_menus.h"

#include <algorithm>

#include "base/text.h"
#include "editing/lobe_edits.h"
#include "files/cam_number_menu.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

// Rows of the graph and report menus.
enum OutputRow {
  kTypeRow = 1,
  kFirstIncludeRow = 2,  // lift, velocity, acceleration, jerk: rows 2 to 5
  kLastIncludeRow = 5,
  kPassedOnRow = 9,  // an option passed on unchanged; never shown
  kCylinderChoiceRow = 12,
  kCylinderListRow = 13,
  kLobeLetterRow = 14,
};
enum class CylinderChoice { First = 0, All = 1, Listed = 2 };
// Report types from this list index on do not use rows 2 to 11.
constexpr int kFirstTableReport = 6;
// The extra-smoothing summary every lobe gets before lobes are compared.
constexpr const char* kSummaryOutputName = "Int & Exh Lobe Summary";

template <size_t N>
bool AnyChosen(const std::array<int, N>& saved) {
  return std::any_of(saved.begin(), saved.end(), [](int v) { return v != 0; });
}

// A saved index selects its entry, held inside the list; without a saved
// choice the menu's default is taken.
void Select(CalcRow& row, bool chosen, int saved, int fallback) { row.Choose(chosen ? saved : fallback); }

int IndexOrZero(const CalcRow& row) { return std::max(row.index, 0); }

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

  void SetUp(CalcMenu& menu) override {
    const Configuration& c = ctx_.run.config;
    const auto& g = c.graphChoices;
    const bool chosen =
        ctx_.run.outputMenus.graphChosen || AnyChosen(g) || c.cylindersToGraph != 0 || c.graphLetterSuffix != 0;
    Select(menu.Row(kTypeRow), chosen, g[0], 1);
    for (int r = 2; r <= 5; ++r) Select(menu.Row(r), chosen, g[static_cast<size_t>(r - 1)], r == 2 ? 0 : 1);
    for (int r = 6; r <= 8; ++r) Select(menu.Row(r), chosen, g[static_cast<size_t>(r - 1)], 3);
    Select(menu.Row(kPassedOnRow), chosen, g[8], 0);
    Select(menu.Row(10), chosen, g[9], 1);
    Select(menu.Row(11), chosen, g[10], 1);
    Select(menu.Row(kCylinderChoiceRow), chosen, c.cylindersToGraph, 0);
    Select(menu.Row(kLobeLetterRow), chosen, c.graphLetterSuffix, 0);
    if (menu.Row(kTypeRow).index < 0) menu.Row(kTypeRow).Choose(0);
    menu.Row(kTypeRow).extraWidth = 1000;
    menu.extraWindowWidth = 700;
    SetUpCylinderBox(menu, "Graph", ctx_.run.outputMenus.graphCylinders);
    const LobeArrangement a = ArrangementOf(ctx_.test);
    menu.Row(kLobeLetterRow).enabled =
        IsElectronicsTest(ctx_.test) && (a.intakePerCylinder > 1 || a.exhaustPerCylinder > 1);
  }

  void Recalculate(CalcMenu& menu) override {
    for (int r = 6; r <= 8; ++r) menu.Row(r).enabled = menu.Row(r - 3).index == 0;
    menu.Row(kCylinderListRow).enabled = menu.Row(kCylinderChoiceRow).index >= static_cast<int>(CylinderChoice::Listed);
  }

  LeaveRule LeaveRuleFor(int row) const override {
    return row == kCylinderListRow ? LeaveRule::Own : LeaveRule::CheckRange;
  }
  void LeaveOwn(CalcMenu& menu, int row, Dialogs& dialogs) override { NormaliseRow(ctx_.test, menu, row, dialogs); }
  bool AlwaysChecksLimits() const override { return true; }

  MenuClose Act(CalcMenu& menu, Dialogs&) override {
    Configuration& c = ctx_.run.config;
    auto& g = c.graphChoices;
    g[0] = IndexOrZero(menu.Row(kTypeRow));
    bool anyIncluded = false;
    for (int r = kFirstIncludeRow; r <= kLastIncludeRow; ++r) {
      g[static_cast<size_t>(r - 1)] = IndexOrZero(menu.Row(r));
      anyIncluded = anyIncluded || menu.Row(r).index == 0;
    }
    // Nothing included graphs the lift.
    if (!anyIncluded) g[1] = 0;
    for (int r = 6; r <= 11; ++r) g[static_cast<size_t>(r - 1)] = IndexOrZero(menu.Row(r));
    c.cylindersToGraph = IndexOrZero(menu.Row(kCylinderChoiceRow));
    c.graphLetterSuffix = IndexOrZero(menu.Row(kLobeLetterRow));
    OutputMenuMemory& m = ctx_.run.outputMenus;
    m.graphCylinders = menu.Row(kCylinderListRow).text;
    m.graphType = Trim(menu.Row(kTypeRow).Choice());
    m.graphChosen = true;
    ctx_.analysis.currentOutputName = m.graphType;
    ApplyOutputChoices(c, ctx_.analysis.choices);
    if (hooks_.openGraph) hooks_.openGraph();
    return MenuClose::Close;
  }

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
    const bool chosen = ctx_.run.outputMenus.reportChosen || AnyChosen(s) || c.cylindersToReport != 0;
    for (int r = 1; r <= 11; ++r) {
      const int fallback = r == 1 || r == 10 ? 1 : (r == 11 ? 3 : 0);
      Select(menu.Row(r), chosen, s[static_cast<size_t>(r - 1)], fallback);
    }
    Select(menu.Row(kCylinderChoiceRow), chosen, c.cylindersToReport, 1);
    if (menu.Row(kTypeRow).index < 0) menu.Row(kTypeRow).Choose(0);
    menu.Row(6).extraWidth = 800;
    menu.Row(8).extraWidth = 800;
    menu.Row(7).extraWidth = -500;
    menu.extraWindowWidth = 700;
    SetUpCylinderBox(menu, "Report", ctx_.run.outputMenus.reportCylinders);
  }

  void Recalculate(CalcMenu& menu) override {
    const bool perDegree = menu.Row(kTypeRow).index < kFirstTableReport;
    for (int r = 2; r <= 11; ++r) menu.Row(r).enabled = perDegree;
    menu.Row(kCylinderListRow).enabled = menu.Row(kCylinderChoiceRow).index >= static_cast<int>(CylinderChoice::Listed);
    menu.Row(kCylinderChoiceRow).enabled = !IsCamCard(menu.Row(kTypeRow).Choice());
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
    for (int r = 1; r <= 11; ++r) c.reportChoices[static_cast<size_t>(r - 1)] = IndexOrZero(menu.Row(r));
    c.cylindersToReport = IndexOrZero(menu.Row(kCylinderChoiceRow));
    OutputMenuMemory& m = ctx_.run.outputMenus;
    m.reportCylinders = menu.Row(kCylinderListRow).text;
    m.reportType = Trim(menu.Row(kTypeRow).Choice());
    m.reportChosen = true;
    ApplyOutputChoices(c, ctx_.analysis.choices);
    if (IsCamCard(m.reportType)) {
      if (hooks_.openCamCard) hooks_.openCamCard();
      return MenuClose::Close;
    }
    const int lobe = FirstOutputLobe(ctx_.test, c.cylindersToReport, m.reportCylinders);
    if (m.reportType.find("Compare") != std::string::npos) {
      ctx_.analysis.currentOutputName = kSummaryOutputName;
      SummarizeAllLobes(ctx_);
    }
    ctx_.analysis.currentOutputName = m.reportType;
    OutputSeries series = MakeOutput(ctx_, OutputMode::Report, m.reportType, lobe);
    if (series.rowCount > 0 && hooks_.showReport) hooks_.showReport(series, m.reportType);
    return MenuClose::Close;
  }

 private:
  static bool IsCamCard(const std::string& type) { return ToUpperAscii(type).find("CAM CARD") != std::string::npos; }
  AppContext& ctx_;
  CalcMenuHooks& hooks_;
};

// ---- Menus 20 and 65: their work comes with the cam-file screens --------------

class CamFileMenuShell : public CalcBehaviour {
 public:
  CamFileMenuShell(AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks)
      : ctx_(ctx), number_(number), hooks_(hooks) {}

  void SetUp(CalcMenu& menu) override {
    if (number_ != CalcMenuNumber::CamDr) return;
    const auto& saved = ctx_.run.config.camFileOutput;
    auto index = [&](size_t i) { return NarrowToInt(RoundHalfEven(ParseLeadingNumber(saved[i]))); };
    const int type = index(0);
    menu.Row(1).Choose(type >= 0 && type <= 13 ? type : 0);
    menu.Row(2).text = saved[1];
    menu.Row(3).text = saved[2];
    menu.Row(4).Choose(index(3) == 1 ? 1 : 0);
    menu.Row(5).Choose(index(4) == 1 ? 1 : 0);
    const int lobe = index(5);
    menu.Row(6).Choose(lobe >= 0 && lobe <= CylindersToTest(ctx_.test) ? lobe : 0);
    menu.Row(6).visible = IsElectronicsTest(ctx_.test);
    // The not-smoothed choice is offered only when the Preferences allow it.
    menu.Row(5).visible = ctx_.prefs.Item(Preferences::AllowNotSmoothingCamDr) != 0;
  }
  void Recalculate(CalcMenu& menu) override {
    if (number_ == CalcMenuNumber::CamDr) menu.Row(4).enabled = menu.Row(1).index == 0;
  }
  LeaveRule LeaveRuleFor(int row) const override {
    if (number_ == CalcMenuNumber::CamDr) return LeaveRule::Recalculate;
    return row == 11 || row == 13 ? LeaveRule::Ignore : LeaveRule::CheckRange;
  }
  bool AlwaysChecksLimits() const override { return true; }
  MenuClose Act(CalcMenu&, Dialogs&) override {
    if (hooks_.notBuilt) hooks_.notBuilt("cam file");
    return MenuClose::StayOpen;
  }

 private:
  AppContext& ctx_;
  CalcMenuNumber number_;
  CalcMenuHooks& hooks_;
};

}  // namespace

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

int FirstOutputLobe(const CamTest& test, int cylinderChoice, const std::string& cylinderList) {
  int cylinder = 1;
  if (cylinderChoice >= static_cast<int>(CylinderChoice::Listed)) {
    CylinderListResult r = NormaliseCylinderList(cylinderList, ArrangementOf(test).cylinders);
    if (!r.text.empty()) cylinder = NarrowToInt(RoundHalfEven(ParseLeadingNumber(r.text)));
  }
  const LobeArrangement a = ArrangementOf(test);
  const bool paired = a.intakePerCylinder <= 1 && a.exhaustPerCylinder <= 1;
  const int lobe = paired ? 2 * (cylinder - 1) : cylinder - 1;
  return std::clamp(lobe, 0, std::max(test.lobeCount - 1, 0));
}

void ApplyLobeEdit(CamTest& test, LobeEdit edit, double shift) {
  LobeData& intake = test.Lobe(0);
  LobeData& exhaust = test.Lobe(1);
  switch (edit) {
    case LobeEdit::CopyIntakeToExhaust: CopyLobe(intake, exhaust, -2 * shift); break;
    case LobeEdit::CopyExhaustToIntake: CopyLobe(exhaust, intake, 2 * shift); break;
    case LobeEdit::Swap: SwapLobes(exhaust, intake, 2 * shift); break;
  }
}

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
    case CalcMenuNumber::CamDr:
    case CalcMenuNumber::CamFile: return std::make_unique<CamFileMenuShell>(ctx, number, hooks);
  }
  return MakeEditMenu(ctx.test, ApplyLobeEdit);
}

std::unique_ptr<CalcMenuSession> OpenCalcMenu(AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks) {
  return std::make_unique<CalcMenuSession>(ctx.folder, number, MakeCalcBehaviour(ctx, number, hooks), ctx.dialogs);
}

bool MayEditLobes(const CamTest& test, Dialogs& dialogs) {
  if (!IsElectronicsTest(test)) return true;
  dialogs.Message(kElectronicsEditRefusal);
  return false;
}

}  // namespace lobrix
