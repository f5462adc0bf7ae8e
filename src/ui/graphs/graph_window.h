// frmGraphx: the graph window. It builds the graph of the current test and
// the tests marked in the history through the plot model, and draws it with
// the renderer; moving the cursor redraws only the overlay of the cached
// picture.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

#include "graphs/graph_model.h"
#include "shell/app_context.h"
#include "ui/graphs/graph_renderer.h"

class QAction;
class QMenu;
class QToolButton;

namespace lobrix::ui {

class GraphWindow;

// The graph view: the cached picture, the cursor and the zoom box over it.
class GraphCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit GraphCanvas(GraphWindow& window, QWidget* parent = nullptr);
  void Invalidate() { cache_ = QPixmap(); }
  // Repaints only the overlay (the picture stays cached).
  void UpdateOverlay() { update(); }
  // The picture was drawn again this many times (a cursor move draws none).
  int PictureDraws() const { return pictureDraws_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  GraphWindow& window_;
  QPixmap cache_;
  int pictureDraws_ = 0;
  std::optional<QPointF> dragStart_;
  QPointF dragNow_;
};

class LegendCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit LegendCanvas(GraphWindow& window, QWidget* parent = nullptr);
  // The legend without its readouts was drawn again this many times.
  int PictureDraws() const { return painter_.PictureDraws(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  GraphWindow& window_;
  LegendPainter painter_;
};

// The buttons of the toolbar, by number.
enum class GraphButton {
  IntakeAdvance = 0,
  IntakeRetard = 1,
  CursorOn = 2,
  CursorOff = 3,
  CursorLeft = 4,
  CursorRight = 5,
  PanLeft = 6,
  PanRight = 7,
  PanUp = 8,
  PanDown = 9,
  ZoomOutX = 10,
  ZoomInX = 11,
  ZoomOutY = 12,
  ZoomInY = 13,
  FullView = 14,
  Scales = 15,
  PrintColour = 16,
  HistoryLog = 17,
  BothAdvance = 18,
  BothRetard = 19,
  ExhaustAdvance = 20,
  ExhaustRetard = 21,
};
inline constexpr int kGraphButtons = 22;

// What the window needs from outside: the windows other parts of the
// program own (the graph-type screen, the test history, adding a test).
struct GraphWindowHooks {
  std::function<void(QWidget* parent)> graphType;   // the graph-type screen
  std::function<void(QWidget* parent)> historyLog;  // the test history window
  std::function<void(QWidget* parent)> addTest;     // the open dialog in its add-to-graph mode
  std::function<void(const std::string& caption, const std::string& path)> showText;  // the text viewer
};

class GraphWindow : public QMainWindow {
  Q_OBJECT
 public:
  GraphWindow(AppContext& ctx, GraphChoice choice, GraphWindowHooks hooks = {}, QWidget* parent = nullptr);

  // Builds the graph again from the test files (as on every activation).
  void Rebuild();
  // A toolbar button, `fast` as with Shift held.
  void Press(GraphButton button, bool fast = false);
  // The comparison of the first two tests into "AnalyzeCam.txt".
  void Analyze();
  void CamSummaries();
  void CamComments();
  // Prints the graph page onto `device` (a printer or a PDF writer).
  bool PrintTo(QPagedPaintDevice& device, PrintStyle style);
  void SetChoice(const GraphChoice& choice) { choice_ = choice; }
  void SetTestMode(TestMode mode);

  const Graph& CurrentGraph() const { return graph_; }
  const GraphView& View() const { return view_; }
  GraphView& MutableView() { return view_; }
  const TimingShifts& Shifts() const { return shifts_; }
  TimingShifts& MutableShifts() { return shifts_; }
  LegendLayout CurrentLegend() const;
  QToolButton* Button(GraphButton b) const { return buttons_[static_cast<size_t>(b)]; }
  GraphCanvas* Canvas() const { return canvas_; }
  LegendCanvas* Legend() const { return legend_; }
  int Rebuilds() const { return rebuilds_; }

  // Called by the canvases.
  void ZoomTo(double x1, double y1, double x2, double y2);
  void ClickAt(double x, double y, double dx, double dy);
  void LegendClick(double x, double y);
  void RedrawPicture();

 protected:
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class GraphCanvas;
  friend class LegendCanvas;

  void BuildMenus();
  void BuildToolbar();
  void ShowButtons();
  void ShowButton(GraphButton b, bool on);
  void Redraw(const std::optional<ScaleStep>& step = std::nullopt);
  void Beep();
  void ShiftPressed(ShiftKinds kinds, int degrees);
  void CursorOnOff(bool on);
  void MoveCursorBy(CursorMove move, bool fast);
  void Print(PrintStyle style);
  void OpenScales();
  void OpenTitleEditor();
  void OpenCommentsEditor();
  void WriteAndShow(const std::vector<std::string>& lines);
  // A one-time tip about what the user just did, the first time in a run.
  void OfferTip(int tip);
  void Blink(int set);
  void ResetShifts(bool keepFirst);
  std::vector<GraphHistoryRow> HistoryRows() const;

  // Messages and dialogs of the window's own: the activation that follows
  // them does not rebuild the graph.
  struct OwnDialog {
    explicit OwnDialog(GraphWindow& w) : w_(w) { ++w_.ownDialogs_; }
    ~OwnDialog() { --w_.ownDialogs_; }
    GraphWindow& w_;
  };

  AppContext& ctx_;
  GraphChoice choice_;
  GraphWindowHooks hooks_;
  Graph graph_;
  GraphView view_;
  TimingShifts shifts_;
  bool zoomExplained_ = false;
  int ownDialogs_ = 0;
  bool returningFromOwn_ = false;
  int rebuilds_ = 0;
  bool fastPress_ = false;

  GraphCanvas* canvas_ = nullptr;
  LegendCanvas* legend_ = nullptr;
  std::array<QToolButton*, kGraphButtons> buttons_{};
  std::array<QAction*, kGraphButtons> buttonActions_{};
  QAction* printColour_ = nullptr;
  QAction* printBw_ = nullptr;
  QAction* singleTest_ = nullptr;
  QAction* multipleTests_ = nullptr;
  QAction* cursorItem_ = nullptr;
  QAction* fullView_ = nullptr;
  QAction* zoom_ = nullptr;
  QAction* adjusted_ = nullptr;
  QAction* original_ = nullptr;
  std::array<QAction*, 4> lineItems_{};
};

// Opens the graph window for `choice` ("Make Graph" of the graph menu and
// the main window's graph command call this).
GraphWindow* OpenGraphWindow(QWidget* parent, AppContext& ctx, const GraphChoice& choice, GraphWindowHooks hooks = {});

// The graph choice kept in the configuration (graph type index, the items,
// scales and options, the cylinder choice), with the graph type text.
GraphChoice StoredGraphChoice(const Configuration& config);

}  // namespace lobrix::ui
