/*
 * Edits the current test's setup specs in a modal dialog laid out as three groups, with the
 * editors built and filled by InputScreenControls from screen_. The controls call AllowChoice
 * before a list change, which may veto it, and Changed after any edit. Changed recomputes timing
 * limits, captions, visibility and the cam advance. The electronic group also saves, explains
 * opening of, and deletes named cam layouts, keeping the chosen design by name as the layout list
 * changes. A snapshot taken at opening, atOpen_, goes to CheckTestSetupClose when the window is
 * left, and that check decides whether it closes or restores the design.
 */
#include "ui/setup/test_setup_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text.h"
#include "model/test_facts.h"
#include "setup/cam_layouts.h"
#include "ui/analysis/follower_windows.h"
#include "ui/calc/calc_menu_dialog.h"
#include "ui/forms/field_keys.h"
#include "ui/forms/input_screen_widgets.h"
#include "ui/help/help_window.h"
#include "ui/help/tip_window.h"
#include "ui/printing/window_image.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Rows of the screen by group, as menu 3 items.
const int kGeneralItems[] = {0, 1, 2, 3, 23, 26, 27, 28};
// The exhaust row of each item is item + 10 (see row below); e.g. intake item 4 pairs with exhaust
// item 14.
const int kIntakeItems[] = {4, 5, 6, 7, 8, 9, 10, 11, 12};
const int kHiddenItems[] = {24, 25};  // reverse rotation and wheel indexed: kept, not shown

}  // namespace

TestSetupWindow::TestSetupWindow(AppContext& ctx, SetupRunFlags& flags, QWidget* parent)
    : QDialog(parent), ctx_(ctx), flags_(flags), screen_(TestSetupScreen()) {
  setWindowTitle("Test Options");
  setObjectName("frmTestOptions");
  // Must load before Build, which looks up every control through IndexOf.
  screen_.Load(ctx_.folder, ctx_.prefs.metric, ctx_.dialogs);
  Build();
  // An empty name means the current spec's list text is used to find the design again in the fresh
  // list.
  LoadDesignList({});
  Refresh();
  const int step = screen_.IndexOf(kDegreeStep);
  WatchSetupScreenTips(this, ctx_,
                       {kTestSetupInputScreen, TipScreen::Other, [this, step] { return controls_->Editor(step); },
                        [this, step] { return screen_.HelpLine(step); }, helpLine_});
  // Taken after the list load and Refresh, so the snapshot holds the design as re-found by name.
  atOpen_ = TakeSnapshot(ctx_.test, DesignName(), FollowerInUse());
}

TestSetupWindow::~TestSetupWindow() = default;

void TestSetupWindow::Build() {
  auto* top = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  menu->addAction("&Back (ok)", this, &TestSetupWindow::BackOk);
  menu->addAction("&Print", this, [this] { PrintWindowImage(this); });
  menu->addAction("&Windows Printer Setup", this, [this] { RunPrinterSetup(this, ctx_.run.config.pageOrientation); });
  menu->addAction("&Help", this, [this] { ShowHelp(ctx_.folder, kSetupScreensHelpTopic, kTestSetupInputScreen); })
      ->setShortcut(QKeySequence(Qt::Key_F1));
  menu->addAction("&Refresh", this, &TestSetupWindow::Refresh);
  top->setMenuBar(menu);

  helpLine_ = MakeHelpLine(this);
  // Created before the rows below, which take their captions and editors from it.
  controls_ = std::make_unique<InputScreenControls>(screen_, ctx_.test, ctx_.dialogs, helpLine_, this);
  controls_->allowChoice = [this](int control, int from, int to) { return AllowChoice(control, from, to); };
  controls_->changed = [this](int control) { Changed(control); };

  // The keys walk the fields as the eye reads them, not in item order.
  std::vector<QWidget*> fields;
  std::vector<QWidget*> groupButtons;
  // Places a caption and editor from the given column and records the editor for the key and tab
  // order.
  auto row = [&](QGridLayout* grid, int item, int r, int column) {
    int i = screen_.IndexOf({kDataType.menu, item});
    grid->addWidget(controls_->Caption(i), r, column);
    grid->addWidget(controls_->Editor(i), r, column + 1);
    fields.push_back(controls_->Editor(i));
  };
  auto* general = new QGroupBox("Test", this);
  auto* generalGrid = new QGridLayout(general);
  int r = 0;
  for (int item : kGeneralItems) row(generalGrid, item, r++, 0);

  auto* specs = new QGroupBox("Lobes", this);
  auto* specsGrid = new QGridLayout(specs);
  specsGrid->addWidget(new QLabel("Intake", specs), 0, 1);
  specsGrid->addWidget(new QLabel("Exhaust", specs), 0, 3);
  r = 1;
  for (int item : kIntakeItems) {
    row(specsGrid, item, r, 0);
    // The exhaust editor goes in columns 2 and 3 of the same row as its intake item.
    row(specsGrid, item + 10, r++, 2);
  }
  {
    // The advance is a text ("4 Advance", "0 Straight Up"): it takes the
    // width of the three columns beside its caption.
    int i = screen_.IndexOf(kAdvance);
    specsGrid->addWidget(controls_->Caption(i), r, 0);
    specsGrid->addWidget(controls_->Editor(i), r, 1, 1, 3);
    fields.push_back(controls_->Editor(i));
  }

  electronic_ = new QGroupBox("Electronic Measurement Settings", this);
  electronic_->setObjectName("electronicSettings");
  auto* eGrid = new QGridLayout(electronic_);
  r = 0;
  // Items from TdcMethod to CamDesign are taken as contiguous; with the cylinders row, this group
  // appends (CamDesign - TdcMethod + 2) editors, the count used for the order below.
  for (int item = kTdcMethod.item; item <= kCamDesign.item; ++item) row(eGrid, item, r++, 0);
  int cyl = screen_.IndexOf(kCylindersToTest);
  eGrid->addWidget(controls_->Caption(cyl), r, 0);
  eGrid->addWidget(controls_->Editor(cyl), r++, 1);
  fields.push_back(controls_->Editor(cyl));
  auto* buttons = new QHBoxLayout;
  for (const char* caption : {kBoreDetailsCaption, kLayoutDetailsCaption, kFollowerDetailsCaption}) {
    auto* b = new QPushButton(caption, electronic_);
    groupButtons.push_back(b);
    buttons->addWidget(b);
    // Comparing pointers works because the loop walks the very same caption constants.
    if (caption == kBoreDetailsCaption) {
      b->setObjectName("cmdBoreDetails");
      connect(b, &QPushButton::clicked, this, [this] { OpenLayoutDetails(CalcMenuNumber::LifterBoreAngle); });
    } else if (caption == kLayoutDetailsCaption) {
      b->setObjectName("cmdLayoutDetails");
      connect(b, &QPushButton::clicked, this, [this] { OpenLayoutDetails(CalcMenuNumber::CamLayout); });
    } else {
      b->setObjectName("cmdFollowerDetails");
      connect(b, &QPushButton::clicked, this, [this] {
        RunLifterDetails(this, ctx_,
                         [this](int pair, double, double) { return AskAngleAndDistance(this, ctx_, pair); });
        // The lifter details can change the test's specs, so the screen is redrawn after it.
        Refresh();
      });
    }
  }
  eGrid->addLayout(buttons, r++, 0, 1, 2);
  auto* layoutButtons = new QHBoxLayout;
  auto addButton = [&](const char* caption, void (TestSetupWindow::*slot)()) {
    auto* b = new QPushButton(caption, electronic_);
    // Object names follow the caption, e.g. "cmdSave".
    b->setObjectName(QString("cmd") + caption);
    connect(b, &QPushButton::clicked, this, slot);
    layoutButtons->addWidget(b);
    groupButtons.push_back(b);
  };
  addButton("Save", &TestSetupWindow::SaveLayout);
  addButton("Open", &TestSetupWindow::OpenLayout);
  addButton("Delete", &TestSetupWindow::DeleteLayout);
  eGrid->addLayout(layoutButtons, r++, 0, 1, 2);
  deleteList_ = new QListWidget(electronic_);
  deleteList_->setObjectName("deleteList");
  deleteList_->hide();
  connect(deleteList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { PickToDelete(deleteList_->row(item)); });
  eGrid->addWidget(deleteList_, r++, 0, 1, 2);

  for (int item : kHiddenItems) {
    int i = screen_.IndexOf({kDataType.menu, item});
    controls_->Caption(i)->hide();
    controls_->Editor(i)->hide();
  }

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(general);
  left->addWidget(electronic_);
  left->addStretch();
  columns->addLayout(left);
  columns->addWidget(specs, 0, Qt::AlignTop);
  top->addLayout(columns);
  top->addWidget(helpLine_);

  // General items first, then the electronic settings below them, then the
  // lobe specs on the right.
  std::vector<QWidget*> order(fields.begin(), fields.begin() + std::size(kGeneralItems));
  // The electronic editors are the last ones pushed; e.g. with four items from TdcMethod to
  // CamDesign, the last 4 + 2 - 1 = 5 editors.
  const auto electronicFirst = fields.end() - (kCamDesign.item - kTdcMethod.item + 2);
  order.insert(order.end(), electronicFirst, fields.end());
  order.insert(order.end(), fields.begin() + std::size(kGeneralItems), electronicFirst);
  new FieldKeys(order, this);
  // Tab also stops at the buttons of the electronic settings.
  const auto afterElectronic = static_cast<long>(std::size(kGeneralItems)) + (fields.end() - electronicFirst);
  order.insert(order.begin() + afterElectronic, groupButtons.begin(), groupButtons.end());
  // Chains each widget to the next, so Tab follows the vector.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  for (QLineEdit* box : specs->findChildren<QLineEdit*>())
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("00.00000"));
}

// Menus 10 and 11 store into the layout specs; a changed named layout
// becomes "Custom".
void TestSetupWindow::OpenLayoutDetails(CalcMenuNumber number) {
  // When the calc menu is cancelled nothing changes and no refresh happens.
  CalcMenuHooks hooks;
  hooks.designName = DesignName();
  if (!RunCalcMenu(this, ctx_, number, hooks)) return;
  // Index 0 is the design list's custom entry, the same one LoadDesignList falls back to.
  if (hooks.layoutResult.switchToCustom) ctx_.test.SetSpec(kCamDesign, "0");
  Refresh();
}

std::string TestSetupWindow::ListEntry(int control, int index) const {
  const auto& entries = screen_.Control(control).entries;
  // Out-of-range indexes, including -1, give an empty string.
  return index >= 0 && static_cast<size_t>(index) < entries.size() ? entries[static_cast<size_t>(index)] : "";
}

std::string TestSetupWindow::DesignName() const {
  int design = screen_.IndexOf(kCamDesign);
  std::string name = screen_.ListText(design, ctx_.test.Spec(kCamDesign));
  // A list text that is empty is reported as the custom design.
  return name.empty() ? kCustomDesign : name;
}

// List indexes 0 and 1 of the follower type count as no follower.
bool TestSetupWindow::FollowerInUse() const { return ListIndex(ctx_.test, kFollowerType) > 1; }

void TestSetupWindow::LoadDesignList(const std::string& keepName) {
  int design = screen_.IndexOf(kCamDesign);
  // The name is taken before the entries are replaced, since the spec is an index into the old
  // list and may point elsewhere in the new one.
  std::string name = keepName.empty() ? screen_.ListText(design, ctx_.test.Spec(kCamDesign)) : keepName;
  screen_.Control(design).entries = CamDesignEntries(ListLayouts(ctx_.folder));
  // The design in use stays the same layout, found by its name.
  if (!name.empty()) {
    int index = FindDesign(screen_.Control(design).entries, name);
    // A name no longer in the list falls back to index 0; with no name at all, the spec is left
    // untouched.
    ctx_.test.SetSpec(kCamDesign, std::to_string(index < 0 ? 0 : index));
  }
  controls_->RefillList(design);
}

void TestSetupWindow::Refresh() {
  // Limits are set before Fill so the timing editor works to the current method's bounds. Captions
  // are set on both sides of Fill, so Fill sees the current definitions and the labels end with
  // the computed text.
  UpdateCaptions();
  UpdateTimingLimits();
  controls_->Fill();
  UpdateCaptions();
  UpdateVisibility();
}

void TestSetupWindow::UpdateCaptions() {
  CamSpecCaptions c = CaptionsFor(DataTypeOf(ctx_.test), ctx_.prefs.metric);
  auto set = [&](SpecId id, const std::string& caption) {
    int i = screen_.IndexOf(id);
    screen_.Control(i).def.name = caption;
    controls_->Caption(i)->setText(Q(caption));
  };
  set(kSpecDuration, c.duration);
  set(kSpecOpen, c.open);
  set(kSpecClose, c.close);
  // The lash limit follows the unit, for both intake and exhaust.
  for (SpecId lash : {kValveLash, kValveLash.Exhaust()})
    screen_.Control(screen_.IndexOf(lash)).def.max = static_cast<float>(ValveLashMax(ctx_.prefs.metric));
}

void TestSetupWindow::UpdateTimingLimits() {
  int method = screen_.IndexOf(kTdcMethod);
  int index = ListIndex(ctx_.test, kTdcMethod);
  auto limits = CamTimingLimits(index, ListEntry(method, index), ctx_.prefs.metric);
  // With no limits for this method, the previous min and max stay in force.
  if (!limits) return;
  auto& def = screen_.Control(screen_.IndexOf(kCamTiming)).def;
  def.min = static_cast<float>(limits->min);
  def.max = static_cast<float>(limits->max);
}

void TestSetupWindow::UpdateVisibility() {
  const DataType type = DataTypeOf(ctx_.test);
  electronic_->setVisible(type == DataType::Electronics);
  int method = screen_.IndexOf(kTdcMethod);
  // A user TDC method hides the cam timing row entirely rather than disabling it.
  bool userMethod = IsUserTdcMethod(ListEntry(method, ListIndex(ctx_.test, kTdcMethod)));
  int timing = screen_.IndexOf(kCamTiming);
  controls_->Caption(timing)->setVisible(!userMethod);
  controls_->Editor(timing)->setVisible(!userMethod);
  // Cam specs are typed for lobes made from them; otherwise they are results.
  const bool fromSpecs = IsFromCamSpecs(ctx_.test);
  for (SpecId id : {kCenterline, kSpecDuration, kSpecOpen, kSpecClose}) {
    controls_->Editor(screen_.IndexOf(id))->setEnabled(fromSpecs);
    controls_->Editor(screen_.IndexOf(id.Exhaust()))->setEnabled(fromSpecs);
  }
  controls_->Editor(screen_.IndexOf(kAdvance))->setEnabled(fromSpecs);
  const bool hand = type == DataType::Hand;
  for (SpecId id : {kDegreeStep, kWheelType, kHandCylinder}) controls_->Editor(screen_.IndexOf(id))->setEnabled(hand);
  int smoothing = screen_.IndexOf(kSmoothing);
  // Smoothing shows for any non-hand data, and for hand data only when preference
  // AllowNotSmoothingManual is 1.
  bool showSmoothing = !hand || ctx_.prefs.Item(Preferences::AllowNotSmoothingManual) == 1;
  controls_->Caption(smoothing)->setVisible(showSmoothing);
  controls_->Editor(smoothing)->setVisible(showSmoothing);
}

bool TestSetupWindow::AllowChoice(int control, int from, int to) {
  const SpecId spec = screen_.Control(control).spec;
  if (spec == kDataType)
    return ChangeDataType(ctx_.test, from, to, ListEntry(control, to), ctx_.dialogs) != TypeChangeEffect::Refused;
  if (spec == kCamDesign && to > 0)
    return ChooseCamDesign(ctx_.folder, ListEntry(control, to), ctx_.test, ctx_.dialogs);
  return true;
}

void TestSetupWindow::Changed(int control) {
  const SpecId spec = screen_.Control(control).spec;
  // These three lists change the limits, captions or enabled state, so the screen is refilled;
  // every change then goes through the advance update.
  if (spec == kDataType || spec == kTdcMethod || spec == kCamDesign) {
    UpdateTimingLimits();
    controls_->Fill();
    UpdateCaptions();
    UpdateVisibility();
  }
  UpdateAdvance(control);
}

void TestSetupWindow::UpdateAdvance(int control) {
  // Centerlines and advance are only linked for lobes made from cam specs.
  if (!IsFromCamSpecs(ctx_.test)) return;
  const auto& intakeDef = screen_.Control(screen_.IndexOf(kCenterline)).def;
  const auto& exhaustDef = screen_.Control(screen_.IndexOf(kCenterline.Exhaust())).def;
  int advance = screen_.IndexOf(kAdvance);
  AdvanceInput in;
  in.intakeCenterline = ctx_.test.Spec(kCenterline);
  in.exhaustCenterline = ctx_.test.Spec(kCenterline.Exhaust());
  in.advance = ctx_.test.Spec(kAdvance);
  // The advance's earlier value lets UpdateCamAdvance restore it when the new one is refused.
  in.advanceAtFocus = screen_.Control(advance).previous;
  in.advanceEnabled = controls_->Editor(advance)->isEnabled();
  in.intakeMin = intakeDef.min;
  in.intakeMax = intakeDef.max;
  in.exhaustMin = exhaustDef.min;
  in.exhaustMax = exhaustDef.max;
  AdvanceResult r = UpdateCamAdvance(in);
  // On a warning, only the advance is reset, and focus returns to it only when it was the edited
  // control; otherwise both centerlines and the advance take the computed values.
  if (!r.warning.empty()) {
    ctx_.dialogs.Message(r.warning);
    ctx_.test.SetSpec(kAdvance, r.advance);
    controls_->FillControl(advance);
    if (control == advance) controls_->Editor(advance)->setFocus();
    return;
  }
  ctx_.test.SetSpec(kCenterline, r.intakeCenterline);
  ctx_.test.SetSpec(kCenterline.Exhaust(), r.exhaustCenterline);
  ctx_.test.SetSpec(kAdvance, r.advance);
  for (SpecId id : {kCenterline, kCenterline.Exhaust(), kAdvance}) controls_->FillControl(screen_.IndexOf(id));
}

void TestSetupWindow::SaveLayout() {
  // The list is reloaded keeping the saved name, so the design spec points at the new layout.
  if (auto name = SaveLayoutAs(ctx_.folder, ctx_.test, ctx_.dialogs)) {
    LoadDesignList(*name);
    ctx_.test.MarkChanged();
  }
}

void TestSetupWindow::OpenLayout() { ExplainOpenLayout(ctx_.dialogs); }

void TestSetupWindow::DeleteLayout() {
  // When BeginDeleteLayout declines, the pick list is neither filled nor shown.
  if (!BeginDeleteLayout(ctx_.folder, ctx_.dialogs)) return;
  deleteList_->clear();
  for (const auto& e : DeletePickEntries(ctx_.folder)) deleteList_->addItem(Q(e));
  deleteList_->show();
}

void TestSetupWindow::PickToDelete(int row) {
  // Row 0 and no row (-1) only hide the list, without deleting.
  if (row <= 0) {
    deleteList_->hide();
    return;
  }
  std::string name = deleteList_->item(row)->text().toStdString();
  std::string inUse = DesignName();
  if (PickLayoutToDelete(ctx_.folder, name, inUse, ctx_.dialogs) == DeletePick::HideList) {
    deleteList_->hide();
    // Entries shift after a deletion, so the design in use is found again by its name.
    LoadDesignList(inUse);
  }
}

void TestSetupWindow::BackOk() {
  // A text box still being edited is checked first, as leaving it would.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  int method = screen_.IndexOf(kTdcMethod);
  CloseRequest req{atOpen_,
                   ListEntry(method, ListIndex(ctx_.test, kTdcMethod)),
                   screen_.Control(method).def.name,
                   screen_.Control(screen_.IndexOf(kCamTiming)).def.name,
                   DesignName(),
                   FollowerInUse()};
  bool restoreDesign = false;
  CloseOutcome outcome = CheckTestSetupClose(req, ctx_.prefs, flags_, ctx_.test, ctx_.dialogs, restoreDesign);
  // When the check asks for it, the layout in use at opening is re-applied if it still exists, and
  // reselected by name.
  if (restoreDesign) {
    if (auto layout = FindLayout(ctx_.folder, atOpen_.camDesignName)) ApplyLayout(*layout, ctx_.test);
    LoadDesignList(atOpen_.camDesignName);
  }
  if (outcome == CloseOutcome::Close) {
    QDialog::accept();
    return;
  }
  // Staying open, the screen is redrawn with whatever the check changed.
  Refresh();
}

// Escape and the title-bar close both call reject, so every way out passes the close check.
void TestSetupWindow::reject() { BackOk(); }

bool RunTestSetup(QWidget* parent, AppContext& ctx, SetupRunFlags& flags) {
  TestSetupWindow window(ctx, flags, parent);
  return window.exec() == QDialog::Accepted;
}

}  // namespace lobrix::ui
