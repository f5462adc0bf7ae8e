// Our one renderer of the plot model: the graph view and the legend panel
// drawn with QPainter onto any paint device (the window's cached picture, a
// printer, a PDF, PNG or SVG file), and the printed page around them. The
// cursor and the zoom box are drawn separately, as overlays.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <string>
#include <vector>

#include "graphs/graph_model.h"
#include "graphs/page_layout.h"

class QPagedPaintDevice;

namespace lobrix::ui {

// The palette of the program's colour indexes (0 black, 7 grey, 8 dark
// grey, 13 cursor and selected group, 15 white).
QColor PaletteColour(int index);
// The colour of data set `set` (0-based) on `background`: the same for the
// curve and its legend line.
QColor SetColour(int set, int background);

struct RenderStyle {
  PrintStyle print = PrintStyle::Screen;
  int background = 0;  // palette index
};

// Where the plot area lies inside a graph view, and the mapping of data to
// device coordinates.
class PlotFrame {
 public:
  PlotFrame(const QRectF& view, const GraphView& gv);
  QRectF Plot() const { return plot_; }
  QPointF ToDevice(double x, double y) const;
  double ToDataX(double deviceX) const;
  double ToDataY(double deviceY) const;
  // View units 0..1000 across and up.
  QPointF ViewPoint(double vx, double vy) const;
  const QRectF& View() const { return view_; }

 private:
  QRectF view_;
  QRectF plot_;
  AxisScale x_, y_;
};

// The graph: background, grid, axes, tick labels, curves and title.
void DrawGraph(QPainter& p, const QRectF& view, const Graph& graph, const GraphView& gv, const RenderStyle& style);
// The legend panel: group boxes and titles, set lines (line samples in
// black and white), readouts, the X caption and the cursor's degree.
void DrawLegend(QPainter& p, const QRectF& view, const Graph& graph, const GraphView& gv, const LegendLayout& legend,
                const RenderStyle& style);
// Its two layers: everything but the readouts, and the readouts (cursor
// values or shifts) with the cursor's degree drawn over it.
void DrawLegendBase(QPainter& p, const QRectF& view, const Graph& graph, const LegendLayout& legend,
                    const RenderStyle& style);
void DrawLegendReadouts(QPainter& p, const QRectF& view, const GraphView& gv, const LegendLayout& legend,
                        const RenderStyle& style);

// The window's legend: the base layer is kept as a picture and drawn again
// only when what it shows changes, so a cursor move redraws the readouts
// alone.
class LegendPainter {
 public:
  void Paint(QPainter& p, const QRectF& view, const Graph& graph, const GraphView& gv, const LegendLayout& legend,
             const RenderStyle& style);
  void Invalidate() { cache_ = QPixmap(); }
  // The base layer was drawn this many times.
  int PictureDraws() const { return pictureDraws_; }

 private:
  QPixmap cache_;
  LegendLayout drawn_;
  int background_ = -1;
  std::string caption_;
  int pictureDraws_ = 0;
};
// The cursor line and the zoom box, drawn over the cached picture.
void DrawCursor(QPainter& p, const QRectF& view, const GraphView& gv);
void DrawZoomBox(QPainter& p, const QRectF& box);

// What a printed page carries besides the pictures.
struct PrintedGraph {
  PageHeaderInputs header;
  PagePreferences prefs;
  bool includeSummaries = false;
  bool includeComments = false;
  bool includeGraphComment = false;
  std::string graphComment;
};

// Prints the graph page (and the pages of the summaries and comments) on a
// paged device, e.g. a printer or a PDF writer. Returns the pages printed.
int PrintGraphPages(QPagedPaintDevice& device, const Graph& graph, const GraphView& gv, const TimingShifts& shifts,
                    PrintStyle style, const PrintedGraph& printed);

// The picture of the window's graph and legend side by side into `size`
// (the headless graph of the command line, and the window's snapshot).
void DrawGraphAndLegend(QPainter& p, const QRectF& area, const Graph& graph, const GraphView& gv,
                        const TimingShifts& shifts, const RenderStyle& style);

}  // namespace lobrix::ui
