/*
 * The program's main window: a stacked widget whose page 0 is a start message and whose page 1
 * holds the lobe tabs, the readings grid with its hand buttons, the summary line, the lobe graph,
 * the cam sketch, the test information and the comments. Changes go through the shell's functions
 * (RefreshMainScreen, ClickGrid, CommitCellEdit and others), which update ctx_ and screen_.
 * BindAll, BindGrid and BindSummaryAndGraph then copy the results into the widgets, with binding_
 * set so the text boxes' signals do not write back into the test. A grid cell is edited in one
 * QLineEdit laid over the cell, and HideEditBox runs before other windows open so a pending entry
 * is committed first. Activation, a one-second scroll timer and closeEvent decide when refreshes,
 * tips and the exit question happen.
 */
#include "ui/main_window.h"

#include "ui/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "interchange/cam_file_menus.h"
#include "shell/edit_commands.h"
#include "shell/library_flow.h"
#include "shell/wheel_flow.h"
#include "ui/acquisition/electronics_windows.h"
#include "ui/acquisition/ez_entry_window.h"
#include "ui/acquisition/recording_window.h"
#include "ui/acquisition/tester_specs_window.h"
#include "ui/acquisition/wheel_window.h"
#include "ui/analysis/follower_windows.h"
#include "ui/calc/calc_menu_dialog.h"
#include "ui/editing/edit_menu.h"
#include "ui/editing/edit_test_data_window.h"
#include "ui/flow_layout.h"
#include "ui/graphs/graph_window.h"
#include "ui/help/tip_window.h"
#include "ui/library/library_windows.h"
#include "ui/main_screen_widgets.h"
#include "ui/reports/cam_card_window.h"
#include "ui/reports/results_window.h"
#include "ui/setup/preferences_window.h"
#include "ui/setup/test_setup_window.h"
#include "ui/startup_windows.h"

namespace lobrix::ui {

namespace {

// Shown in the help line when the mouse enters the Test Information frame (registered through Help
// in BuildInfoPanel).
const char* const kFrameHelp =
    "Move mouse over an item for a description to be given in the Help frame.  Click on 'Help' in menu line for more "
    "detailed info on options.";
// Shown in the status bar, not the help line, when the mouse enters the lobe graph (see
// eventFilter).
const char* const kStatusDrawing =
    "Move mouse over an item for a description to be given in the Help frame at the lower left corner.  Click on "
    "'Help' in menu line for more detailed info on options.";

// The main window's size when the screen has room for it.
constexpr int kFirstWidth = 1180;
constexpr int kFirstHeight = 760;
// The frame a window manager adds around the window is not known before the
// window is shown: room for a usual title bar and borders is left.
constexpr int kFrameAllowance = 8;
constexpr int kTitleAllowance = 32;

}  // namespace

// Fits the first size into the available area, centres it horizontally, and places it below a
// title bar's allowance. For 1920x1040 at (0,0): w = min(1180, 1912) = 1180, h = min(760, 1000) =
// 760, x = 370, y = 32 + max(0, (1008 - 760) / 2 - 4) = 152. For 1024x728: w = 1016, h = 688, x =
// 4, y = 32 + max(0, 4 - 4) = 32.
QRect MainWindow::FirstGeometry(const QRect& available) {
  int w = std::min(kFirstWidth, available.width() - kFrameAllowance);
  int h = std::min(kFirstHeight, available.height() - kTitleAllowance - kFrameAllowance);
  int x = available.x() + (available.width() - w) / 2;
  int y = available.y() + kTitleAllowance + std::max(0, (available.height() - kTitleAllowance - h) / 2 - 4);
  return QRect(x, y, w, h);
}

// Hooks and the command-line test are moved in. screen_ is initialised from
// context.run.mainScreen, so the shell calls below that take screen_ work on the run's main-screen
// state.
MainWindow::MainWindow(AppContext& context, TestFileHooks fileHooks, MainScreenHooks screenHooks,
                       std::string commandLineTest, QWidget* parent)
    : QMainWindow(parent),
      ctx_(context),
      fileHooks_(std::move(fileHooks)),
      screenHooks_(std::move(screenHooks)),
      commandLineTest_(std::move(commandLineTest)),
      screen_(context.run.mainScreen) {
  setObjectName("frmMain");
  setWindowTitle(QString::fromStdString(MainTitle(ctx_.run, ctx_.test.testName)));
  // quitting_ is set before the event loop is told to exit, so closeEvent accepts without asking
  // again and HandleActivation returns at once. The event loop returns 1.
  stopProgram_ = [this] {
    quitting_ = true;
    QApplication::exit(1);
  };
  // primaryScreen can be null when no screen is known; the window then only gets its first size,
  // with no position.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(FirstGeometry(screen->availableGeometry()));
  else
    resize(kFirstWidth, kFirstHeight);
  // BuildScreen comes first because the menus, the help line below and every Bind method use the
  // widgets it creates.
  BuildScreen();
  BuildMenus();
  statusBar()->showMessage(
      "Move mouse over item for description to be given here.  Click on 'Help' in menu line for more detailed info "
      "on options.");
  helpLine_->setText("Click on Spec Value for explanation of spec to be given here.");
  // The timer is created stopped; HandleActivation starts it on the first activation. Each second
  // CheckScroll compares the grid's scroll position with the one recorded when the edit box was
  // placed.
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setInterval(1000);
  connect(scrollTimer_, &QTimer::timeout, this, &MainWindow::CheckScroll);
  // Page 0 is the start message; the window shows it until a Refresh reports a test shown and
  // BindAll switches to page 1.
  stack_->setCurrentIndex(0);
}

// ---- Building -----------------------------------------------------------

// The calculation menus of the main screen: graph and report choices, the
// test time, the operator and the cam number.
void MainWindow::OpenCalcMenu(CalcMenuNumber number) {
  // Any pending cell entry is committed before the menu opens, so the menu works with the stored
  // reading.
  HideEditBox();
  CalcMenuHooks hooks;
  hooks.openGraph = [this] { OpenChosenGraph(); };
  hooks.openCamCard = [this] { OpenCamCardWindow(); };
  hooks.camFileRead = [this] { RefreshAfterLibrary(); };
  // The series argument is ignored; only the report type is passed on to the results window.
  hooks.showReport = [this](const OutputSeries&, const std::string& type) { OpenResultsWindow(this, ctx_, type); };
  if (RunCalcMenu(this, ctx_, number, hooks)) Refresh();
}

// Takes the graph choice stored in the configuration, then overrides it with what the output menus
// remember.
void MainWindow::OpenChosenGraph() {
  // The graph window reads the tests from their files: the current one goes
  // through the current-test file first.
  if (fileHooks_.writeCurrentTest) fileHooks_.writeCurrentTest(ctx_, ctx_.folder.Path(kCurrentTestFileName));
  GraphChoice choice = StoredGraphChoice(ctx_.run.config);
  const OutputMenuMemory& m = ctx_.run.outputMenus;
  // The remembered graph type replaces the stored one only when it is non-empty. The cylinder list
  // is always taken, even when empty.
  if (!m.graphType.empty()) choice.graphType = m.graphType;
  choice.cylinderList = m.graphCylinders;
  OpenGraphWindow(this, ctx_, choice, GraphHooks());
}

// Each hook receives the graph window as the parent of what it opens, so those dialogs sit over
// the graph rather than the main window.
GraphWindowHooks MainWindow::GraphHooks() {
  GraphWindowHooks hooks;
  // "Graph Type" of the graph window: the graph menu again; its choice
  // replaces the window.
  hooks.graphType = [this](QWidget* graphWindow) {
    CalcMenuHooks menu;
    // The old graph window is closed before the new choice opens, so picking a graph type from the
    // graph window replaces it rather than stacking a second one.
    menu.openGraph = [this, graphWindow] {
      graphWindow->close();
      OpenChosenGraph();
    };
    RunCalcMenu(graphWindow, ctx_, CalcMenuNumber::Graph, menu);
  };
  hooks.historyLog = [this](QWidget* graphWindow) { ui::RunHistory(graphWindow, ctx_, {}, true); };
  hooks.addTest = [this](QWidget* graphWindow) { ui::RunAddTestToGraph(graphWindow, ctx_); };
  return hooks;
}

// A click on (or Enter in) the time, the operator or the cam number.
bool MainWindow::OpenInfoMenu(QObject* watched) {
  if (watched == timeDate_) {
    OpenCalcMenu(CalcMenuNumber::Time);
  } else if (watched == operator_) {
    OpenCalcMenu(CalcMenuNumber::Operator);
  } else if (watched == camNumberLabel_) {
    // The question defaults to No. Even when it is answered No the function returns true, so the
    // click or key is consumed.
    Answer a = ctx_.dialogs.Question(
        "The current Cam Number was probably set when you started a New Test.  You will now be shown a simple menu "
        "for changing the Cam Number.  ...\r\n\r\nDo you still want to change the Cam Number ?\r\n\r\n(If you "
        "want to type in any type Cam # directly or leave Cam # blank, go to Preferences and set 'Enter Cam # "
        "Directly' to Yes.)",
        "Change Cam Number ?", QuestionButtons::YesNo, Answer::No);
    if (a == Answer::Yes) OpenCalcMenu(CalcMenuNumber::CamNumber);
  } else {
    // Any other object is not an information label, and eventFilter passes its event on.
    return false;
  }
  return true;
}

// The Edit Test Data window for the selected column or row; the screen is
// refreshed when it closes, whatever it did.
void MainWindow::OpenEditTestData(EditTarget target, int row) {
  // ClickCell switched the grid to ContiguousSelection so the whole column or row showed as
  // selected. The mode goes back to single selection once the window has closed.
  RunEditTestData(this, ctx_, screen_, target, row);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  Refresh();
}

void MainWindow::RefreshAfterLibrary() {
  setWindowTitle(QString::fromStdString(MainTitle(ctx_.run, ctx_.test.testName)));
  Refresh();
  // The readings of a test just opened or started are typed next; the
  // focus is set once the closing window has given it back.
  QTimer::singleShot(0, grid_, [this] { grid_->setFocus(); });
}

// specsChanged is set only when the setup window reports a change. Refresh runs either way, so a
// cancelled setup still rebinds the screen.
void MainWindow::OpenTestSetup() {
  HideEditBox();
  if (RunTestSetup(this, ctx_, ctx_.run.setupFlags)) screen_.specsChanged = true;
  Refresh();
}

// Registers the text shown in the help line when the mouse enters the widget. WA_Hover makes Qt
// send HoverEnter, which eventFilter looks up in helpTexts_. A second call for the same widget
// replaces its text.
void MainWindow::Help(QWidget* w, const char* text) {
  helpTexts_[w] = QString::fromUtf8(text);
  w->setAttribute(Qt::WA_Hover);
  w->installEventFilter(this);
}

// The start message is added before the screen page, so its index is 0 and the screen's is 1.
// BindAll and BindWheelSketch rely on these indexes.
void MainWindow::BuildScreen() {
  stack_ = new QStackedWidget(this);
  setCentralWidget(stack_);
  BuildStartMessage();

  auto* page = new QWidget(stack_);
  stack_->addWidget(page);
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(8, 6, 8, 4);
  outer->setSpacing(4);
  outer->addLayout(BuildTabRow(page));

  auto* body = new QHBoxLayout;
  body->setSpacing(10);
  outer->addLayout(body, 1);
  auto* gridColumn = new QVBoxLayout;
  // BuildGrid must run before BuildHandButtons, which connects to grid_'s currentCellChanged.
  gridColumn->addWidget(BuildGrid(page), 1);
  gridColumn->addWidget(BuildHandButtons(page));
  body->addLayout(gridColumn);

  // Right side: summary line, graph, cam sketch, information and comments.
  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  body->addLayout(right, 1);
  right->addWidget(BuildSummaryLine(page));
  BuildGraphAndSketch(page, right);
  auto* bottom = new QHBoxLayout;
  // The information and comments row gets stretch 2, against 3 for the graph row and 1 for the cam
  // sketch added by BuildGraphAndSketch.
  right->addLayout(bottom, 2);
  bottom->addWidget(BuildInfoPanel(page), 1);
  bottom->addWidget(BuildComments(page), 1);

  // Tab goes from the grid to the cam number, the comments and the lobe
  // tabs; the arrows move inside the grid.
  grid_->setTabKeyNavigation(false);
  // Every widget named here is created by the Build calls above, which is why the tab order is set
  // last.
  setTabOrder(grid_, camNumberBox_);
  setTabOrder(camNumberBox_, comments_);
  setTabOrder(comments_, tabs_);
  // Then the time, the cam number and the operator, so their menus open
  // from the keyboard.
  setTabOrder(tabs_, timeDate_);
  setTabOrder(timeDate_, camNumberLabel_);
  setTabOrder(camNumberLabel_, operator_);
}

void MainWindow::BuildStartMessage() {
  startMessage_ = new QLabel(stack_);
  startMessage_->setObjectName("lblStart");
  startMessage_->setWordWrap(true);
  startMessage_->setAlignment(Qt::AlignCenter);
  startMessage_->setMargin(80);
  QFont big = startMessage_->font();
  // Scales the default point size by 1.25; a 9 pt font becomes 11.25 pt. The text itself is set by
  // BindAll from the refresh's start message.
  big.setPointSizeF(big.pointSizeF() * 1.25);
  startMessage_->setFont(big);
  stack_->addWidget(startMessage_);
}

// The lobe tabs and the navigation buttons for tests of more than 16 lobes.
QLayout* MainWindow::BuildTabRow(QWidget* page) {
  // addNav captures the local layout by reference and is only called within this function. Each
  // button's lobe function runs at click time, so "<" and ">" read currentLobe as it is when
  // clicked.
  auto* tabRow = new QHBoxLayout;
  tabs_ = new TabStrip(page);
  Help(tabs_, "Help:  Click on one of the Tabs here to change to a different Cam Lobe.");
  connect(tabs_, &TabStrip::TabClicked, this, &MainWindow::ClickTab);
  tabRow->addWidget(tabs_, 1);
  navigation_ = new QWidget(page);
  auto* nav = new QHBoxLayout(navigation_);
  nav->setContentsMargins(0, 0, 0, 0);
  auto addNav = [&](const char* name, const char* text, std::function<int()> lobe) {
    auto* b = new QToolButton(navigation_);
    b->setObjectName(name);
    b->setText(text);
    connect(b, &QToolButton::clicked, this, [this, lobe] {
      HideEditBox();
      ctx_.test.SetCurrentLobe(lobe());
      Refresh();
    });
    nav->addWidget(b);
    return b;
  };
  addNav("cmdFirstLobe", "|<", [] { return 0; });
  addNav("cmdPrevLobe", "<", [this] { return ctx_.test.currentLobe - 1; });
  addNav("cmdNextLobe", ">", [this] { return ctx_.test.currentLobe + 1; });
  // The last-lobe button is kept because BindAll sets its caption from LastLobeButtonCaption on
  // each refresh.
  navLast_ = addNav("cmdLastLobe", ">|", [this] { return ctx_.test.lobeCount - 1; });
  tabRow->addWidget(navigation_);
  return tabRow;
}

// Table row r - 1 holds screen row r, because the shell counts the header as row 0. That is why a
// cell click passes row + 1 and a header click passes 0 to ClickCell.
QWidget* MainWindow::BuildGrid(QWidget* page) {
  grid_ = new QTableWidget(page);
  grid_->setObjectName("grdData");
  grid_->setColumnCount(3);
  grid_->setHorizontalHeaderLabels({"Point", "Degree Wheel", "Tappet Lift"});
  grid_->verticalHeader()->hide();
  // The table's own editors are off; every entry goes through editBox_, so commits pass through
  // CommitCellEdit.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setColumnWidth(0, 52);
  grid_->setColumnWidth(1, 112);
  grid_->setColumnWidth(2, 96);
  grid_->horizontalHeader()->setFixedHeight(34);
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->verticalHeader()->setDefaultSectionSize(22);
  // Fixed to the three column widths (52 + 112 + 96 = 260), plus the scroll bar's hinted width and
  // 6 pixels. With a 17-pixel scroll bar the width is 283.
  grid_->setFixedWidth(52 + 112 + 96 + grid_->verticalScrollBar()->sizeHint().width() + 6);
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) { ClickCell(row + 1, column); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { ClickCell(0, column); });
  // The filter sends key presses to GridKey, so Enter, F2 or a typed character opens the current
  // cell.
  grid_->installEventFilter(this);

  // The box is a child of the viewport, so visualItemRect's coordinates can be used directly as
  // its geometry in PlaceEditBox.
  editBox_ = new QLineEdit(grid_->viewport());
  editBox_->setObjectName("txtEdit");
  editBox_->hide();
  editBox_->installEventFilter(this);
  return grid_;
}

QWidget* MainWindow::BuildSummaryLine(QWidget* page) {
  summary_ = new QWidget(page);
  summary_->setObjectName("fraSummary");
  // Each label as wide as its text, the next 60 twips on; a line too long
  // for the window wraps instead of cutting a number.
  auto* flow = new FlowLayout(summary_, 4, 2);
  flow->setContentsMargins(2, 0, 2, 0);
  summary_->setMinimumHeight(22);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Height-for-width lets the flow layout ask for more height when the labels added by
  // BindSummaryAndGraph wrap onto a second line.
  policy.setHeightForWidth(true);
  summary_->setSizePolicy(policy);
  QFont summaryFont = summary_->font();
  // A 0.9 scale of the inherited point size; the summary labels created later take this font from
  // summary_.
  summaryFont.setPointSizeF(summaryFont.pointSizeF() * 0.9);
  summary_->setFont(summaryFont);
  return summary_;
}

void MainWindow::BuildGraphAndSketch(QWidget* page, QBoxLayout* column) {
  followerLabel_ = new QLabel(page);
  followerLabel_->setObjectName("lblFollower");
  auto* followerRow = new QHBoxLayout;
  followerRow->addWidget(followerLabel_);
  followerRow->addStretch();
  // The valve train of the current lobe turning, for a test measured with
  // the electronics; a hand test's Watch Cam/Follower sits with its
  // buttons below the grid.
  auto* follower = new QPushButton("Virtual Follower", page);
  follower->setObjectName("cmdVirtualFollower");
  connect(follower, &QPushButton::clicked, this, [this] {
    HideEditBox();
    RunVirtualFollower(this, ctx_);
  });
  followerRow->addWidget(follower);
  column->addLayout(followerRow);

  graph_ = new LobeGraphWidget(page);
  // The degree wheel sketch sits beside the graph when it is shown.
  auto* graphRow = new QHBoxLayout;
  graphRow->addWidget(graph_, 3);
  wheelSketch_ = new WheelPicture(page);
  wheelSketch_->setObjectName("picWheelSketch");
  // Hidden until BindWheelSketch finds showWheel set and the screen page shown.
  wheelSketch_->hide();
  graphRow->addWidget(wheelSketch_, 1);
  column->addLayout(graphRow, 3);
  // Hover on the graph lets eventFilter show kStatusDrawing in the status bar; the graph has no
  // entry in helpTexts_.
  graph_->setAttribute(Qt::WA_Hover);
  graph_->installEventFilter(this);

  sketch_ = new CamSketchWidget(page);
  // The clicked shape index goes to FindNextLobe together with a freshly drawn cam sketch, and the
  // refresh then shows whichever lobe it chose.
  connect(sketch_, &CamSketchWidget::ShapeClicked, this, [this](int shape) {
    HideEditBox();
    FindNextLobe(ctx_.test, screen_, DrawCam(ctx_.test), shape);
    Refresh();
  });
  column->addWidget(sketch_, 1);
}

QWidget* MainWindow::BuildInfoPanel(QWidget* page) {
  info_ = new QGroupBox("Test Information", page);
  info_->setObjectName("fraInfo");
  Help(info_, kFrameHelp);
  auto* g = new QGridLayout(info_);
  // addRow registers help text for both the caption and the value widget, so hovering either one
  // fills the help line.
  auto addRow = [&](int row, const char* caption, const char* captionHelp, QWidget* value, const char* valueHelp) {
    auto* c = new QLabel(caption, info_);
    g->addWidget(c, row, 0);
    g->addWidget(value, row, 1);
    Help(c, captionHelp);
    Help(value, valueHelp);
  };
  timeDate_ = new QLabel(info_);
  timeDate_->setObjectName("lblTimeDate");
  addRow(0, "Time / Date:", "Help:  Click on the frame to the right to change the Test Time and/or Date.", timeDate_,
         "Help:  Click here to change the Test Time and/or Date.");
  valveTrain_ = new QLabel(info_);
  valveTrain_->setObjectName("lblValveTrain");
  // A mouse release on this label opens the Test Setup window; eventFilter checks it before the
  // other labels.
  valveTrain_->installEventFilter(this);
  addRow(1, "Rocker / Lash:",
         "Help:  Click on the frame to the right to change the Rocker Ratio, Valve Lash, Cam Profile Type, etc.  This "
         "opens up the Test Setyp & Cam Specs menu.",
         valveTrain_,
         "Help:  Click here to change the Rocker Ratio, Valve Lash, Cam Profile Type, etc.  This opens up the Test "
         "Setyp & Cam Specs menu.");
  addRow(2, "Cam #:", "Help:  Click on the frame to the right to open a screen allowing you to change the Cam Number.",
         BuildCamNumber(info_), "Help:  Click here to open a screen allowing you to change the Cam Number.");
  operator_ = new QLabel(info_);
  operator_->setObjectName("lblOperator");
  addRow(3, "Operator:", "Help:  Click on the frame to the right to change the Operator.", operator_,
         "Help:  Click here to change the Operator.");
  helpLine_ = new QLabel(info_);
  helpLine_->setObjectName("lblHelp");
  helpLine_->setWordWrap(true);
  helpLine_->setMinimumHeight(48);
  helpLine_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  helpLine_->setFrameShape(QFrame::StyledPanel);
  // The help line spans both columns in row 4, under the four information rows.
  g->addWidget(helpLine_, 4, 0, 1, 2);
  g->setColumnStretch(1, 1);
  // The time, operator and cam number open their menus from the keyboard too.
  for (QLabel* l : {timeDate_, operator_, camNumberLabel_}) {
    // A long name or number takes the room there is, never the room of
    // the comments beside the frame; the whole text shows as its tip.
    l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
    // StrongFocus lets Tab reach these labels; the stylesheet shows which one has focus, since a
    // label draws no focus frame of its own.
    l->setFocusPolicy(Qt::StrongFocus);
    l->setStyleSheet("QLabel:focus { background: palette(highlight); color: palette(highlighted-text); }");
    l->installEventFilter(this);
  }
  return info_;
}

// The cam number: a label, or a box when the Preferences let it be typed.
QWidget* MainWindow::BuildCamNumber(QWidget* parent) {
  auto* camCell = new QWidget(parent);
  auto* camLayout = new QHBoxLayout(camCell);
  camLayout->setContentsMargins(0, 0, 0, 0);
  camNumberLabel_ = new QLabel(camCell);
  camNumberLabel_->setObjectName("lblCamNumber");
  camNumberBox_ = new QLineEdit(camCell);
  camNumberBox_->setObjectName("txtCamNumber");
  camNumberBox_->installEventFilter(this);
  camLayout->addWidget(camNumberLabel_);
  camLayout->addWidget(camNumberBox_);
  // textEdited fires only on user edits, not on setText. Each keystroke stores the whole text as
  // the cam number spec and marks the test changed.
  connect(camNumberBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (binding_ || ctx_.run.fillingControls) return;
    ctx_.test.SetSpec(kCamNumber, text.toStdString());
    ctx_.test.MarkChanged();
  });
  return camCell;
}

QWidget* MainWindow::BuildComments(QWidget* page) {
  auto* commentBox = new QGroupBox("Comments", page);
  auto* cl = new QVBoxLayout(commentBox);
  comments_ = new QPlainTextEdit(commentBox);
  comments_->setObjectName("txtComments");
  // With this set, Tab leaves the comments instead of inserting a tab, so the tab order set in
  // BuildScreen works.
  comments_->setTabChangesFocus(true);
  comments_->installEventFilter(this);
  Help(comments_, "Help:  Click here to change or add comments to describe this test.");
  // textChanged also fires on setPlainText. The binding_ check keeps BindAll's own update from
  // storing the comments again and marking the test changed.
  connect(comments_, &QPlainTextEdit::textChanged, this, [this] {
    if (binding_ || ctx_.run.fillingControls) return;
    ctx_.test.comments = CrLf(comments_->toPlainText());
    ctx_.test.MarkChanged();
  });
  cl->addWidget(comments_);
  return commentBox;
}

// ---- Start-up and activation --------------------------------------------

void MainWindow::changeEvent(QEvent* e) {
  // Only activation changes are handled after the base class has seen the event.
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // Losing the focus to one of our own modal windows (a message box, a
    // question) is not leaving the program: coming back is no new
    // activation.
    QWidget* modal = QApplication::activeModalWidget();
    // Set only when a modal widget other than this window is up. The next activation then only
    // clears the flag and is not treated as coming back.
    deactivatedForOwnWindow_ = modal != nullptr && modal != this;
    // The place recorded on leaving is compared by SamePlace on return, to choose between a full
    // refresh and RefreshKeepingPlace.
    away_ = CurrentPlace();
    return;
  }
  if (deactivatedForOwnWindow_) {
    deactivatedForOwnWindow_ = false;
    return;
  }
  if (!isEnabled()) return;
  // Deferred with a zero timer, so HandleActivation runs after the activation event has finished
  // rather than inside it.
  QTimer::singleShot(0, this, &MainWindow::HandleActivation);
}

void MainWindow::HandleActivation() {
  // inActivation_ blocks a nested run while dialogs opened here take and return the activation.
  if (inActivation_ || quitting_) return;
  inActivation_ = true;
  // The first activation (startup not yet done) shows a wait cursor around the shell's activation
  // work and starts the scroll timer.
  bool first = !ctx_.run.startupDone;
  if (first) QApplication::setOverrideCursor(Qt::WaitCursor);
  ActivationPlan plan = OnMainWindowActivated(ctx_, fileHooks_, commandLineTest_);
  if (first) {
    QApplication::restoreOverrideCursor();
    scrollTimer_->start();
  }
  // The warning is shown at most once per run (warningShown) and only when startup windows are
  // enabled. A stop from it sets quitting_, so the check below ends the activation.
  if (plan.showWarning && startupWindows_ && !ctx_.run.warningShown) {
    ctx_.run.warningShown = true;
    // A stop from the warning ends the activation here, whoever stops the run.
    ShowWarningAndDecimalCheck(ctx_.folder, this, formatter_, [this] {
      quitting_ = true;
      stopProgram_();
    });
  }
  if (quitting_) {
    inActivation_ = false;
    return;
  }
  if (plan.refresh) {
    // A full refresh, which closes the edit box, happens on the first activation or when the test,
    // lobe or point count differs from what was there on leaving. Otherwise the cell and any open
    // edit are kept.
    if (first || !SamePlace(away_)) {
      HideEditBox();
      Refresh();
    } else {
      RefreshKeepingPlace();
    }
  }
  if (plan.showBeginnerHelp) ShowBeginnerHelp(ctx_.dialogs);
  OfferActivationTips(first);
  inActivation_ = false;
}

// Tip 2 on the first activation, pointing at the File menu; tip 6 from the
// 11th activation on, once a run. Scripted runs (tests) show no tips.
void MainWindow::OfferActivationTips(bool first) {
  if (!startupWindows_) return;
  if (first) MaybeShowTip(this, ctx_, kTipTestFileOptions, menuBar());
  // TakeUsersManualTip decides from the tip flags and the activation count whether this activation
  // shows the users-manual tip.
  if (TakeUsersManualTip(ctx_.run.config.tipFlags, ctx_.run.activeCount))
    ShowTip(this, ctx_, kTipUsersManual, TipFor(kTipUsersManual));
}

// ---- Refresh and binding ------------------------------------------------

MainWindow::Place MainWindow::CurrentPlace() const {
  // A place is the test file path, the current lobe and that lobe's point count.
  return {ctx_.test.testPath, ctx_.test.currentLobe, ctx_.test.Current().pointCount};
}

bool MainWindow::SamePlace(const Place& p) const {
  Place now = CurrentPlace();
  // True only when all three fields match. A reading added in another window changes the point
  // count, which forces a full refresh.
  return p.testPath == now.testPath && p.lobe == now.lobe && p.points == now.points;
}

// Coming back from another application: the grid keeps its cell and an edit
// in progress stays open with what was typed.
void MainWindow::RefreshKeepingPlace() {
  // The cell is saved before the refresh because BindAll and BindGrid may change the table.
  int row = grid_->currentRow();
  int column = grid_->currentColumn();
  RefreshResult r = RefreshMainScreen(ctx_, screen_, screenHooks_);
  BindAll(r);
  if (!r.testShown) return;
  BindGrid(false);
  // BindGrid(false) does not select the first row. The saved cell is restored only when no edit
  // box is open, since an open box keeps its own cell.
  if (row >= 0 && !editBox_->isVisible()) grid_->setCurrentCell(row, column);
}

void MainWindow::Refresh() {
  RefreshResult r = RefreshMainScreen(ctx_, screen_, screenHooks_);
  BindAll(r);
  // BindGrid(true) selects the lift column of the first row after a full refresh.
  if (r.testShown) BindGrid(true);
  // Tip 23 after a few refreshes with the lobe tabs shown, once the
  // refresh has finished.
  if (r.testShown && startupWindows_ && CountRefreshForPointColumnTip(ctx_.run.config.tipFlags, ctx_.run.tips))
    QTimer::singleShot(0, this, [this] { MaybeShowTip(this, ctx_, kTipPointColumn, grid_); });
}

void MainWindow::BindAll(const RefreshResult& r) {
  // away_ is updated so a later activation compares against what was just bound.
  away_ = CurrentPlace();
  // binding_ stays set while the text boxes are filled, and is cleared before BindSummaryAndGraph,
  // whose labels have no change signals connected.
  binding_ = true;
  setWindowTitle(QString::fromStdString(MainTitle(ctx_.run, ctx_.test.testName)));
  // Save, Save As and their keys follow whether a test is loaded at every
  // refresh, not only when the File menu opens: Ctrl+S and Ctrl+A work
  // right after a test is opened.
  for (const char* name : {"mnuSave", "mnuSaveAs", "mnuSaveVolume"})
    if (auto* action = findChild<QAction*>(name)) action->setEnabled(ctx_.run.testLoaded);
  // Record and its key F5 belong to a test measured with the electronics.
  if (auto* record = findChild<QAction*>("mnuRecord")) {
    record->setVisible(r.showRecordCommand);
    record->setEnabled(r.showRecordCommand);
  }
  // With no test shown, only the start page is set. Tabs, information and grid keep their old
  // contents until a test is shown again.
  if (!r.testShown) {
    startMessage_->setText(Q(r.startMessage));
    stack_->setCurrentIndex(0);
    binding_ = false;
    return;
  }
  stack_->setCurrentIndex(1);
  tabs_->SetTabs(LobeTabs(ctx_.test, screen_));
  navigation_->setVisible(ShowTabNavigation(ctx_.test));
  navLast_->setText(QString::fromStdString(LastLobeButtonCaption(ctx_.test)));

  followerLabel_->setVisible(r.followerButton);
  if (auto* follower = findChild<QPushButton*>("cmdVirtualFollower")) follower->setVisible(r.followerButton);
  followerLabel_->setText(QString::fromStdString(r.followerLabel));

  InfoFrame f = BuildInfoFrame(ctx_);
  timeDate_->setText(QString::fromStdString(f.timeDate));
  valveTrain_->setText(QString::fromStdString(f.valveTrain));
  camNumberLabel_->setText(QString::fromStdString(f.camNumber));
  camNumberLabel_->setVisible(!f.camNumberEditable);
  camNumberBox_->setVisible(f.camNumberEditable);
  // setText runs only when the text differs, so a refresh while the user types does not reset the
  // cursor.
  if (camNumberBox_->text().toStdString() != f.camNumber) camNumberBox_->setText(QString::fromStdString(f.camNumber));
  operator_->setText(QString::fromStdString(f.operatorName));
  operator_->setToolTip(operator_->text());
  QString comments = Q(f.comments);
  // Same for the comments: an unchanged text is not set again, which keeps the cursor and the
  // scroll position.
  if (comments_->toPlainText() != comments) comments_->setPlainText(comments);

  bool electronics = IsElectronicsTest(ctx_.test);
  // The cam sketch exists only for tests measured with the electronics; other tests hide it and do
  // not draw it.
  sketch_->setVisible(electronics);
  if (electronics) {
    CamSketch sk = DrawCam(ctx_.test);
    int shape = CurrentLobeShape(ctx_.test, sk);
    sketch_->SetSketch(std::move(sk), shape);
  }
  BindHandButtons(r);
  binding_ = false;
  BindSummaryAndGraph();
}

void MainWindow::BindSummaryAndGraph() {
  // Every old summary label is removed and deleted. Its help entry is erased first, so helpTexts_
  // keeps no key for a deleted widget.
  QLayout* layout = summary_->layout();
  while (layout->count() > 0) {
    QLayoutItem* item = layout->takeAt(0);
    helpTexts_.erase(item->widget());
    delete item->widget();
    delete item;
  }
  for (const auto& s : SummaryLine(screen_.shownSummary)) {
    auto* l = new QLabel(QString::fromStdString(s.label + s.value), summary_);
    l->setTextFormat(Qt::PlainText);
    l->setToolTip(QString::fromStdString(s.tip));
    helpTexts_[l] = QString::fromStdString(s.help);
    l->installEventFilter(this);
    l->setObjectName("lblSummary");
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(l);
  }
  // The graph is built wide from 1000 pixels of window width: the first 1180 and the 1016 of a
  // 1024-pixel screen are wide, 990 is narrow.
  graph_->SetGraph(BuildLobeGraph(ctx_, screen_, width() >= 1000 ? WindowWidth::Wide : WindowWidth::Narrow),
                   ctx_.prefs.metric);
}

// Joins the texts of the direct children named lblSummary with two spaces.
QString MainWindow::SummaryText() const {
  QStringList parts;
  for (auto* l : summary_->findChildren<QLabel*>("lblSummary", Qt::FindDirectChildrenOnly)) {
    parts << l->text();
  }
  return parts.join("  ");
}

void MainWindow::BindGrid(bool selectFirst) {
  const LobeData& lobe = ctx_.test.Current();
  // GridRowCount counts the header as row 0. A count of 37 gives 36 table rows, with screen row r
  // in table row r - 1.
  int rows = GridRowCount(lobe) - 1;  // row 0 is the header
  // Painting is held off while cells are filled; items are created once and their text is set only
  // when it differs.
  grid_->setUpdatesEnabled(false);
  if (grid_->rowCount() != rows) grid_->setRowCount(rows);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < 3; ++c) {
      QString text = QString::fromStdString(GridCellText(ctx_.test, r, c));
      QTableWidgetItem* item = grid_->item(r - 1, c);
      if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        // The point column gets a grey background and centred text; the reading columns are
        // right-aligned.
        if (c == 0) item->setBackground(QColor(225, 225, 225));
        grid_->setItem(r - 1, c, item);
      }
      if (item->text() != text) item->setText(text);
    }
  }
  grid_->setUpdatesEnabled(true);
  if (selectFirst && rows > 0) grid_->setCurrentCell(0, kLiftColumn);
}

// ---- Grid editing ---------------------------------------------------------

void MainWindow::ClickCell(int row, int column) {
  // committing_ keeps a click raised during a commit (a message box, a focus change) from starting
  // a second one.
  if (committing_) return;
  // A pending entry is committed before the click is handled, so ClickGrid sees the stored
  // reading.
  if (screen_.editCell.active) CommitEdit(MoveKey::Stay);
  GridClickResult r = ClickGrid(ctx_, screen_, row, column);
  switch (r.action) {
    case GridClick::EditColumn:
      // The whole column or row shows what the window acts on.
      grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
      grid_->selectColumn(r.column);
      // A click on the degree column's header edits that column; any other column header edits the
      // lift column.
      OpenEditTestData(r.column == kDegreeColumn ? EditTarget::DegreeColumn : EditTarget::LiftColumn, 0);
      break;
    case GridClick::EditRow:
      grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
      // r.row is a screen row (header = 0); r.row - 1 is the table row to select.
      grid_->selectRow(r.row - 1);
      OpenEditTestData(EditTarget::Point, r.row);
      break;
    case GridClick::BeginEdit:
      BindGrid(false);
      // The first visible row and column are passed on so the shell knows the grid's scroll
      // position when the edit starts.
      BeginCellEdit(ctx_.test, screen_, r.row, r.column, grid_->rowAt(0), grid_->columnAt(0));
      PlaceEditBox();
      break;
    case GridClick::GenerateReadings: OpenWheelScreen(WheelMode::Generate); break;
    case GridClick::RowsAdded:
      BindGrid(false);
      AfterEdit();
      break;
    default: break;
  }
}

void MainWindow::PlaceEditBox() {
  const EditCell& e = screen_.editCell;
  if (!e.active) return;
  // e.row is a screen row, so a table with fewer rows (e.g. 10 rows for e.row 11, a row just
  // added) is rebound before the item is looked up.
  if (grid_->rowCount() < e.row) BindGrid(false);
  QTableWidgetItem* item = grid_->item(e.row - 1, e.column);
  if (!item) return;
  grid_->scrollToItem(item);
  QRect cell = grid_->visualItemRect(item);
  // Scroll right when the box would end near the grid's right edge.
  if (cell.right() > grid_->viewport()->width() - 20) {
    grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value() + cell.width());
    cell = grid_->visualItemRect(item);
  }
  // The scroll position is recorded after scrolling, so CheckScroll only reacts to scrolling after
  // the box was placed.
  screen_.editCell.topRow = grid_->rowAt(0);
  screen_.editCell.leftColumn = grid_->columnAt(0);
  grid_->setCurrentItem(item);
  editBox_->setGeometry(cell);
  editBox_->setText(QString::fromStdString(e.oldText));
  // The old text is selected, so typing replaces it rather than appending.
  editBox_->selectAll();
  editBox_->show();
  editBox_->raise();
  editBox_->setFocus();
  helpLine_->setText(e.column == kLiftColumn
                         ? QString("Tappet Lift: type the lift read on the dial indicator, then Enter.")
                         : QString("Degree Wheel: type the reading of the degree wheel, then Enter."));
}

void MainWindow::HideEditBox() {
  // An open box is committed, and CommitEdit then hides it or moves it on. Otherwise the edit is
  // only marked inactive and the box hidden.
  if (screen_.editCell.active && editBox_->isVisible()) {
    CommitEdit(MoveKey::Stay);
    return;
  }
  screen_.editCell.active = false;
  HideBoxKeepingKeys();
}

// The keys stay with the grid when the box goes (Page Down scrolled it
// away, a commit ended it): typing, Enter or F2 open a cell again.
void MainWindow::HideBoxKeepingKeys() {
  // Focus goes back to the grid only if the box had it. A box hidden while another window has
  // focus does not pull focus away.
  const bool hadFocus = focusWidget() == editBox_;
  editBox_->hide();
  if (hadFocus) grid_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::CommitEdit(MoveKey moveKey) {
  // Re-entry is refused, and a commit with no active edit does nothing.
  if (committing_ || !screen_.editCell.active) return;
  committing_ = true;
  CommitResult r = CommitCellEdit(ctx_, screen_, editBox_->text().toStdString(), moveKey);
  // The grid is rebound when a reading was stored or rows were added, before the box is placed
  // again.
  if (r.extended || r.stored) BindGrid(false);
  // A refused entry keeps the box open with the text the shell returns, selected for retyping.
  // beginNext moves the box to the next cell; otherwise it is hidden.
  if (r.refused) {
    editBox_->setText(QString::fromStdString(r.boxText));
    editBox_->selectAll();
    editBox_->setFocus();
  } else if (r.beginNext) {
    PlaceEditBox();
  } else {
    HideBoxKeepingKeys();
  }
  if (r.stored || r.extended) AfterEdit();
  // committing_ is cleared last, so a FocusOut caused by a message box during the commit is
  // ignored by eventFilter.
  committing_ = false;
}

// Rebinds everything except the grid, so the current cell and the open edit box stay where they
// are after an entry.
void MainWindow::AfterEdit() {
  RefreshResult r = RefreshMainScreen(ctx_, screen_, screenHooks_);
  BindAll(r);
}

void MainWindow::CheckScroll() {
  const EditCell& e = screen_.editCell;
  if (!e.active || !editBox_->isVisible()) return;
  // Any scroll since the box was placed (Page Down, the scroll bar, the wheel) commits and closes
  // the edit, since the box would no longer cover its cell.
  if (grid_->rowAt(0) != e.topRow || grid_->columnAt(0) != e.leftColumn) HideEditBox();
}

void MainWindow::ClickTab(int index) {
  HideEditBox();
  // Qualified to call the shell's ClickTab rather than this member, which would recurse.
  lobrix::ClickTab(ctx_.test, screen_, index);
  Refresh();
}

void MainWindow::MoveLobe(int step) {
  HideEditBox();
  // Only the step is stored; the shell reads screen_.lobeStep during the refresh to move the lobe.
  screen_.lobeStep = step;
  Refresh();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  // The valve train label is checked first, so its release opens the Test Setup window instead of
  // going through OpenInfoMenu.
  if (watched == valveTrain_ && e->type() == QEvent::MouseButtonRelease) {
    OpenTestSetup();
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease && OpenInfoMenu(watched)) return true;
  // Return, Enter or Space on a focused information label opens its menu, matching a click.
  if (e->type() == QEvent::KeyPress && (watched == timeDate_ || watched == operator_ || watched == camNumberLabel_)) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && OpenInfoMenu(watched)) return true;
  }
  if ((watched == editBox_ || watched == camNumberBox_ || watched == comments_) &&
      e->type() == QEvent::ShortcutOverride) {
    // Ctrl+X (Exit) and Ctrl+A (Save As) are the program's keys: a text box
    // must not take them as Cut or Select All (an emptied grid box would
    // clear the reading when committed).
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_X || k->key() == Qt::Key_A) && k->modifiers() == Qt::ControlModifier) {
      // Ignoring the override and returning true leaves the shortcut to the window's actions, so
      // the text box does not cut or select all.
      e->ignore();
      return true;
    }
    // Ctrl+Z and Ctrl+Y in a grid box nothing has been typed into are the
    // Edit menu's Undo and Redo of the readings.
    if (watched == editBox_ && (k->key() == Qt::Key_Z || k->key() == Qt::Key_Y) &&
        k->modifiers() == Qt::ControlModifier &&
        editBox_->text().toStdString() == screen_.editCell.oldText) {
      e->ignore();
      return true;
    }
  }
  if (watched == editBox_) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: CommitEdit(MoveKey::Next); return true;
        case Qt::Key_Up: CommitEdit(MoveKey::Up); return true;
        case Qt::Key_Down: CommitEdit(MoveKey::Down); return true;
        case Qt::Key_Escape:
          // Escape puts the old text back and commits it, so the cell keeps its reading and the
          // box closes through the usual commit path.
          editBox_->setText(QString::fromStdString(screen_.editCell.oldText));
          CommitEdit(MoveKey::Stay);
          return true;
        default: break;
      }
    } else if (e->type() == QEvent::FocusOut) {
      // A message box of the commit itself takes the focus: no second commit.
      // Switching to another application is no end of the edit either.
      auto* f = static_cast<QFocusEvent*>(e);
      // Focus lost to another application (ActiveWindowFocusReason) leaves the edit open;
      // RefreshKeepingPlace keeps it on return.
      if (!committing_ && editBox_->isVisible() && f->reason() != Qt::ActiveWindowFocusReason)
        CommitEdit(MoveKey::Stay);
    }
    // Other box events return false, so typed characters reach the box.
    return false;
  }
  if (watched == grid_ && e->type() == QEvent::KeyPress && GridKey(static_cast<QKeyEvent*>(e))) return true;
  // HoverEnter comes from widgets given WA_Hover through Help; Enter also covers the summary
  // labels, which only have the event filter.
  if (e->type() == QEvent::HoverEnter || e->type() == QEvent::Enter) {
    auto it = helpTexts_.find(watched);
    if (it != helpTexts_.end()) helpLine_->setText(it->second);
    if (watched == graph_) statusBar()->showMessage(kStatusDrawing);
  }
  return QMainWindow::eventFilter(watched, e);
}

// Enter and F2 open the selected cell; typing opens it with what was typed.
bool MainWindow::GridKey(QKeyEvent* k) {
  // With no current cell the key goes to the grid as usual.
  const int row = grid_->currentRow();
  const int column = grid_->currentColumn();
  if (row < 0 || column < 0) return false;
  const bool open = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_F2;
  const QString typed = k->text();
  // A key counts as typing when its text starts with a printable character and no Ctrl, Alt or
  // Meta is held.
  const bool typing = !typed.isEmpty() && typed.at(0).isPrint() &&
                      !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!open && !typing) return false;
  // Opens the cell as a click would. Typing "5" on table row 2 in the lift column calls
  // ClickCell(3, 2); when the box opens, "5" replaces the selected old text. If the click opened
  // no box, the character is dropped.
  ClickCell(row + 1, column);
  if (typing && editBox_->isVisible()) editBox_->setText(typed);
  return true;
}

// ---- Degree wheel and EZ Data Entry ----------------------------------------

QWidget* MainWindow::BuildHandButtons(QWidget* page) {
  auto* box = new QWidget(page);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  // Each button's action is moved into its connection; only three buttons are kept as members, for
  // BindHandButtons.
  auto add = [&](const char* name, const char* caption, std::function<void()> action) {
    auto* b = new QPushButton(caption, box);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(action));
    l->addWidget(b);
    return b;
  };
  watchCam_ = add("cmdWatchCam", "Watch Cam/Follower", [this] { ClickWatchCam(); });
  showWheel_ = add("cmdShowWheel", "Show Degree Wheel", [this] { ClickShowWheel(); });
  generate_ = add("cmdGenerate", "Generate Degree Wheel Readings", [this] { OpenWheelScreen(WheelMode::Generate); });
  // Moving in the grid moves the degree wheel sketch's pointer to the new row.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { BindWheelSketch(); });
  return box;
}

void MainWindow::BindHandButtons(const RefreshResult& r) {
  // Watch Cam and Generate are shown only for hand tests. Show Degree Wheel is always visible and
  // only enabled or disabled.
  for (QPushButton* b : {watchCam_, generate_}) {
    b->setVisible(r.handButtons);
    b->setEnabled(r.handButtonsEnabled);
  }
  showWheel_->setEnabled(r.handButtonsEnabled);
  showWheel_->setText(QString::fromStdString(ShowWheelCaption(screen_)));
  BindWheelSketch();
}

void MainWindow::BindWheelSketch() {
  // Shown only with showWheel set and the screen page up, so the start message never has the
  // sketch beside it.
  bool shown = screen_.showWheel && stack_->currentIndex() == 1;
  wheelSketch_->setVisible(shown);
  if (!shown) return;
  wheelSketch_->SetWheelType(WheelTypeOf(ctx_.test));
  // The pointer takes a screen row (table row + 1); with no current row that is 0.
  wheelSketch_->SetPointer(WheelSketchPointer(ctx_.test, grid_->currentRow() + 1));
}

void MainWindow::OpenWheelScreen(WheelMode mode) {
  HideEditBox();
  // The readings are noted as changed only when the wheel window reports it; the refresh runs
  // either way.
  if (RunWheelWindow(this, ctx_, mode)) NoteReadingsChanged(screen_);
  Refresh();
}

void MainWindow::ClickWatchCam() {
  HideEditBox();
  // The shell picks the action: the Generate screen, nothing, or EZ Data Entry below.
  switch (lobrix::ClickWatchCam(ctx_)) {
    case WatchCamAction::OpenGenerate: OpenWheelScreen(WheelMode::Generate); return;
    case WatchCamAction::Nothing: return;
    case WatchCamAction::OpenEzEntry: break;
  }
  EzGridHooks hooks;
  // The hooks turn table rows into 1-based screen rows. max(1, ...) makes row 1 stand in when
  // there is no current row (-1 + 1 = 0).
  hooks.currentRow = [this] { return std::max(1, grid_->currentRow() + 1); };
  hooks.topRow = [this] { return std::max(1, grid_->rowAt(0) + 1); };
  hooks.selectRow = [this](int row, int topRow) {
    grid_->verticalScrollBar()->setValue(topRow - 1);
    grid_->setCurrentCell(row - 1, kLiftColumn);
    grid_->selectRow(row - 1);
  };
  // Updates only the written lift cell, the summary and the graph, without a full refresh while EZ
  // entry is open.
  hooks.liftWritten = [this](int row) {
    if (QTableWidgetItem* item = grid_->item(row - 1, kLiftColumn))
      item->setText(QString::fromStdString(GridCellText(ctx_.test, row, kLiftColumn)));
    BindSummaryAndGraph();
  };
  // The scroll timer is stopped while EZ entry moves the grid itself, so CheckScroll does not
  // react to that scrolling.
  scrollTimer_->stop();
  RunEzEntry(this, ctx_, std::move(hooks), ezPlace_);
  scrollTimer_->start();
  // The current row is saved before AfterEdit, and the lift cell of that row is selected again
  // afterwards.
  int row = grid_->currentRow();
  AfterEdit();
  if (row >= 0) grid_->setCurrentCell(row, kLiftColumn);
}

void MainWindow::ClickShowWheel() {
  HideEditBox();
  // The caption and sketch follow the toggle at once; the summary and graph are rebuilt because
  // the sketch now shares or leaves the graph row.
  ToggleShowWheel(screen_);
  showWheel_->setText(QString::fromStdString(ShowWheelCaption(screen_)));
  BindWheelSketch();
  BindSummaryAndGraph();
}

void MainWindow::FindTdc() {
  HideEditBox();
  // The wheel screen opens in Find TDC mode only when the shell allows it; HideEditBox has already
  // committed any entry.
  if (FindTdcAllowed(ctx_)) OpenWheelScreen(WheelMode::FindTdc);
}

// ---- Exit ---------------------------------------------------------------

bool MainWindow::RequestExit() {
  // A pending entry is committed first, so the exit question sees the test as it will be saved.
  if (screen_.editCell.active) CommitEdit(MoveKey::Stay);
  if (RunExit(ctx_, fileHooks_, ctx_.prefs.FolderTermOrDefault()) != ExitDecision::Quit) return false;
  // quitting_ is set only for a Quit decision, so closeEvent and HandleActivation stop asking.
  quitting_ = true;
  return true;
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // Already quitting (through stopProgram_ or RequestExit): the close is accepted without asking
  // again.
  if (quitting_) {
    e->accept();
    return;
  }
  if (RequestExit()) {
    e->accept();
    QApplication::quit();
  } else {
    e->ignore();
  }
}

}  // namespace lobrix::ui
