/*
 * Provides two modal dialogs over the shared app context. The details dialog edits a working copy
 * of the test through InputScreenControls, placing each screen control into an intake or an
 * exhaust tab. Every edit, button or checkbox writes to that copy and then calls UpdateStates,
 * which redoes visibility, enablement, the view label and the stack-up error. Only BackOk hands
 * the copy to AcceptFollowerDetails and closes. The animation dialog loads one lobe into a
 * FollowerAnimation; each step or timer tick wraps a degree into 0..359, asks the animation for
 * that degree's frame and hands it to FollowerView, which fits the frame to its size and paints
 * it.
 */
#include "ui/analysis/follower_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "model/test_facts.h"
#include "ui/forms/input_screen_widgets.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Intake maps to 0 and every other block to 1. This is the index into the two-element stackUp_ and
// view_ arrays, and the digit in those labels' object names.
int BlockIndex(FollowerBlock b) { return b == FollowerBlock::Intake ? 0 : 1; }
FollowerBlock Other(FollowerBlock b) {
  return b == FollowerBlock::Intake ? FollowerBlock::Exhaust : FollowerBlock::Intake;
}
// Builds the spec of item number `item` of the follower-type menu for one block, so the same item
// numbers address either intake or exhaust.
SpecId Item(int item, FollowerBlock block) { return FollowerSpec({kFollowerType.menu, item}, block); }

// The angle and distance items of the three calculate buttons.
constexpr int kPairItems[3][2] = {{5, 6}, {8, 9}, {11, 12}};

}  // namespace

// ---- Lifter/Follower Details ---------------------------------------------------

LifterDetailsWindow::LifterDetailsWindow(AppContext& ctx, AngleDistanceHook angleDistance, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      angleDistance_(std::move(angleDistance)),
      working_(OpenFollowerDetails(ctx)),
      screen_(FollowerDetailsScreen()) {
  setWindowTitle("Lifter/Follower Details");
  setObjectName("frmFollowerDetails");
  // The screen must be loaded before controls_ is built from it below.
  screen_.Load(ctx_.folder, ctx_.prefs.metric, ctx_.dialogs);

  auto* top = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QAction* back = menu->addAction("Back (ok)", this, &LifterDetailsWindow::BackOk);
  back->setObjectName("mnuBackOk");
  menu->addAction("Cancel", this, &QDialog::reject)->setObjectName("mnuCancel");
  top->setMenuBar(menu);

  helpLine_ = MakeHelpLine(this);
  // The controls must exist before BuildTab, which moves their captions and editors into the tab
  // pages.
  controls_ = std::make_unique<InputScreenControls>(screen_, working_, ctx_.dialogs, helpLine_, this);
  // Any edited control reruns UpdateStates, so a new follower type immediately changes which items
  // show and which can be edited.
  controls_->changed = [this](int) { UpdateStates(); };

  match_ = new QCheckBox("Exhaust Specs Exactly Match Intake Specs", this);
  match_->setObjectName("chkMatch");
  // The checkbox starts from the working copy. Its own screen control is hidden below, which
  // leaves the checkbox as the only way to change that spec.
  match_->setChecked(ExhaustMatchesIntake(working_));
  connect(match_, &QCheckBox::toggled, this, &LifterDetailsWindow::SetMatch);
  top->addWidget(match_);

  tabs_ = new QTabWidget(this);
  tabs_->addTab(BuildTab(FollowerBlock::Intake), "Intake");
  // matchNote_ and exhaustFields_ are created only while the exhaust tab is built, and
  // UpdateStates uses both. Both tabs must therefore exist before UpdateStates runs at the end of
  // the constructor.
  tabs_->addTab(BuildTab(FollowerBlock::Exhaust), "Exhaust");
  top->addWidget(tabs_);
  top->addWidget(helpLine_);
  const int matchControl = screen_.IndexOf(kExhaustMatchesIntake);
  controls_->Caption(matchControl)->hide();
  controls_->Editor(matchControl)->hide();
  // Fill copies the working values into the editors before UpdateStates decides what is visible.
  controls_->Fill();
  UpdateStates();
}

LifterDetailsWindow::~LifterDetailsWindow() = default;

QWidget* LifterDetailsWindow::BuildTab(FollowerBlock block) {
  auto* page = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(page);
  const int b = BlockIndex(block);
  if (block == FollowerBlock::Exhaust) {
    matchNote_ = new QLabel(Q(kExhaustMatchesText), page);
    matchNote_->setObjectName("lblMatches");
    matchNote_->setWordWrap(true);
    layout->addWidget(matchNote_);
  }
  auto* fields = new QWidget(page);
  if (block == FollowerBlock::Exhaust) exhaustFields_ = fields;
  auto* grid = new QGridLayout(fields);
  // The grid row equals the item number. That lets kPairItems put each Calculate button beside its
  // angle and distance items.
  for (int item = 0; item <= kRotationDirection.item; ++item) {
    const int c = screen_.IndexOf(Item(item, block));
    controls_->Caption(c)->setParent(fields);
    controls_->Editor(c)->setParent(fields);
    grid->addWidget(controls_->Caption(c), item, 0);
    grid->addWidget(controls_->Editor(c), item, 1);
  }
  for (int pair = 0; pair < 3; ++pair) {
    auto* calc = new QPushButton("Calculate", fields);
    calc->setObjectName(QString("cmdCalculate%1%2").arg(b).arg(pair));
    // The buttons are enabled only when a hook was given; RunLifterDetails defaults to an empty
    // hook.
    calc->setEnabled(static_cast<bool>(angleDistance_));
    connect(calc, &QPushButton::clicked, this, [this, block, pair] { Calculate(block, pair); });
    // Each button spans two rows starting at the pair's angle item. For example, pair 1 covers
    // rows 8 and 9.
    grid->addWidget(calc, kPairItems[pair][0], 2, 2, 1);
  }
  layout->addWidget(fields);

  auto* stackRow = new QHBoxLayout;
  stackRow->addWidget(new QLabel("Stack Up Error", page));
  stackUp_[b] = new QLabel(page);
  stackUp_[b]->setObjectName(QString("lblStackUp%1").arg(b));
  stackRow->addWidget(stackUp_[b]);
  view_[b] = new QLabel(page);
  view_[b]->setObjectName(QString("lblView%1").arg(b));
  stackRow->addStretch();
  stackRow->addWidget(view_[b]);
  layout->addLayout(stackRow);

  auto* buttons = new QHBoxLayout;
  // Each button's object name gets the block digit, for example "cmdDefaults1" on the exhaust tab.
  auto add = [&](const QString& caption, const QString& name, std::function<void()> run) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name + QString::number(b));
    connect(button, &QPushButton::clicked, this, std::move(run));
    buttons->addWidget(button);
  };
  add("Load Defaults", "cmdDefaults", [this, block] { LoadDefaults(block); });
  add("Clear", "cmdClear", [this, block] { Clear(block); });
  add("Fix Stack Up Error", "cmdFixStackUp", [this, block] { FixStackUp(block); });
  add(block == FollowerBlock::Intake ? "Copy from Exh" : "Copy from Int", "cmdCopy",
      [this, block] { CopyFromOther(block); });
  layout->addLayout(buttons);
  layout->addStretch();
  return page;
}

void LifterDetailsWindow::UpdateStates() {
  // When exhaust matches intake, the whole exhaust field area is disabled. The per-item loop below
  // still runs for both blocks.
  const bool match = ExhaustMatchesIntake(working_);
  tabs_->setTabText(1, match ? "Exhaust (matches intake)" : "Exhaust");
  matchNote_->setVisible(match);
  exhaustFields_->setEnabled(!match);
  for (FollowerBlock block : {FollowerBlock::Intake, FollowerBlock::Exhaust}) {
    const int type = FollowerTypeOf(working_, block);
    for (int item = 0; item <= kRotationDirection.item; ++item) {
      const int c = screen_.IndexOf(Item(item, block));
      const bool visible = FollowerItemVisible(type, item);
      controls_->Caption(c)->setVisible(visible);
      controls_->Editor(c)->setVisible(visible);
      controls_->Editor(c)->setEnabled(FollowerItemEnabled(type, item));
    }
    view_[BlockIndex(block)]->setText(Q(FollowerViewLabel(working_, block)));
    // The stack-up error is recomputed only for pivoting follower classes. For other classes the
    // label keeps its last text, and only Clear empties it.
    if (IsPivoting(ClassOfFollowerType(type))) {
      const FollowerGeometry g = GeometryOf(working_, block, LiftUnitOf(ctx_.prefs.metric));
      ShowStackUp(block, FollowerSolver(g, 0).StackUpError(), false);
    }
  }
}

void LifterDetailsWindow::ShowStackUp(FollowerBlock block, double error, bool fixing) {
  // A fixed value is shown with the "##.000" pattern, and a recomputed one with "###.000".
  stackUp_[BlockIndex(block)]->setText(Q(FormatPattern(error, fixing ? "##.000" : "###.000")));
}

void LifterDetailsWindow::LoadDefaults(FollowerBlock block) {
  LoadFollowerDefaults(working_, block, LiftUnitOf(ctx_.prefs.metric));
  controls_->Fill();
  UpdateStates();
}

void LifterDetailsWindow::Clear(FollowerBlock block) {
  ClearFollowerBlock(working_, block);
  stackUp_[BlockIndex(block)]->clear();
  controls_->Fill();
  UpdateStates();
}

void LifterDetailsWindow::FixStackUp(FollowerBlock block) {
  StackUpFix fix = FixStackUpError(working_, block, LiftUnitOf(ctx_.prefs.metric));
  // After a failure the message shows, but the editors are still refilled and the returned error
  // is still displayed.
  if (fix.failed) ctx_.dialogs.Message(kGeometryErrorText);
  controls_->Fill();
  UpdateStates();
  // This runs after UpdateStates, so for pivoting types the fix's value replaces the one
  // UpdateStates has just written.
  ShowStackUp(block, fix.stackUpError, true);
}

void LifterDetailsWindow::CopyFromOther(FollowerBlock to) {
  CopyFollowerBlock(working_, Other(to), to);
  controls_->Fill();
  UpdateStates();
}

void LifterDetailsWindow::SetMatch(bool match) {
  // The flag is stored as the text "True" or "False", which ExhaustMatchesIntake reads back in
  // UpdateStates.
  working_.SetSpec(kExhaustMatchesIntake, match ? "True" : "False");
  UpdateStates();
}

void LifterDetailsWindow::Calculate(FollowerBlock block, int pair) {
  if (!angleDistance_) return;
  const SpecId angle = Item(kPairItems[pair][0], block);
  const SpecId distance = Item(kPairItems[pair][1], block);
  // The hook gets the pair's current angle and distance. A nullopt result means cancelled, and
  // nothing changes.
  auto result = angleDistance_(pair, working_.SpecNumber(angle), working_.SpecNumber(distance));
  if (!result) return;
  // The angle is written with two decimals; the distance is written with at least one decimal and
  // up to four.
  working_.SetSpec(angle, FormatPattern(result->first, "#####.00"));
  working_.SetSpec(distance, FormatPattern(result->second, "###0.0###"));
  controls_->Fill();
  UpdateStates();
}

void LifterDetailsWindow::BackOk() {
  // A temporary banner shows progress. The progress lambda captures it by reference, so it is used
  // only during AcceptFollowerDetails and deleted right after.
  auto* wait = new QLabel(this);
  wait->setStyleSheet("color: blue; font-size: 14pt");
  wait->setWordWrap(true);
  auto progress = [&](const std::string& text) {
    wait->setText(Q(RecalculationBanner(ctx_.test) + "\n" + text));
    wait->show();
    // Processing events lets the banner repaint while the recalculation runs on this thread.
    QApplication::processEvents();
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const DetailsOutcome outcome = AcceptFollowerDetails(ctx_, working_, progress);
  QApplication::restoreOverrideCursor();
  delete wait;
  // Stay keeps the dialog open with stored_ still false, so the user can go on editing.
  if (outcome == DetailsOutcome::Stay) return;
  stored_ = true;
  accept();
}

bool RunLifterDetails(QWidget* parent, AppContext& ctx, AngleDistanceHook angleDistance) {
  // The caller reads Stored() after exec returns, whichever way the dialog closed.
  LifterDetailsWindow window(ctx, std::move(angleDistance), parent);
  window.exec();
  return window.Stored();
}

// ---- Virtual Follower ---------------------------------------------------------

FollowerView::FollowerView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(360, 360);
  setObjectName("picFollower");
}

void FollowerView::SetFrame(FollowerFrame frame) {
  frame_ = std::move(frame);
  update();
}

void FollowerView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  // With no outline, only the white background is painted.
  if (frame_.outline.empty()) return;
  // Everything that moves fits the picture at zoom 1.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  // Widens the bounding box to take in a circle of radius r around q; a radius of 0 adds just the
  // point.
  auto grow = [&](Point2 q, double r) {
    minX = std::min(minX, q.x - r);
    maxX = std::max(maxX, q.x + r);
    minY = std::min(minY, q.y - r);
    maxY = std::max(maxY, q.y + r);
  };
  for (const Point2& q : frame_.outline) grow(q, 0);
  const bool rocker = IsPivoting(frame_.cls);
  if (rocker) {
    // A rocker frame spans the pivot at the origin and both pads. The valve pad gets 0.5 extra,
    // which leaves room for part of the 0.8-long stem drawn from it.
    grow({0, 0}, 0.1);
    grow(frame_.camPad, frame_.camPadRadius);
    grow(frame_.valvePad, frame_.valvePadRadius + 0.5);
  } else {
    // For a lifter, the circle is capped at 1.5 face half-widths, so a large crown radius does not
    // shrink the picture. The point two half-widths above the centre takes in the body drawn
    // below.
    grow(frame_.followerCentre, std::min(frame_.followerRadius, frame_.faceHalfWidth * 1.5));
    grow({0, frame_.followerCentre.y + frame_.faceHalfWidth * 2}, 0);
  }
  // The span is the larger extent plus 10 %, fitted to the smaller side of the widget. For
  // example, extents of 2 by 1.6 give a span of 2.2; in a 440 by 360 widget at zoom 1 that is
  // about 164 px per unit.
  const double span = std::max(maxX - minX, maxY - minY) * 1.1;
  const double scale = std::min(width(), height()) / span * zoom_;
  const QPointF mid((minX + maxX) / 2, (minY + maxY) / 2);
  auto at = [&](Point2 q) {
    // The bounding-box middle goes to the widget centre. The y axis is flipped because screen y
    // grows downward.
    return QPointF(width() / 2.0 + (q.x - mid.x()) * scale, height() / 2.0 - (q.y - mid.y()) * scale);
  };
  QPen pen(Qt::black, lineWidth_);
  p.setPen(pen);

  QPolygonF cam;
  for (const Point2& q : frame_.outline) cam << at(q);
  p.setBrush(QColor(220, 220, 235));
  p.drawPolygon(cam);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(at(frame_.camCentre), 3, 3);
  // The outline is indexed by degree, so frame_.degree must be a valid index into it.
  p.drawLine(at(frame_.camCentre), at(frame_.outline[static_cast<size_t>(frame_.degree)]));

  pen.setColor(Qt::darkBlue);
  p.setPen(pen);
  if (rocker) {
    const double r = frame_.camPadRadius * scale;
    p.drawEllipse(at(frame_.camPad), r, r);
    p.drawEllipse(at(frame_.valvePad), frame_.valvePadRadius * scale, frame_.valvePadRadius * scale);
    pen.setWidth(lineWidth_ + 2);
    p.setPen(pen);
    p.drawLine(at({0, 0}), at(frame_.camPad));
    p.drawLine(at({0, 0}), at(frame_.valvePad));
    p.drawEllipse(at({0, 0}), 4, 4);
    // The valve stem along its axis from the far side of the valve pad.
    pen.setColor(Qt::darkGreen);
    pen.setWidthF(std::max(1.0, frame_.valveStemDia * scale));
    p.setPen(pen);
    // The stem starts on the far side of the valve pad, one pad radius back along the valve axis,
    // and runs 0.8 units further that way.
    const Point2 tip{frame_.valvePad.x - frame_.valveAxis.x * frame_.valvePadRadius,
                     frame_.valvePad.y - frame_.valveAxis.y * frame_.valvePadRadius};
    p.drawLine(at(tip), at({tip.x - frame_.valveAxis.x * 0.8, tip.y - frame_.valveAxis.y * 0.8}));
  } else if (frame_.cls == FollowerClass::Roller) {
    const double r = frame_.followerRadius * scale;
    p.drawEllipse(at(frame_.followerCentre), r, r);
    // The roller's stem is drawn straight up the x = 0 axis, three roller radii long.
    p.drawLine(at({0, frame_.followerCentre.y}), at({0, frame_.followerCentre.y + frame_.followerRadius * 3}));
  } else {
    // The face: an arc of the crown radius across the follower's width.
    const double a = frame_.faceHalfWidth;
    const double rc = frame_.followerRadius;
    QPainterPath face;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
      // The face is 25 samples across the lower half of a circle of radius rc centred on the
      // follower axis. Where |x| exceeds rc, the square root is clamped to 0 and the face flattens
      // to the centre height.
      const double x = -a + 2 * a * i / n;
      const double y = frame_.followerCentre.y - std::sqrt(std::max(0.0, rc * rc - x * x));
      if (i == 0)
        face.moveTo(at({x, y}));
      else
        face.lineTo(at({x, y}));
    }
    const double bottom = frame_.followerCentre.y - rc;
    // The body is closed as a rectangle up to two half-widths above the crown's lowest point.
    face.lineTo(at({a, bottom + 2 * a}));
    face.lineTo(at({-a, bottom + 2 * a}));
    face.closeSubpath();
    p.drawPath(face);
  }
  p.setPen(QPen(Qt::red, lineWidth_ + 2));
  // The contact point is drawn last, so it sits on top of the cam and the follower.
  p.drawPoint(at(frame_.contact));
}

VirtualFollowerWindow::VirtualFollowerWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle("Virtual Follower");
  setObjectName("frmVirtualFollower");
  auto* top = new QHBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* lines = menu->addMenu("Line Thickness");
  const std::pair<const char*, int> widths[] = {{"Thin", 1}, {"Thick", 2}, {"Thickest", 4}};
  for (const auto& [caption, w] : widths) {
    // A plain int copy is taken because a structured binding cannot be captured by a lambda before
    // C++20. The chosen width is saved to the config, and the next open clamps it to 1..4.
    const int width = w;
    lines->addAction(caption, this, [this, width] {
      view_->SetLineWidth(width);
      ctx_.run.config.followerLineThickness = width;
    });
  }
  QMenu* speed = menu->addMenu("Speed");
  speed->addAction("Slower", this, [this] {
    // Slower doubles the interval up to 1000 ms and Faster halves it down to 5 ms, for example 60,
    // 30, 15, 7, 5. The speed is not saved to the config.
    intervalMs_ = std::min(intervalMs_ * 2, 1000);
    timer_->setInterval(intervalMs_);
  });
  speed->addAction("Faster", this, [this] {
    intervalMs_ = std::max(intervalMs_ / 2, 5);
    timer_->setInterval(intervalMs_);
  });
  top->setMenuBar(menu);

  auto* left = new QVBoxLayout;
  lobes_ = new QListWidget(this);
  lobes_->setObjectName("lstLobes");
  // The list row equals the lobe index, so ShowLobe takes the row as it is.
  for (int i = 0; i < ctx_.test.lobeCount; ++i) lobes_->addItem(Q(AnimationLobeName(ctx_.test.Lobe(i).name)));
  connect(lobes_, &QListWidget::currentRowChanged, this, &VirtualFollowerWindow::ShowLobe);
  left->addWidget(lobes_);
  // The four labels receive the first four texts of each frame.
  for (auto*& t : texts_) {
    t = new QLabel(this);
    left->addWidget(t);
  }
  texts_[0]->setObjectName("lblDegree");
  texts_[1]->setObjectName("lblCamLift");
  texts_[2]->setObjectName("lblValveLift");
  texts_[3]->setObjectName("lblRatio");
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setObjectName("lblProblem");
  left->addWidget(problem_);
  auto addButton = [&](const char* caption, std::function<void()> run) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString("cmd") + QString(caption).remove(' '));
    connect(b, &QPushButton::clicked, this, std::move(run));
    left->addWidget(b);
  };
  addButton("Zoom Out", [this] { view_->SetZoom(view_->Zoom() / 1.5); });
  addButton("Zoom In", [this] { view_->SetZoom(view_->Zoom() * 1.5); });
  addButton("Full View", [this] { view_->SetZoom(1); });
  // Single Step stops continuous play and steps once in the last chosen direction.
  addButton("Single Step", [this] {
    timer_->stop();
    Step(direction_);
  });
  addButton("Step Back", [this] {
    direction_ = -1;
    Step(-1);
  });
  addButton("Step Forward", [this] {
    direction_ = 1;
    Step(1);
  });
  addButton("Continuous", [this] { ToggleContinuous(); });
  top->addLayout(left);
  view_ = new FollowerView(this);
  top->addWidget(view_, 1);

  timer_ = new QTimer(this);
  // The saved speed is used only when it is positive; otherwise 60 is used. Either value is then
  // clamped to 5..1000 ms.
  intervalMs_ =
      std::clamp(ctx_.run.config.followerAnimationSpeed > 0 ? ctx_.run.config.followerAnimationSpeed : 60, 5, 1000);
  timer_->setInterval(intervalMs_);
  connect(timer_, &QTimer::timeout, this, [this] { Step(direction_); });
  view_->SetLineWidth(std::clamp(ctx_.run.config.followerLineThickness, 1, 4));
  resize(760, 560);
  // Setting the row emits currentRowChanged, which runs ShowLobe. This is why it comes last, after
  // view_ and the timer exist.
  lobes_->setCurrentRow(std::clamp(ctx_.test.currentLobe, 0, std::max(0, ctx_.test.lobeCount - 1)));
}

void VirtualFollowerWindow::ShowLobe(int lobeIndex) {
  // A row of -1 means the list has no current row.
  if (lobeIndex < 0) return;
  const bool ok = animation_.Load(ctx_.test, lobeIndex, LiftUnitOf(ctx_.prefs.metric));
  // A failed load shows the geometry message, but the frame for the current degree is still
  // requested and shown.
  problem_->setText(ok ? QString() : Q(kGeometryErrorText));
  ShowDegree();
}

void VirtualFollowerWindow::Step(int by) {
  // The double modulo keeps the degree in 0..359 even for negative steps: 0 stepped by -1 gives
  // (-1 % 360 + 360) % 360 = 359.
  degree_ = ((degree_ + by) % 360 + 360) % 360;
  ShowDegree();
}

void VirtualFollowerWindow::ShowDegree() {
  frame_ = animation_.Frame(degree_);
  // Labels beyond the frame's texts are blanked.
  for (size_t i = 0; i < 4; ++i) texts_[i]->setText(i < frame_.texts.size() ? Q(frame_.texts[i]) : QString());
  view_->SetFrame(frame_);
}

void VirtualFollowerWindow::ToggleContinuous() {
  if (timer_->isActive())
    timer_->stop();
  else
    timer_->start();
}

void RunVirtualFollower(QWidget* parent, AppContext& ctx) {
  VirtualFollowerWindow window(ctx, parent);
  window.exec();
}

}  // namespace lobrix::ui
