/*
 * The graph window: a main window whose central row holds a stretching graph canvas and a
 * fixed-width legend canvas, under a menu bar and a tool bar of glyph buttons whose clicks all go
 * through Press. The plot state lives in three members the canvases read through their window_
 * reference: graph_, rebuilt by BuildGraph from the current test and the marked history rows;
 * view_, with scales, cursor and display options; and shifts_, the cam timing shifts. Changes to
 * the picture go through Redraw, which rescales and empties the canvas's cached picture, while
 * cursor moves only repaint the overlay and the legend. Rebuild runs after the window is shown, on
 * a test-mode change and whenever the window is activated again other than from one of its own
 * dialogs. Display options are read from the configuration's graphDisplay array in the constructor
 * and written back to it on close.
 */
#include "ui/graphs/graph_window.h"
#include "ui/help/help_window.h"
#include "ui/help/text_viewer.h"
#include "ui/help/tip_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/output_traits.h"
#include "base/text.h"
#include "base/text_file.h"
#include "base/version.h"
#include "files/test_file.h"
#include "shell/graph_tests.h"
#include "ui/forms/field_keys.h"
#include "ui/printing/window_image.h"

namespace lobrix::ui {

namespace {

// History record fields the graph reads (0-based): the test path, the graph
// mark and the graph title.
constexpr size_t kHistoryPathField = 8;
// Rebuild writes "0" into the graph field of each history row BuildGraph reports as unmarked, so
// that row is not offered as graphed on the next build.
constexpr size_t kHistoryGraphField = 10;
constexpr size_t kHistoryTitleField = 11;

// Every analysis, cam summary and cam comment listing is written to this one file in the program
// folder before it is shown, so each listing replaces the last.
constexpr const char* kAnalyzeFile = "AnalyzeCam.txt";
constexpr const char* kTextCaption = "Comparing Cam Differences";
// Shown by CursorOnOff when FirstVisiblePoint finds no data point inside the current scales; the
// cursor then stays off.
constexpr const char* kNoPoints =
    "No data points appear on graph.  Select Full View from menu before turning on the Cursor.";
// Shown with kZoomText only the first time the Zoom item is chosen in a window, because
// zoomExplained_ is set before the message and never cleared.
constexpr const char* kZoomTitle =
    "                               Instructions for Zooming                                              ";
constexpr const char* kZoomText =
    "This message is displayed only once for each new program session.\r\r"
    "If the zoomed area is too small, click on View and then on Full View.  Then click and drag the mouse to define "
    "the new area to zoom in on.  Zooming is possible most any time the vertical Cursor line is not on the graph.\r\r"
    "Move the mouse to upper left corner of an area you want to zoom in on.  Hold down the left mouse button while "
    "dragging the mouse to the lower right corner of the area to be zoomed.  Then release the mouse button to zoom "
    "in on this area.\r\r"
    "After you click off this message, the graph will be drawn to the last 'Zoomed' scale used.";

// The entries of kButtons are read by index in BuildToolbar, and the index i is cast to
// GraphButton for Press and used by ShowButton as the slot in buttonActions_, so the table must
// keep the order of the GraphButton values.
struct ButtonInfo {
  const char* glyph;
  const char* tip;
};
// Glyphs are ours; the tool tips are the program's.
constexpr ButtonInfo kButtons[kGraphButtons] = {
    {"I\u25C4", "Shift just Intake Lobe to left (advance)."},
    {"I\u25BA", "Shift just Intake Lobe to right (retard)."},
    {"|+", "Display cursor to find values on graph lines."},
    {"|-", "Turn Off cursor."},
    {"|\u25C4", "Move cursor to left.  Hold down <Shift> key to move faster."},
    {"|\u25BA", "Move cursor to right.  Hold down <Shift> key to move faster."},
    {"\u2190", "Change graph scales to move graphed data to the left."},
    {"\u2192", "Change graph scales to move graphed data to the right."},
    {"\u2191", "Change graph scales to move graphed data to the up."},
    {"\u2193", "Change graph scales to move graphed data to the down."},
    {"\u2194-", "Shrink graph (zoom out) in horizontal direction."},
    {"\u2194+", "Enlarge graph (zoom in) in horizontal direction."},
    {"\u2195-", "Shrink graph (zoom out) in vertical direction."},
    {"\u2195+", "Enlarge graph (zoom in) in vertical direction."},
    {"\u25A1", "Let program autoscale graph to fill screen."},
    {"#", "Display menu to let you set scales manually."},
    {"P", "Print in Color.  Click on File for other Print Options."},
    {"H", "Display History Log to pick which tests to overlay in graph."},
    {"B\u25C4", "Shift both Intake and Exhaust Lobes to left (advance)."},
    {"B\u25BA", "Shift both Intake and exhaust Lobes to right (retard)."},
    {"E\u25C4", "Shift just Exhaust Lobe to left (advance)."},
    {"E\u25BA", "Shift just Exhaust Lobe to right (retard)."},
};

// Q and S convert one byte to one character through Latin-1; characters that Latin-1 cannot hold
// do not survive the way back through S.
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }


// The legend panel beside the graph: 2035 twips at 15 twips a pixel, a
// little wider so the series names fit.
constexpr int kLegendWidth = 230;

}  // namespace

// ---- Canvases -----------------------------------------------------------------

GraphCanvas::GraphCanvas(GraphWindow& window, QWidget* parent) : QWidget(parent), window_(window) {
  // The object names let the two canvases be found by name.
  setObjectName("graphView");
  setMinimumSize(400, 300);
  // Without tracking, move events arrive only while a mouse button is held, which is exactly when
  // a drag may have set dragStart_.
  setMouseTracking(false);
}

// Emptying the cached picture makes the next paintEvent draw the graph again at the new size.
void GraphCanvas::resizeEvent(QResizeEvent*) { Invalidate(); }

// The graph is drawn into cache_ only when the pixmap's size differs from the widget's, which
// covers a resize and an emptied cache; otherwise the pixmap is copied as it is and only the
// cursor line and the zoom box are drawn over it. pictureDraws_ counts those full redraws.
void GraphCanvas::paintEvent(QPaintEvent*) {
  if (cache_.size() != size()) {
    cache_ = QPixmap(size());
    QPainter cp(&cache_);
    DrawGraph(cp, rect(), window_.graph_, window_.view_, {PrintStyle::Screen, window_.view_.display.background});
    ++pictureDraws_;
  }
  QPainter p(this);
  p.drawPixmap(0, 0, cache_);
  DrawCursor(p, rect(), window_.view_);
  // The box spans the press point and the latest move point, so it is empty until the mouse moves.
  if (dragStart_) DrawZoomBox(p, QRectF(*dragStart_, dragNow_));
}

// Only the left button starts a drag; setting both points here makes a press without a move a
// zero-length drag, which the release treats as a click.
void GraphCanvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragStart_ = e->position();
  dragNow_ = e->position();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (!dragStart_) return;
  dragNow_ = e->position();
  // With the cursor on the release is always taken as a click, so the box is not repainted then.
  if (!window_.view_.cursorOn) update();
}

// The release decides between a click and a zoom. A move under 6 pixels in Manhattan length (for
// example 3 across and 2 down, 5 in all), or any release while the cursor is on, is a click. The
// search tolerance is 6 pixels turned into data units: a plot 600 pixels wide showing 0 to 360
// degrees gives dx = 6 / 600 * 360 = 3.6.
void GraphCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragStart_) return;
  const QPointF start = *dragStart_, end = e->position();
  dragStart_.reset();
  PlotFrame f(rect(), window_.view_);
  if ((end - start).manhattanLength() < 6 || window_.view_.cursorOn) {
    // A click: the cursor goes to the data point under it.
    const double dx = 6 / f.Plot().width() * (window_.view_.x.max - window_.view_.x.min);
    const double dy = 6 / f.Plot().height() * (window_.view_.y.max - window_.view_.y.min);
    window_.ClickAt(f.ToDataX(end.x()), f.ToDataY(end.y()), dx, dy);
    update();
    return;
  }
  // Both corners go over in data units in the order dragged; ZoomTo sorts them itself, so dragging
  // up or to the left zooms the same area.
  window_.ZoomTo(f.ToDataX(start.x()), f.ToDataY(start.y()), f.ToDataX(end.x()), f.ToDataY(end.y()));
}

LegendCanvas::LegendCanvas(GraphWindow& window, QWidget* parent) : QWidget(parent), window_(window) {
  setObjectName("legendView");
  // A fixed width lets the graph canvas, added with stretch 1, take all extra room when the window
  // grows.
  setFixedWidth(kLegendWidth);
}

void LegendCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The legend layout is built afresh on each paint; the painter decides from it whether its
  // cached base layer must be drawn again.
  painter_.Paint(p, rect(), window_.graph_, window_.view_, window_.CurrentLegend(),
                 {PrintStyle::Screen, window_.view_.display.background});
}

void LegendCanvas::mousePressEvent(QMouseEvent* e) {
  // The click goes over in the legend's own units: x scaled to 0..280 across the width, y flipped
  // so the bottom is 0 and the top 1000. A click 100 pixels down a 500-pixel-high legend gives y =
  // (500 - 100) / 500 * 1000 = 800.
  const double x = e->position().x() / width() * 280;
  const double y = (height() - e->position().y()) / height() * 1000;
  window_.LegendClick(x, y);
}

// ---- The window ------------------------------------------------------------------

GraphWindow::GraphWindow(AppContext& ctx, GraphChoice choice, GraphWindowHooks hooks, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), choice_(std::move(choice)), hooks_(std::move(hooks)) {
  setObjectName("frmGraphx");
  setAttribute(Qt::WA_DeleteOnClose, false);
  const auto& display = ctx_.run.config.graphDisplay;
  // Only the palette indexes 7 (grey) and 15 (white) are taken from the configuration; any other
  // stored value, such as 3, gives black (0).
  view_.display.background = display[5] == 7 || display[5] == 15 ? display[5] : 0;
  // A stored grid value outside 0..2 is clamped, so 5 gives the third style and -1 the first.
  view_.display.grid = static_cast<GridStyle>(std::clamp(display[0], 0, 2));
  // Values under 2 mean thin lines; 2 and above mean thick lines whose width is clamped to 2..6,
  // so 9 gives width 6. With thin lines the width starts at 2 for when thick lines are chosen
  // later; closeEvent writes 0 for thin and the width for thick, so the value survives the round
  // trip.
  view_.display.lines = display[4] >= 2 ? LineStyle::Thick : LineStyle::Thin;
  view_.display.thickWidth = display[4] >= 2 ? std::clamp(display[4], 2, 6) : 2;
  // Any nonzero stored value turns the dead-centre labels on.
  view_.display.deadCenters = display[7] != 0 ? DeadCenterLabels::On : DeadCenterLabels::Off;
  view_.metric = ctx_.prefs.metric;

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  canvas_ = new GraphCanvas(*this, central);
  legend_ = new LegendCanvas(*this, central);
  // Stretch 1 for the canvas and none for the legend keeps the legend at its fixed width.
  row->addWidget(canvas_, 1);
  row->addWidget(legend_);
  setCentralWidget(central);
  BuildMenus();
  BuildToolbar();
  // Esc closes the window whichever of its parts has the focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  // 9615 x 7230 twips; on a larger screen a little less than the screen.
  resize(641, 482);
  // On an available area wider than 667 or higher than 520 pixels the window nearly fills it: 1920
  // x 1040 available gives 1913 x 1007 at 3 pixels in from the top left corner.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect a = screen->availableGeometry();
    if (a.height() > 520 || a.width() > 667) {
      resize(a.width() - 7, a.height() - 33);
      move(a.left() + 3, a.top() + 3);
    }
  }
  std::string name = ctx_.test.testName;
  // changeEvent sets the same title again, since the current test may change while the window is
  // open.
  setWindowTitle(Q(ProductName() + "  [ " + name + " ] "));
}

void GraphWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  QAction* back = bar->addAction("&Back");
  back->setObjectName("mnuBack");
  connect(back, &QAction::triggered, this, &QWidget::close);

  QMenu* file = bar->addMenu("&File");
  file->setObjectName("mnuFile");
  // The shifts of every group but the first are cleared before the hook runs, and the graph is
  // built again after it; without a hook the item does nothing.
  connect(file->addAction("Add Test to Graph"), &QAction::triggered, this, [this] {
    if (hooks_.addTest) {
      ResetShifts(true);
      hooks_.addTest(this);
      Rebuild();
    }
  });
  // Kept as a member so Rebuild can set its text again.
  printColour_ = file->addAction("Print Color (solid lines)");
  connect(printColour_, &QAction::triggered, this, [this] { Print(PrintStyle::Colour); });
  printBw_ = file->addAction("Print Black && White (dashed lines)");
  connect(printBw_, &QAction::triggered, this, [this] { Print(PrintStyle::BlackAndWhite); });
  // The printer setup of the whole program: its orientation is kept in the
  // configuration, and the graph prints in it.
  connect(file->addAction("Windows Print Options"), &QAction::triggered, this, [this] {
    OwnDialog own(*this);
    // The chosen orientation is stored in the configuration, where Print reads it each time.
    RunPrinterSetup(this, ctx_.run.config.pageOrientation);
  });
  connect(file->addAction("Exit"), &QAction::triggered, this, &QWidget::close);

  QMenu* format = bar->addMenu("F&ormat");
  connect(format->addAction("Data To Graph (graph type)"), &QAction::triggered, this, [this] {
    if (hooks_.graphType) hooks_.graphType(this);
  });
  connect(format->addAction("Which Tests to Graph (history log)"), &QAction::triggered, this, [this] {
    if (hooks_.historyLog) hooks_.historyLog(this);
  });
  QMenu* lines = format->addMenu("Line Style");
  // Four checkable items with a manual exclusive check: index 0 is thin, and 1 to 3 are thick with
  // width 2 * i, that is 2, 4 or 6, all inside the 2..6 range the constructor accepts.
  lineItems_[0] = lines->addAction("Thin Lines");
  QMenu* thick = lines->addMenu("Thick Lines");
  lineItems_[1] = thick->addAction("Thick");
  lineItems_[2] = thick->addAction("Thicker");
  lineItems_[3] = thick->addAction("Thickest");
  for (int i = 0; i < 4; ++i) {
    lineItems_[static_cast<size_t>(i)]->setCheckable(true);
    connect(lineItems_[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] {
      view_.display.lines = i == 0 ? LineStyle::Thin : LineStyle::Thick;
      if (i > 0) view_.display.thickWidth = 2 * i;
      // The items are not in an action group, so the other three are unchecked here by hand.
      for (int k = 0; k < 4; ++k) lineItems_[static_cast<size_t>(k)]->setChecked(k == i);
      Redraw();
    });
  }
  // Only the thin item gets an initial check; with thick lines configured no item is checked until
  // one is chosen.
  lineItems_[0]->setChecked(view_.display.lines == LineStyle::Thin);
  connect(format->addAction("Edit Titles/Legend"), &QAction::triggered, this, &GraphWindow::OpenTitleEditor);
  connect(format->addAction("Edit Printed Comments and Data Output"), &QAction::triggered, this,
          &GraphWindow::OpenCommentsEditor);
  QMenu* grid = format->addMenu("Grid Style");
  // The order of the styles here is independent of their values; each action carries its own
  // GridStyle.
  const std::pair<const char*, GridStyle> grids[] = {
      {"Standard Grid", GridStyle::Standard}, {"Fine Grid", GridStyle::Fine}, {"No Grid", GridStyle::None}};
  for (const auto& [text, style] : grids) {
    const GridStyle s = style;
    connect(grid->addAction(text), &QAction::triggered, this, [this, s] {
      view_.display.grid = s;
      Redraw();
    });
  }
  QMenu* back2 = format->addMenu("Back Color");
  // The same three palette indexes the constructor accepts from the configuration, so a choice
  // here survives closeEvent and the next opening.
  const std::pair<const char*, int> colours[] = {{"Black", 0}, {"Grey", 7}, {"White", 15}};
  for (const auto& [text, index] : colours) {
    const int c = index;
    connect(back2->addAction(text), &QAction::triggered, this, [this, c] {
      // The background, grid and label changes all turn the cursor off before the redraw.
      view_.cursorOn = false;
      view_.display.background = c;
      Redraw();
    });
  }
  QMenu* axes = format->addMenu("Axes");
  connect(axes->addAction("Add TDC, BDC to X Axis Degrees"), &QAction::triggered, this, [this] {
    view_.cursorOn = false;
    view_.display.deadCenters = DeadCenterLabels::On;
    Redraw();
  });
  connect(axes->addAction("Remove TDC,BDC from X Axis"), &QAction::triggered, this, [this] {
    view_.cursorOn = false;
    view_.display.deadCenters = DeadCenterLabels::Off;
    Redraw();
  });

  QMenu* view = bar->addMenu("&View");
  zoom_ = view->addAction("Zoom");
  zoom_->setCheckable(true);
  // The first time, the instructions are shown; then the graph is drawn to view_.saved, the scales
  // of the last zoom or of the scales dialog.
  connect(zoom_, &QAction::triggered, this, [this] {
    if (!zoomExplained_) {
      OwnDialog own(*this);
      zoomExplained_ = true;
      ctx_.dialogs.Message(kZoomText, kZoomTitle);
    }
    view_.scaling = ScalingMode::Zoomed;
    Redraw();
  });
  fullView_ = view->addAction("Full View");
  fullView_->setCheckable(true);
  connect(fullView_, &QAction::triggered, this, [this] { Press(GraphButton::FullView); });
  connect(view->addAction("Specify Scales (axes)"), &QAction::triggered, this, &GraphWindow::OpenScales);
  adjusted_ = view->addAction("Show Adjusted Cam Timing");
  adjusted_->setCheckable(true);
  // Switching between adjusted and original timing goes through Rebuild rather than Redraw,
  // because BuildGraph takes shifts_ and builds the curves again from it.
  connect(adjusted_, &QAction::triggered, this, [this] {
    shifts_.adjusted = true;
    Rebuild();
  });
  original_ = view->addAction("Show Original Cam Timing");
  original_->setCheckable(true);
  connect(original_, &QAction::triggered, this, [this] {
    shifts_.adjusted = false;
    Rebuild();
  });
  // Unlike ResetShifts(true), this clears the first group's shift as well.
  connect(view->addAction("Reset Cam Timings to Original Timing"), &QAction::triggered, this, [this] {
    shifts_.Reset();
    Rebuild();
  });
  connect(view->addAction("Cam Summaries"), &QAction::triggered, this, &GraphWindow::CamSummaries);
  connect(view->addAction("Cam Comments"), &QAction::triggered, this, &GraphWindow::CamComments);
  cursorItem_ = view->addAction("Turn Cursor On");
  connect(cursorItem_, &QAction::triggered, this, [this] { CursorOnOff(!view_.cursorOn); });
  // The check marks and the cursor item's text are set each time the menu opens instead of on each
  // change of state, so Full View and Zoom only reflect view_.scaling here.
  connect(view, &QMenu::aboutToShow, this, [this] {
    fullView_->setChecked(view_.scaling == ScalingMode::FullView);
    zoom_->setChecked(view_.scaling == ScalingMode::Zoomed);
    adjusted_->setChecked(shifts_.adjusted);
    original_->setChecked(!shifts_.adjusted);
    cursorItem_->setText(view_.cursorOn ? "Turn Cursor Off" : "Turn Cursor On");
  });

  QMenu* analyze = bar->addMenu("&Analyze");
  connect(analyze->addAction("Find Difference Between Lobes"), &QAction::triggered, this, &GraphWindow::Analyze);
  // The same hook as the Format menu's graph type item.
  QAction* type = bar->addAction("&Graph Type");
  connect(type, &QAction::triggered, this, [this] {
    if (hooks_.graphType) hooks_.graphType(this);
  });
  QAction* add = bar->addAction("Add &Test");
  // The same steps as the File menu's Add Test item.
  connect(add, &QAction::triggered, this, [this] {
    if (!hooks_.addTest) return;
    ResetShifts(true);
    hooks_.addTest(this);
    Rebuild();
  });
  QAction* history = bar->addAction("&History Log");
  connect(history, &QAction::triggered, this, [this] { Press(GraphButton::HistoryLog); });
  // ShowButtons shows only the one of these two items that switches away from the current test
  // mode.
  singleTest_ = bar->addAction("&Single Test");
  connect(singleTest_, &QAction::triggered, this, [this] { SetTestMode(TestMode::Single); });
  multipleTests_ = bar->addAction("&Mulitple Tests");
  connect(multipleTests_, &QAction::triggered, this, [this] { SetTestMode(TestMode::Multiple); });
  QAction* help = bar->addAction("Help");
  help->setShortcut(Qt::Key_F1);
  connect(help, &QAction::triggered, this, [this] { ShowHelp(ctx_.folder, 800); });
}

void GraphWindow::BuildToolbar() {
  QToolBar* tools = addToolBar("Graph");
  tools->setObjectName("graphTools");
  tools->setMovable(false);
  // Each tool button is kept both as a widget and as the action the tool bar wraps it in; both
  // arrays are indexed by the button's GraphButton value.
  for (int i = 0; i < kGraphButtons; ++i) {
    auto* b = new QToolButton(tools);
    b->setObjectName(QString("cmdGraph%1").arg(i));
    b->setText(QString::fromUtf8(kButtons[i].glyph));
    b->setToolTip(kButtons[i].tip);
    // Clicking a button does not take the keyboard focus, so the arrow keys keep reaching the
    // window's keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    // A widget on a tool bar is shown and hidden through its action.
    buttonActions_[static_cast<size_t>(i)] = tools->addWidget(b);
    buttons_[static_cast<size_t>(i)] = b;
    // Shift is read when the button goes down.
    connect(b, &QToolButton::pressed, this,
            [this] { fastPress_ = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); });
    // The Shift state read on press is consumed here, so it holds for this one click only.
    connect(b, &QToolButton::clicked, this, [this, i] {
      const bool fast = fastPress_;
      fastPress_ = false;
      Press(static_cast<GraphButton>(i), fast);
    });
  }
}

// The lobe shift buttons follow the traits of the chosen graph type: intake buttons when the type
// names the intake, exhaust buttons when it names the exhaust, and the both-lobe buttons when it
// shows intake and exhaust.
void GraphWindow::ShowButtons() {
  const std::string& t = choice_.graphType;
  const OutputTraits traits = TraitsOf(t);
  const bool both = traits.intakeAndExhaust;
  for (GraphButton b : {GraphButton::IntakeAdvance, GraphButton::IntakeRetard}) ShowButton(b, traits.namesIntake);
  for (GraphButton b : {GraphButton::ExhaustAdvance, GraphButton::ExhaustRetard}) ShowButton(b, traits.namesExhaust);
  for (GraphButton b : {GraphButton::BothAdvance, GraphButton::BothRetard}) ShowButton(b, both);
  const TestMode mode = GraphTestMode(ctx_);
  singleTest_->setVisible(mode == TestMode::Multiple);
  multipleTests_->setVisible(mode == TestMode::Single);
}

void GraphWindow::ShowButton(GraphButton b, bool on) { buttonActions_[static_cast<size_t>(b)]->setVisible(on); }

// At most historySize rows are taken, but at least one and never more than the history holds: 50
// stored rows with historySize 0 give one row. A row counts as marked only when its graph field's
// leading number is exactly 1 and its test path is not empty.
std::vector<GraphHistoryRow> GraphWindow::HistoryRows() const {
  std::vector<GraphHistoryRow> rows;
  const auto& h = ctx_.run.config.history;
  const size_t n = std::min(h.size(), static_cast<size_t>(std::max(1, ctx_.run.historySize)));
  for (size_t i = 0; i < n; ++i)
    rows.push_back({h[i][kHistoryPathField], h[i][kHistoryTitleField],
                    ParseLeadingNumber(h[i][kHistoryGraphField]) == 1 && !h[i][kHistoryPathField].empty()});
  return rows;
}

// The whole graph is built again from the current test and the history. The rows keep the
// history's order, so the indexes BuildGraph returns in unmarked address config.history directly.
// A test that fails to read becomes nullopt for BuildGraph. The shifts are fitted to the new
// number of groups, and the cursor is turned off before the redraw.
void GraphWindow::Rebuild() {
  OwnDialog own(*this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ++rebuilds_;
  ShowButtons();
  printColour_->setText("Print Color (solid lines)");
  GraphBuildRequest request;
  request.choice = choice_;
  request.mode = GraphTestMode(ctx_);
  // substr keeps at most 16 characters and takes a shorter name whole.
  request.currentTitle = ctx_.test.testName.substr(0, 16);
  request.firstCylinder = ctx_.analysis.choices.firstCylinder;
  auto load = [this](const std::string& path) -> std::optional<CamTest> {
    CamTest t;
    if (!ReadTest(t, ReadMode::OtherTest, path, ctx_.folder, ctx_.prefs, ctx_.dialogs).Ok()) return std::nullopt;
    return t;
  };
  // The current test is graphed from a copy: the analysis of a graph
  // leaves the test on the main screen as it was.
  GraphBuildResult r =
      BuildGraph(ctx_.test, HistoryRows(), request, ctx_.prefs, ctx_.analysis, ctx_.dialogs, load, shifts_);
  for (int row : r.unmarked) ctx_.run.config.history[static_cast<size_t>(row)][kHistoryGraphField] = "0";
  graph_ = std::move(r.graph);
  shifts_.Fit(graph_.groups.size());
  view_.cursorOn = false;
  Redraw();
  QApplication::restoreOverrideCursor();
}

void GraphWindow::SetTestMode(TestMode mode) {
  SetGraphTestMode(ctx_, mode);
  Rebuild();
  OfferTip(mode == TestMode::Single ? kTipSingleTest : kTipMultipleTests);
}

// With keepFirst the first group's shift stays. selected -1 means no group is chosen for shifting,
// and timing goes back to the original.
void GraphWindow::ResetShifts(bool keepFirst) {
  if (keepFirst)
    shifts_.ResetAllButFirst();
  else
    shifts_.Reset();
  shifts_.selected = -1;
  shifts_.adjusted = false;
}

// Rescale applies the optional pan or zoom step to view_. A pan refused below zero only beeps; the
// picture is still drawn again.
void GraphWindow::Redraw(const std::optional<ScaleStep>& step) {
  const ScaleRefusal refusal = Rescale(graph_, view_, step);
  if (refusal == ScaleRefusal::PanBelowZero) Beep();
  RedrawPicture();
}

// Emptying the canvas cache forces the graph to be drawn again; the legend is only repainted, and
// its painter decides whether its base layer changed.
void GraphWindow::RedrawPicture() {
  canvas_->Invalidate();
  canvas_->update();
  legend_->update();
}

// Built fresh on each call, so the legend painted and the legend hit-tested by a click come from
// the same state.
LegendLayout GraphWindow::CurrentLegend() const { return LegendFor(graph_, view_, shifts_, PrintStyle::Screen); }

void GraphWindow::Beep() { QApplication::beep(); }

// Shift multiplies every step by 4. Advance buttons pass +k and retard buttons -k degrees to
// ShiftTiming, so a shifted advance is 4 degrees. Each pair of opposite pan or zoom buttons passes
// opposite counts to Rescale, and every pan or zoom turns the cursor off first. Cursor moves take
// the fast flag itself rather than k.
void GraphWindow::Press(GraphButton button, bool fast) {
  const int k = fast ? 4 : 1;
  auto step = [&](ScaleStepKind kind, ScaleAxis axis, int count) {
    view_.cursorOn = false;
    Redraw(ScaleStep{kind, axis, count * k});
    OfferTip(kTipGraphArrows);
  };
  switch (button) {
    case GraphButton::IntakeAdvance: ShiftPressed(ShiftKinds::Intake, k); break;
    case GraphButton::IntakeRetard: ShiftPressed(ShiftKinds::Intake, -k); break;
    case GraphButton::BothAdvance: ShiftPressed(ShiftKinds::Both, k); break;
    case GraphButton::BothRetard: ShiftPressed(ShiftKinds::Both, -k); break;
    case GraphButton::ExhaustAdvance: ShiftPressed(ShiftKinds::Exhaust, k); break;
    case GraphButton::ExhaustRetard: ShiftPressed(ShiftKinds::Exhaust, -k); break;
    case GraphButton::CursorOn: CursorOnOff(true); break;
    case GraphButton::CursorOff: CursorOnOff(false); break;
    case GraphButton::CursorLeft: MoveCursorBy(CursorMove::Left, fast); break;
    case GraphButton::CursorRight: MoveCursorBy(CursorMove::Right, fast); break;
    case GraphButton::PanLeft: step(ScaleStepKind::Pan, ScaleAxis::X, 1); break;
    case GraphButton::PanRight: step(ScaleStepKind::Pan, ScaleAxis::X, -1); break;
    case GraphButton::PanUp: step(ScaleStepKind::Pan, ScaleAxis::Y, -1); break;
    case GraphButton::PanDown: step(ScaleStepKind::Pan, ScaleAxis::Y, 1); break;
    case GraphButton::ZoomOutX: step(ScaleStepKind::Zoom, ScaleAxis::X, 1); break;
    case GraphButton::ZoomInX: step(ScaleStepKind::Zoom, ScaleAxis::X, -1); break;
    case GraphButton::ZoomOutY: step(ScaleStepKind::Zoom, ScaleAxis::Y, 1); break;
    case GraphButton::ZoomInY: step(ScaleStepKind::Zoom, ScaleAxis::Y, -1); break;
    case GraphButton::FullView:
      view_.scaling = ScalingMode::FullView;
      Redraw();
      break;
    case GraphButton::Scales: OpenScales(); break;
    case GraphButton::PrintColour: Print(PrintStyle::Colour); break;
    // Only the shifts are cleared here; the graph is not built again in this method.
    case GraphButton::HistoryLog:
      if (hooks_.historyLog) {
        ResetShifts(true);
        hooks_.historyLog(this);
      }
      break;
  }
}

// ShiftTiming changes graph_ and shifts_ in place, so a redraw without a rebuild shows the shifted
// curves.
void GraphWindow::ShiftPressed(ShiftKinds kinds, int degrees) {
  view_.cursorOn = false;
  ShiftTiming(graph_, shifts_, kinds, degrees);
  Redraw();
  OfferTip(kTipAdvanceRetard);
}

// Turning on an already visible cursor leaves it where it is. Turning it on with no visible data
// point shows kNoPoints and leaves it off. Either way only the overlay and the legend are
// repainted; the cached graph picture is kept.
void GraphWindow::CursorOnOff(bool on) {
  if (!on) {
    view_.cursorOn = false;
  } else if (!view_.cursorOn) {
    std::optional<double> x = FirstVisiblePoint(graph_, view_);
    if (!x) {
      OwnDialog own(*this);
      ctx_.dialogs.Message(kNoPoints, "");
      return;
    }
    view_.cursorOn = true;
    view_.cursorX = *x;
  }
  canvas_->UpdateOverlay();
  legend_->update();
}

// Ignored while the cursor is off. When MoveCursor finds no further point it returns nothing, the
// window beeps and the cursor stays where it was.
void GraphWindow::MoveCursorBy(CursorMove move, bool fast) {
  if (!view_.cursorOn) return;
  std::optional<double> x = MoveCursor(graph_, view_, move, fast ? CursorSpeed::Fast : CursorSpeed::Normal);
  if (!x) {
    Beep();
    return;
  }
  view_.cursorX = *x;
  canvas_->UpdateOverlay();
  legend_->update();
}

// The corners are stored as x maximum, x minimum, y maximum, y minimum: a drag from (120, 0.4) to
// (60, 0.1) saves {120, 60, 0.4, 0.1}.
void GraphWindow::ZoomTo(double x1, double y1, double x2, double y2) {
  view_.saved = {std::max(x1, x2), std::min(x1, x2), std::max(y1, y2), std::min(y1, y2)};
  view_.scaling = ScalingMode::Zoomed;
  Redraw();
}

// With no point within dx and dy of the click nothing changes, not even the cursor's on or off
// state.
void GraphWindow::ClickAt(double x, double y, double dx, double dy) {
  std::optional<double> at = PointNear(graph_, x, y, dx, dy);
  if (!at) return;
  view_.cursorOn = true;
  view_.cursorX = *at;
  canvas_->UpdateOverlay();
  legend_->update();
}

// With the cursor on, the legend's cursor strip is tried first. Otherwise, or on a miss there, the
// click picks the set under y and turns the cursor off. With adjusted timing shown it selects that
// set's group for shifting: set 5 with 2 sets per group selects group 2. With original timing the
// set blinks instead.
void GraphWindow::LegendClick(double x, double y) {
  if (view_.cursorOn) {
    switch (HitLegendStrip(x, y)) {
      case LegendStripAction::CursorLeft: MoveCursorBy(CursorMove::Left, false); return;
      case LegendStripAction::CursorRight: MoveCursorBy(CursorMove::Right, false); return;
      case LegendStripAction::CursorOff: CursorOnOff(false); return;
      case LegendStripAction::None: break;
    }
  }
  std::optional<int> set = HitLegendSet(CurrentLegend(), y);
  if (!set) return;
  CursorOnOff(false);
  if (shifts_.adjusted) {
    shifts_.selected = *set / graph_.setsPerGroup;
    shifts_.Fit(graph_.groups.size());
    legend_->update();
    return;
  }
  Blink(*set);
}

// Twelve passes of about 200 ms each, hiding the set on the even ones, so it is hidden six times
// and shown six over about 2.4 seconds. Events are processed inside the loop so each change is
// painted. The set ends shown.
void GraphWindow::Blink(int set) {
  PlotSet& s = graph_.sets[static_cast<size_t>(set)];
  for (int i = 0; i < 12; ++i) {
    s.hidden = i % 2 == 0;
    RedrawPicture();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  s.hidden = false;
  Redraw();
}

// A write failure comes back as a non-empty message, which is shown instead of the text. A
// showText hook gets the file's path; without it the lines are joined with CR LF and shown in the
// built-in viewer under the first title line and the test's name.
void GraphWindow::WriteAndShow(const std::vector<std::string>& lines) {
  const std::string path = ctx_.folder.Path(kAnalyzeFile);
  std::string problem = WriteLinesAtomic(path, lines);
  OwnDialog own(*this);
  if (!problem.empty()) {
    ctx_.dialogs.Message(problem, "");
    return;
  }
  if (hooks_.showText) {
    hooks_.showText(kTextCaption, path);
    return;
  }
  std::string all;
  for (const auto& l : lines) all += l + "\r\n";
  std::string name, folder;
  SplitTestPath(ctx_.test.testPath, name, folder);
  ShowTextViewer(this, {ctx_.prefs.titleLine1, name}, kTextCaption, {}, all);
  // Back from the viewer the keys are this window's again.
  raise();
  activateWindow();
}

// The dialog guard covers only the analysis, which may ask through ctx_.dialogs; it is released
// before WriteAndShow takes its own. A nullopt result shows nothing.
void GraphWindow::Analyze() {
  std::optional<std::vector<std::string>> lines;
  {
    OwnDialog own(*this);
    lines = AnalyzeLines(graph_, view_.useNewTitles, ctx_.dialogs);
  }
  if (lines) WriteAndShow(*lines);
}

// Both listings are built from graph_, in standard or new titles as view_.useNewTitles says.
void GraphWindow::CamSummaries() { WriteAndShow(CamSummaryLines(graph_, view_.useNewTitles)); }
void GraphWindow::CamComments() { WriteAndShow(CamCommentLines(graph_, view_.useNewTitles)); }

// The page header carries the title lines, the test name and folder, page 1, and today's date and
// time. The three comment options come from the configuration, where the comments dialog stores
// them. Success means at least one page was printed.
bool GraphWindow::PrintTo(QPagedPaintDevice& device, PrintStyle style) {
  PrintedGraph printed;
  std::string name, folder;
  SplitTestPath(ctx_.test.testPath, name, folder);
  const QDateTime now = QDateTime::currentDateTime();
  printed.header = {ctx_.prefs.titleLine1,
                    ctx_.prefs.titleLine2,
                    name,
                    ctx_.prefs.FolderTermOrDefault(),
                    folder,
                    1,
                    HeaderDate(now.date().year(), now.date().month(), now.date().day()),
                    HeaderTime(now.time().hour(), now.time().minute())};
  printed.prefs = {ctx_.prefs.Item(Preferences::PrintedGraphWidth),
                   ctx_.prefs.Item(Preferences::DotMatrixPrinter) != 0};
  const auto& options = ctx_.run.config.graphCommentOptions;
  printed.includeSummaries = options[0] != 0;
  printed.includeComments = options[1] != 0;
  printed.includeGraphComment = options[2] != 0;
  printed.graphComment = ctx_.run.config.graphComment;
  // Pan and zoom counts apply to one redraw only; the print works on a copy
  // of the view, so the screen's background and cursor are untouched even
  // when printing fails.
  const int pages = PrintGraphPages(device, graph_, view_, shifts_, style, printed);
  return pages > 0;
}

void GraphWindow::Print(PrintStyle style) {
  OwnDialog own(*this);
  QPrinter& printer = SharedPrinter();
  const int orientation = ctx_.run.config.pageOrientation;
  // A stored orientation of 0 leaves the printer as it is; 2 sets landscape and any other nonzero
  // value portrait.
  if (orientation != 0) printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, this);
  // Cancelling the print dialog returns before the redraw and the tip.
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintTo(printer, style))
    ctx_.dialogs.Message("Graph printing   Erl =  1     Err= the printer could not be started", "");
  // After a print, successful or not, the cursor is off and the graph is drawn again.
  view_.cursorOn = false;
  Redraw();
  OfferTip(kTipPrintedComments);
}

void GraphWindow::OfferTip(int tip) {
  OwnDialog own(*this);
  MaybeShowTip(this, ctx_, tip);
}

// ---- Dialogs ---------------------------------------------------------------------

void GraphWindow::OpenScales() {
  // The boxes start from the saved zoom scales when zoomed and from the current axes otherwise,
  // both in the order x max, x min, y max, y min. Each box is checked on leaving it, and a
  // rejected entry is undone. The scales are kept only on OK with autoscaling off and the four
  // values accepted by ScalePairsMessage. However the dialog closes, the cursor is then turned off
  // and the graph drawn again.
  OwnDialog own(*this);
  QDialog d(this);
  d.setObjectName("grphscal");
  d.setWindowTitle("Graph Scales");
  auto* layout = new QVBoxLayout(&d);
  auto* frame = new QGroupBox("Recorded Cam Data", &d);
  auto* grid = new QGridLayout(frame);
  SavedScales s = view_.scaling == ScalingMode::Zoomed
                      ? view_.saved
                      : SavedScales{view_.x.max, view_.x.min, view_.y.max, view_.y.min};
  WidenScaleDialogX(s);
  const double values[4] = {s.xMax, s.xMin, s.yMax, s.yMin};
  std::array<QLineEdit*, 4> boxes{};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(ScaleBoxOf(static_cast<ScaleBoxId>(i)).caption, frame), i, 0);
    boxes[static_cast<size_t>(i)] = new QLineEdit(Q(ShortNumber(values[i], 7)), frame);
    grid->addWidget(boxes[static_cast<size_t>(i)], i, 1);
    QLineEdit* box = boxes[static_cast<size_t>(i)];
    connect(box, &QLineEdit::editingFinished, &d, [this, box, i] {
      std::string warning = ScaleBoxWarning(static_cast<ScaleBoxId>(i), S(box->text()));
      if (warning.empty()) return;
      ctx_.dialogs.Message(warning, "Warning");
      box->undo();
    });
  }
  layout->addWidget(frame);
  // Enter and the down arrow go to the next box, the up arrow back; Enter
  // never presses OK.
  new FieldKeys(std::vector<QWidget*>(boxes.begin(), boxes.end()), &d);
  auto* ok = new QPushButton("OK", &d);
  auto* off = new QPushButton("Turn AutoScaling OFF (use specs given above)", &d);
  auto* on = new QPushButton("Turn AutoScaling ON (computer picks scales)", &d);
  layout->addWidget(ok);
  layout->addWidget(off);
  layout->addWidget(on);
  // A local flag: only the button that turns autoscaling on changes view_.scaling on its own, and
  // it closes the dialog at once.
  bool autoscaling = view_.scaling == ScalingMode::FullView;
  auto enable = [&] {
    for (QLineEdit* b : boxes) b->setEnabled(!autoscaling);
    off->setEnabled(autoscaling);
    on->setEnabled(!autoscaling);
  };
  enable();
  connect(off, &QPushButton::clicked, &d, [&] {
    autoscaling = false;
    enable();
  });
  connect(on, &QPushButton::clicked, &d, [&] {
    view_.scaling = ScalingMode::FullView;
    d.accept();
  });
  // With autoscaling still on, OK closes without touching the scales. A pair that fails the check
  // keeps the dialog open.
  connect(ok, &QPushButton::clicked, &d, [&] {
    if (!autoscaling) {
      std::string problem =
          ScalePairsMessage(S(boxes[0]->text()), S(boxes[1]->text()), S(boxes[2]->text()), S(boxes[3]->text()));
      if (!problem.empty()) {
        ctx_.dialogs.Message(problem, "");
        return;
      }
      view_.saved = {ParseLeadingNumber(S(boxes[0]->text())), ParseLeadingNumber(S(boxes[1]->text())),
                     ParseLeadingNumber(S(boxes[2]->text())), ParseLeadingNumber(S(boxes[3]->text()))};
      view_.scaling = ScalingMode::Zoomed;
    }
    d.accept();
  });
  d.exec();
  view_.cursorOn = false;
  Redraw();
}

// Rows are the title, then for each group its own row and one row per set; set rows index
// graph_.sets as g * setsPerGroup + k, so with 3 sets per group, group 1 (0-based) and k = 2 give
// set 5, labelled Itm6. Each row points at the graph_ field it edits, and each edit is written
// there at once. Only the Cancel button restores the values kept in before.
void GraphWindow::OpenTitleEditor() {
  OwnDialog own(*this);
  QDialog d(this);
  d.setObjectName("frmEdtGraph");
  d.setWindowTitle("Edit Graph Title and Legend");
  auto* layout = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  QFont mono("DejaVu Sans Mono");
  mono.setStyleHint(QFont::Monospace);
  list->setFont(mono);
  // Rows: the title, then per group its row and one per set.
  struct Row {
    std::string label, standard;
    std::string* replacement;
  };
  std::vector<Row> rows;
  rows.push_back({"Title:", graph_.title, &graph_.altTitle});
  for (size_t g = 0; g < graph_.groups.size(); ++g) {
    rows.push_back(
        {"Grp" + MessageNumber(static_cast<double>(g + 1)) + ":", graph_.groups[g].label, &graph_.groups[g].altTitle});
    for (int k = 0; k < graph_.setsPerGroup; ++k) {
      const size_t s = g * static_cast<size_t>(graph_.setsPerGroup) + static_cast<size_t>(k);
      rows.push_back(
          {" Itm" + MessageNumber(static_cast<double>(s + 1)) + ":", graph_.sets[s].name, &graph_.sets[s].altName});
    }
  }
  std::vector<std::string> before;
  for (const Row& r : rows) before.push_back(*r.replacement);
  auto rowText = [](const Row& r) {
    // A standard name over 18 characters is cut to 16 and given "...". The label is padded to 9
    // characters, the line to 30 before the new name, and to 51 when under 50, so the columns line
    // up in the monospaced list.
    std::string std = r.standard.size() > 18 ? r.standard.substr(0, 16) + "..." : r.standard;
    std::string line = r.label;
    line.resize(9, ' ');
    line += std;
    if (line.size() < 30) line.resize(30, ' ');
    line += *r.replacement;
    if (line.size() < 50) line.resize(51, ' ');
    return Q(line);
  };
  auto fill = [&] {
    // The current row is kept across a refill, falling back to row 0 when none was selected.
    const int at = list->currentRow();
    list->clear();
    for (const Row& r : rows) list->addItem(rowText(r));
    list->setCurrentRow(std::max(0, at));
  };
  fill();
  layout->addWidget(list);
  auto* stdName = new QLabel(&d);
  auto* edit = new QLineEdit(&d);
  layout->addWidget(new QLabel("Std Name Being Replaced", &d));
  layout->addWidget(stdName);
  layout->addWidget(new QLabel("New Name to be Editted", &d));
  layout->addWidget(edit);
  auto select = [&] {
    const int i = list->currentRow();
    if (i < 0) return;
    stdName->setText(Q(rows[static_cast<size_t>(i)].standard));
    // The title may be 40 characters long, group and set names 22.
    edit->setMaxLength(i == 0 ? 40 : 22);
    edit->setText(Q(*rows[static_cast<size_t>(i)].replacement));
  };
  connect(list, &QListWidget::currentRowChanged, &d, [&](int) { select(); });
  connect(edit, &QLineEdit::editingFinished, &d, [&] {
    const int i = list->currentRow();
    if (i < 0) return;
    *rows[static_cast<size_t>(i)].replacement = S(edit->text());
    list->item(i)->setText(rowText(rows[static_cast<size_t>(i)]));
  });
  select();
  auto* buttons = new QGridLayout;
  auto add = [&](const char* text, int r, int c, std::function<void()> f) {
    auto* b = new QPushButton(text, &d);
    buttons->addWidget(b, r, c);
    connect(b, &QPushButton::clicked, &d, f);
  };
  // Emitting editingFinished stores the changed text through the same handler as a typed edit.
  add("Copy Std Name to New", 0, 0, [&] {
    edit->setText(stdName->text());
    emit edit->editingFinished();
  });
  add("Blank Out New Name", 0, 1, [&] {
    edit->clear();
    emit edit->editingFinished();
  });
  add("Copy All Std to New Names", 1, 0, [&] {
    for (Row& r : rows) *r.replacement = r.standard;
    fill();
  });
  add("Blank Out All New Names", 1, 1, [&] {
    for (Row& r : rows) r.replacement->clear();
    fill();
  });
  // Both title buttons close the dialog and keep all edits; they differ only in which titles the
  // graph uses.
  add("Use Std Titles", 2, 0, [&] {
    view_.useNewTitles = false;
    d.accept();
  });
  add("Use New Titles", 2, 1, [&] {
    view_.useNewTitles = true;
    d.accept();
  });
  add("Cancel", 3, 0, [&] {
    for (size_t i = 0; i < rows.size(); ++i) *rows[i].replacement = before[i];
    d.reject();
  });
  add("Help", 3, 1, [] {});
  layout->addLayout(buttons);
  d.exec();
  Redraw();
}

// One radio button per group, at most 15, while the box title shows the full group count. The
// group's title box shows its alternate title when Alt. Titles is chosen and that title is not
// blank, and its lowercased label otherwise, and can be edited only with Alt. Titles. Comment
// edits are stored at once; those of the first group also become the current test's comments. The
// include options and the graph comment are written back after the dialog closes, however it
// closes.
void GraphWindow::OpenCommentsEditor() {
  OwnDialog own(*this);
  QDialog d(this);
  d.setObjectName("frmGrCom");
  d.setWindowTitle("Printed Graph Comments");
  auto* layout = new QVBoxLayout(&d);
  auto* sets = new QGroupBox(Q(" Graph Data Sets  " + std::to_string(graph_.groups.size())), &d);
  auto* setRow = new QHBoxLayout(sets);
  std::vector<QRadioButton*> options;
  for (size_t g = 0; g < graph_.groups.size() && g < 15; ++g) {
    auto* o = new QRadioButton(QString::number(g + 1), sets);
    setRow->addWidget(o);
    options.push_back(o);
  }
  layout->addWidget(sets);
  auto* title = new QLineEdit(&d);
  auto* comment = new QPlainTextEdit(&d);
  comment->setObjectName("txtTestComment");
  // Tab moves on: a tab in a comment prints as a wide gap.
  comment->setTabChangesFocus(true);
  layout->addWidget(new QLabel("Graph Title", &d));
  layout->addWidget(title);
  layout->addWidget(new QLabel("Test Comment", &d));
  layout->addWidget(comment);
  layout->addWidget(new QLabel("Test Summary", &d));
  auto* note = new QLabel(
      "Test Summaries are created by the program and include valve and port sizes, test times and dates, etc.  "
      "They can not be changed by the user.",
      &d);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addWidget(new QLabel("Graph Comment  (1 comment on graph)", &d));
  auto* graphComment = new QPlainTextEdit(Q(ctx_.run.config.graphComment), &d);
  graphComment->setObjectName("txtGraphComment");
  graphComment->setTabChangesFocus(true);
  layout->addWidget(graphComment);
  auto* stdTitles = new QRadioButton("Std Titles", &d);
  auto* altTitles = new QRadioButton("Alt. Titles", &d);
  (view_.useNewTitles ? altTitles : stdTitles)->setChecked(true);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel("Titles to Use", &d));
  titleRow->addWidget(stdTitles);
  titleRow->addWidget(altTitles);
  layout->addLayout(titleRow);
  auto& options3 = ctx_.run.config.graphCommentOptions;
  auto* summaries = new QCheckBox("Test Summaries", &d);
  auto* comments = new QCheckBox("Test Comments", &d);
  auto* onGraph = new QCheckBox("Graph Comment", &d);
  summaries->setChecked(options3[0] != 0);
  comments->setChecked(options3[1] != 0);
  onGraph->setChecked(options3[2] != 0);
  auto* include = new QHBoxLayout;
  include->addWidget(new QLabel("Include on Graph", &d));
  include->addWidget(summaries);
  include->addWidget(comments);
  include->addWidget(onGraph);
  layout->addLayout(include);
  // -1 when there are no groups: show and the edit handlers then do nothing.
  int group = graph_.groups.empty() ? -1 : 0;
  auto show = [&] {
    if (group < 0) return;
    const CurveGroup& g = graph_.groups[static_cast<size_t>(group)];
    const bool alt = altTitles->isChecked();
    std::string lower = g.label;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    title->setReadOnly(!alt);
    title->setText(Q(alt && !Trim(g.altTitle).empty() ? g.altTitle : lower));
    comment->setPlainText(Q(g.comment));
  };
  for (size_t i = 0; i < options.size(); ++i)
    connect(options[i], &QRadioButton::toggled, &d, [&, i](bool on) {
      if (!on) return;
      group = static_cast<int>(i);
      show();
    });
  // Checked after the handlers are connected so the first group is shown at once.
  if (!options.empty()) options[0]->setChecked(true);
  // Toggling either title button unchecks or checks Std Titles, so this one handler sees every
  // change of the pair.
  connect(stdTitles, &QRadioButton::toggled, &d, [&](bool) {
    view_.useNewTitles = altTitles->isChecked();
    show();
  });
  connect(title, &QLineEdit::textEdited, &d, [&](const QString& t) {
    // Alternate titles are kept to 22 characters, the length the title editor allows.
    if (group >= 0 && altTitles->isChecked()) graph_.groups[static_cast<size_t>(group)].altTitle = S(t.left(22));
  });
  connect(comment, &QPlainTextEdit::textChanged, &d, [&] {
    if (group < 0) return;
    graph_.groups[static_cast<size_t>(group)].comment = S(comment->toPlainText());
    if (group == 0) ctx_.test.comments = graph_.groups[0].comment;
    // The tip is queued, so it appears after the keystroke that changed the comment has been
    // handled.
    if (comment->hasFocus()) QTimer::singleShot(0, &d, [this, &d] { MaybeShowTip(&d, ctx_, kTipGraphComments); });
  });
  auto* box = new QHBoxLayout;
  auto* ok = new QPushButton("OK", &d);
  auto* help = new QPushButton("Help", &d);
  auto* seeTitles = new QPushButton("See Titles", &d);
  box->addWidget(ok);
  box->addWidget(help);
  box->addWidget(seeTitles);
  layout->addLayout(box);
  connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  // The title editor is queued so it opens only after this dialog's exec returns and its options
  // are saved.
  connect(seeTitles, &QPushButton::clicked, &d, [&] {
    d.accept();
    QMetaObject::invokeMethod(this, &GraphWindow::OpenTitleEditor, Qt::QueuedConnection);
  });
  d.exec();
  options3[0] = summaries->isChecked() ? 1 : 0;
  options3[1] = comments->isChecked() ? 1 : 0;
  options3[2] = onGraph->isChecked() ? 1 : 0;
  ctx_.run.config.graphComment = S(graphComment->toPlainText());
  Redraw();
}

// ---- Events -----------------------------------------------------------------------

void GraphWindow::changeEvent(QEvent* e) {
  // On deactivation ownDialogs_ tells whether focus went to one of the window's own dialogs; the
  // next activation after that is skipped once. Any other activation builds the graph again and
  // queues the cursor and zoom tip.
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // Losing the focus to one of the window's own messages or dialogs.
    returningFromOwn_ = ownDialogs_ > 0;
    return;
  }
  if (returningFromOwn_) {
    returningFromOwn_ = false;
    return;
  }
  // Back from another window (the history, the graph type): what is graphed
  // may have changed.
  setWindowTitle(Q(ProductName() + "  [ " + ctx_.test.testName + " ] "));
  Rebuild();
  QTimer::singleShot(0, this, [this] { OfferTip(kTipGraphCursorZoom); });
}

void GraphWindow::keyPressEvent(QKeyEvent* e) {
  // The arrow keys do what the cursor buttons do, with Shift for the fast move.
  const bool fast = e->modifiers().testFlag(Qt::ShiftModifier);
  switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Left: Press(GraphButton::CursorLeft, fast); return;
    case Qt::Key_Right: Press(GraphButton::CursorRight, fast); return;
    default: QMainWindow::keyPressEvent(e);
  }
}

void GraphWindow::closeEvent(QCloseEvent* e) {
  auto& display = ctx_.run.config.graphDisplay;
  display[0] = static_cast<int>(view_.display.grid);
  display[4] = view_.display.lines == LineStyle::Thin ? 0 : view_.display.thickWidth;
  display[5] = view_.display.background;
  display[7] = view_.display.deadCenters == DeadCenterLabels::On ? 1 : 0;
  e->accept();
}

GraphWindow* OpenGraphWindow(QWidget* parent, AppContext& ctx, const GraphChoice& choice, GraphWindowHooks hooks) {
  auto* w = new GraphWindow(ctx, choice, std::move(hooks), parent);
  // The constructor leaves WA_DeleteOnClose off; a window opened here is deleted when it closes.
  // The graph is built after the window is shown.
  w->setWindowFlag(Qt::Window);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->Rebuild();
  // Once the window manager has framed the window, its frame (title bar
  // included) must fit on the screen.
  QTimer::singleShot(300, w, [w] {
    QScreen* screen = w->screen();
    if (!screen) return;
    const QRect a = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    const int extraW = frame.width() - w->width(), extraH = frame.height() - w->height();
    // A frame that fits and lies inside the available area is left alone. Otherwise the window
    // shrinks by what the frame adds, then its frame is moved back in: with the area spanning x 0
    // to 1919, a frame at x 1500 and 600 wide moves to x 1320.
    if (frame.width() <= a.width() && frame.height() <= a.height() && a.contains(frame)) return;
    w->resize(std::min(w->width(), a.width() - extraW), std::min(w->height(), a.height() - extraH));
    w->move(std::max(a.left(), std::min(frame.left(), a.right() - w->frameGeometry().width() + 1)),
            std::max(a.top(), std::min(frame.top(), a.bottom() - w->frameGeometry().height() + 1)));
  });
  return w;
}

GraphChoice StoredGraphChoice(const Configuration& config) {
  // The graph types until the graph-type screen supplies its list.
  static const char* const kTypes[] = {"Int & Exh Cam Lift",   "Int Cam Lift",   "Exh Cam Lift",
                                       "Int & Exh Valve Lift", "Int Valve Lift", "Exh Valve Lift"};
  const auto& c = config.graphChoices;
  GraphChoice choice;
  // An out-of-range stored type is clamped, so 9 gives the last type and -1 the first.
  const int type = std::clamp(c[0], 0, static_cast<int>(std::size(kTypes)) - 1);
  choice.graphType = kTypes[type];
  // The stored choices lie in one array: the four include flags at 1..4, the three scale values at
  // 5..7 and the three options at 8..10.
  for (size_t i = 0; i < 4; ++i) choice.include[i] = c[1 + i];
  for (size_t i = 0; i < 3; ++i) choice.scale[i] = c[5 + i];
  for (size_t i = 0; i < 3; ++i) choice.options[i] = c[8 + i];
  choice.cylinders = static_cast<CylinderChoice>(std::clamp(config.cylindersToGraph, 0, 2));
  // A stored suffix of 0 or below leaves the lobe letter at its default.
  if (config.graphLetterSuffix > 0) choice.lobeLetter = config.graphLetterSuffix;
  return choice;
}

}  // namespace lobrix::ui
