/*
 * Paints a graph and its legend with QPainter onto a widget, a pixmap or a printer page. DrawGraph
 * fills the view and then draws the grid, curves, axes and title, all through a PlotFrame that
 * maps data values to device points. The legend is split into a base picture (boxes, names and
 * caption) and the readouts. This lets LegendPainter keep the base in a cached pixmap and redraw
 * only the readouts on each paint. Sizes are given in view units and scaled from the view's
 * height, so the same code serves the screen and the page. PrintGraphPages lays out printed pages:
 * a header, the pictures, then comment and summary blocks that flow onto further pages.
 */
#include "ui/graphs/graph_renderer.h"

#include "base/text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

namespace lobrix::ui {

namespace {

// Font sizes are given in the units of the drawing server: a thousandth of
// the view's height makes four of them.
constexpr double kFontUnitsPerHeight = 4000;
// The legend panel's X units: its group boxes run from 0 to 273.
constexpr double kLegendWidthUnits = 280;

QFont SizedFont(double viewHeight, double size) {
  QFont f("DejaVu Sans");
  // Pixel size is size × height / 4000, at least 1. A size of 90 in a 600-high view gives 13.5,
  // which rounds to 14 pixels.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * viewHeight / kFontUnitsPerHeight))));
  return f;
}

Qt::PenStyle PatternStyle(int pattern) {
  static constexpr std::array<Qt::PenStyle, 5> kStyles{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                       Qt::DashDotDotLine};
  // Out-of-range patterns take the nearest end: below 0 is solid, above 4 is dash-dot-dot.
  return kStyles[static_cast<size_t>(std::clamp(pattern, 0, 4))];
}

// Each byte becomes one character, so any byte value converts without failing.
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Device pixels of one screen pixel: printed pictures keep the look of the
// screen at the printer's resolution.
double PixelScale(const QRectF& view) { return std::max(1.0, view.height() / 600.0); }

// A line pen. On the screen a line of about a pixel is drawn with a
// one-pixel cosmetic pen: a wider pen is stroked as an outline, and that
// made a graph of 128 curves take tens of milliseconds.
QPen LinePen(const QColor& colour, double width, Qt::PenStyle style, PrintStyle print) {
  QPen pen(colour, width, style);
  // Only screen output is narrowed. Printed pens keep their real width, so thick lines stay thick
  // on paper.
  if (print == PrintStyle::Screen && width < 1.5) {
    pen.setWidth(1);
    pen.setCosmetic(true);
  }
  return pen;
}

}  // namespace

QColor PaletteColour(int index) {
  static const std::array<QColor, 16> kPalette{
      QColor(0, 0, 0),       QColor(0, 0, 170),    QColor(0, 140, 0),    QColor(0, 150, 150),
      QColor(180, 0, 0),     QColor(150, 0, 150),  QColor(160, 100, 0),  QColor(192, 192, 192),
      QColor(110, 110, 110), QColor(70, 110, 255), QColor(40, 210, 40),  QColor(40, 220, 220),
      QColor(255, 70, 70),   QColor(255, 80, 255), QColor(235, 215, 40), QColor(255, 255, 255)};
  // Indexes outside 0–15 are clamped to the first or last colour.
  return kPalette[static_cast<size_t>(std::clamp(index, 0, 15))];
}

QColor SetColour(int set, int background) {
  // Strong colours first; the background's own index is skipped.
  static constexpr std::array<int, 12> kOrder{12, 9, 10, 14, 11, 13, 6, 2, 3, 5, 4, 1};
  std::vector<int> usable;
  // With background 15, colour 14 is dropped and 11 colours remain; with background 7 nothing is
  // dropped and all 12 remain.
  for (int c : kOrder) {
    // Yellow on white and dark blue on black are hard to read.
    if (c == background || (background == 15 && c == 14) || (background == 0 && c == 1)) continue;
    usable.push_back(c);
  }
  // Sets cycle through the usable colours: with 11 usable, set 11 gets the first one again (12).
  return PaletteColour(usable[static_cast<size_t>(set) % usable.size()]);
}

PlotFrame::PlotFrame(const QRectF& view, const GraphView& gv) : view_(view), x_(gv.x), y_(gv.y) {
  // Room on the left for Y labels such as "-3.20000".
  plot_ = QRectF(view.left() + 0.11 * view.width(), view.top() + 0.11 * view.height(), 0.86 * view.width(),
                 0.80 * view.height());
}

QPointF PlotFrame::ToDevice(double x, double y) const {
  const double xr = x_.max - x_.min, yr = y_.max - y_.min;
  // Linear in both axes, with Y flipped so that larger values are higher up. An axis with zero
  // range maps every value to the plot's left or bottom edge. Example: X from 0 to 720, x 360
  // lands half way across the plot.
  return {plot_.left() + (xr != 0 ? (x - x_.min) / xr : 0) * plot_.width(),
          plot_.bottom() - (yr != 0 ? (y - y_.min) / yr : 0) * plot_.height()};
}

double PlotFrame::ToDataX(double deviceX) const {
  // The inverse of ToDevice for X: the plot's left edge gives x_.min and its right edge gives
  // x_.max.
  return x_.min + (deviceX - plot_.left()) / plot_.width() * (x_.max - x_.min);
}

double PlotFrame::ToDataY(double deviceY) const {
  // The inverse of ToDevice for Y: the plot's bottom edge gives y_.min.
  return y_.min + (plot_.bottom() - deviceY) / plot_.height() * (y_.max - y_.min);
}

QPointF PlotFrame::ViewPoint(double vx, double vy) const {
  // View units run 0 to 1000 across and up from the bottom left, whatever the view's size.
  return {view_.left() + vx / 1000 * view_.width(), view_.bottom() - vy / 1000 * view_.height()};
}

namespace {

void DrawGrid(QPainter& p, const PlotFrame& f, const GraphView& gv, const QColor& fg, double px, PrintStyle print) {
  const GridStyle grid = gv.display.grid;
  if (grid == GridStyle::None) return;
  const QRectF plot = f.Plot();
  if (grid == GridStyle::Fine) {
    // Minor lines first, under the major ones.
    QPen minor = LinePen(PaletteColour(gv.display.background == 7 ? 15 : 8), px, Qt::DotLine, print);
    p.setPen(minor);
    const int dx = FineGridDivisions(gv.x.Step(), gv.x.ticks), dy = FineGridDivisions(gv.y.Step(), gv.y.ticks);
    for (int i = 0; i < gv.x.ticks * dx; ++i) {
      // Every dx-th line sits on a major line or the frame and is skipped. With 4 ticks and dx 5
      // there are 20 slots, of which 16 get minor lines.
      if (i % dx == 0) continue;
      const double x = plot.left() + plot.width() * i / (gv.x.ticks * dx);
      p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (int i = 0; i < gv.y.ticks * dy; ++i) {
      if (i % dy == 0) continue;
      const double y = plot.bottom() - plot.height() * i / (gv.y.ticks * dy);
      p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
  }
  // Without the fine grid the major lines are dotted in colour 8; with it they are solid in the
  // foreground colour.
  QPen major = LinePen(fg, px, grid == GridStyle::Fine ? Qt::SolidLine : Qt::DotLine, print);
  major.setColor(grid == GridStyle::Fine ? fg : PaletteColour(8));
  p.setPen(major);
  // Only the inner lines are drawn here; the plot frame from DrawAxes stands for the first and
  // last ones.
  for (int i = 1; i < gv.x.ticks; ++i) {
    const double x = plot.left() + plot.width() * i / gv.x.ticks;
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  for (int i = 1; i < gv.y.ticks; ++i) {
    const double y = plot.bottom() - plot.height() * i / gv.y.ticks;
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
}

void DrawAxes(QPainter& p, const PlotFrame& f, const GraphView& gv, const QColor& fg, double px, PrintStyle print) {
  const QRectF plot = f.Plot();
  p.setPen(LinePen(fg, px, Qt::SolidLine, print));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot);
  p.setFont(SizedFont(f.View().height(), 90));
  const QFontMetricsF fm(p.font());
  // Labels are placed at i / ticks of the width, so label i sits on tick i, and a label count of
  // ticks + 1 spans both edges.
  const auto xs = XTickLabels(gv.x, gv.display.deadCenters);
  for (size_t i = 0; i < xs.size(); ++i) {
    const double x = plot.left() + plot.width() * static_cast<double>(i) / gv.x.ticks;
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4 * px));
    const QString t = Q(xs[i]);
    // Centred under its tick, with the label's top just below the 4-pixel tick mark.
    p.drawText(QPointF(x - fm.horizontalAdvance(t) / 2, plot.bottom() + 4 * px + fm.ascent()), t);
  }
  const auto ys = YTickLabels(gv.y, gv.YFormat());
  for (size_t i = 0; i < ys.size(); ++i) {
    const double y = plot.bottom() - plot.height() * static_cast<double>(i) / gv.y.ticks;
    p.drawLine(QPointF(plot.left() - 4 * px, y), QPointF(plot.left(), y));
    const QString t = Q(ys[i]);
    // Right-aligned 6 pixels left of the frame and shifted down by about half its ascent, so the
    // label centres on its tick.
    p.drawText(QPointF(plot.left() - 6 * px - fm.horizontalAdvance(t), y + fm.ascent() / 2 - px), t);
  }
}

void DrawCurves(QPainter& p, const PlotFrame& f, const Graph& graph, const GraphView& gv, const RenderStyle& style,
                double px) {
  p.save();
  // Points outside the axis ranges are cut off at the plot's edge.
  p.setClipRect(f.Plot());
  // Antialiasing is used only for printing and pictures; the screen keeps fast one-pixel lines.
  p.setRenderHint(QPainter::Antialiasing, style.print != PrintStyle::Screen);
  const bool bw = style.print == PrintStyle::BlackAndWhite;
  // Black-and-white output always uses thin lines and tells sets apart by their patterns.
  const bool thick = gv.display.lines == LineStyle::Thick && !bw;
  for (size_t s = 0; s < graph.sets.size(); ++s) {
    const PlotSet& set = graph.sets[s];
    // Colours follow the set's index and not its place among the shown sets, so hiding one set
    // leaves the other sets' colours unchanged.
    if (set.hidden || set.name.empty()) continue;
    p.setPen(LinePen(bw ? QColor(Qt::black) : SetColour(static_cast<int>(s), style.background),
                     (thick ? gv.display.thickWidth : 1) * px, bw ? PatternStyle(set.pattern) : Qt::SolidLine,
                     style.print));
    QPolygonF line;
    line.reserve(kGraphPoints);
    for (size_t i = 0; i < set.x.size(); ++i) line << f.ToDevice(set.x[i], set.y[i]);
    p.drawPolyline(line);
  }
  p.restore();
}

void DrawTitle(QPainter& p, const PlotFrame& f, const Graph& graph, const GraphView& gv, const QColor& fg,
               const RenderStyle& style) {
  const QString title = Q(GraphTitle(graph, gv.useNewTitles));
  const double h = f.View().height(), w = f.View().width();
  // Width limits are in thousandths of the view width: 980 on the screen, 850 in print.
  const double maxWidth = style.print == PrintStyle::Screen ? 980 : 850;
  const int size =
      FitTitleSize([&](int s) { return QFontMetricsF(SizedFont(h, s)).horizontalAdvance(title) / w * 1000; }, maxWidth);
  QFont font = SizedFont(h, size);
  p.setFont(font);
  p.setPen(fg);
  const double width = QFontMetricsF(font).horizontalAdvance(title) / w * 1000;
  // At 180 across, unless that would run past the right edge.
  const double x = std::max(0.0, std::min(180.0, 1000 - width));
  // 940 puts the baseline 6% of the view height below the top.
  QPointF at = f.ViewPoint(x, 940);
  p.drawText(at, title);
}

}  // namespace

void DrawGraph(QPainter& p, const QRectF& view, const Graph& graph, const GraphView& gv, const RenderStyle& style) {
  p.save();
  const QColor bg = PaletteColour(style.background);
  // White on background 0, black on every other background.
  const QColor fg = PaletteColour(style.background == 0 ? 15 : 0);
  const double px = PixelScale(view);
  p.fillRect(view, bg);
  PlotFrame f(view, gv);
  // Grid and curves go first, so the frame, tick marks and title are drawn over them.
  DrawGrid(p, f, gv, fg, px, style.print);
  DrawCurves(p, f, graph, gv, style, px);
  DrawAxes(p, f, gv, fg, px, style.print);
  DrawTitle(p, f, graph, gv, fg, style);
  p.restore();
}

namespace {

// The legend panel's coordinates: X 0 to 280 across, Y 0 to 1000 up.
struct LegendFrame {
  QRectF view;
  double h;       // the height fonts follow
  double px;      // device pixels of a screen pixel
  double lift;    // set lines sit this far above their baseline
  QColor bg, fg;  // background and foreground
  bool bw;

  LegendFrame(const QRectF& v, const LegendLayout& legend, const RenderStyle& style)
      : view(v),
        // Fonts follow the panel's height, unless it is much taller than
        // wide (the printed legend column).
        h(std::min(v.height(), 3 * v.width())),
        px(PixelScale(v)),
        // Set lines sit a little above their baseline so that the last one
        // stays inside its group's box.
        lift(0.3 * legend.size.lineSpacing),
        bg(PaletteColour(style.background)),
        fg(PaletteColour(style.background == 0 ? 15 : 0)),
        bw(style.print == PrintStyle::BlackAndWhite) {}
  QPointF At(double vx, double vy) const {
    // X is scaled by 280 units across the panel, Y by 1000 units up from the bottom.
    return {view.left() + vx / kLegendWidthUnits * view.width(), view.bottom() - vy / 1000 * view.height()};
  }
  QColor SetPen(int set, int background) const { return bw ? QColor(Qt::black) : SetColour(set, background); }
};

}  // namespace

void DrawLegendBase(QPainter& p, const QRectF& view, const Graph& graph, const LegendLayout& legend,
                    const RenderStyle& style) {
  p.save();
  const LegendFrame f(view, legend, style);
  p.fillRect(view, f.bg);
  p.setClipRect(view);
  // Box right edges sit at 271 on the screen and at 273 in print.
  const double boxRight = style.print == PrintStyle::Screen ? 271 : 273;
  for (const LegendBox& box : legend.boxes) {
    // A selected group's box is drawn in colour 13.
    p.setPen(LinePen(box.selected ? PaletteColour(13) : f.fg, f.px, Qt::SolidLine, style.print));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(f.At(0, box.top), f.At(boxRight, box.bottom)).normalized());
  }
  const QFont setFont = SizedFont(f.h, legend.size.fontSize);
  for (const LegendLine& line : legend.lines) {
    if (line.kind == LegendLine::Kind::GroupTitle) {
      double size = legend.size.fontSize;
      const QString text = Q(line.text);
      auto widthOf = [&](double s) {
        return QFontMetricsF(SizedFont(f.h, s)).horizontalAdvance(text) / view.width() * kLegendWidthUnits;
      };
      while (widthOf(size) > 250 && size >= 61) size *= 0.9;
      QFont font = SizedFont(f.h, size);
      p.setFont(font);
      const QFontMetricsF fm(font);
      // The title sits on the box edge, which is cleared behind the whole
      // title so that no line runs through its letters.
      const QPointF base = f.At(10, line.baseline);
      const double gap = 2 * f.px;
      p.fillRect(QRectF(base.x() - gap, base.y() - fm.ascent() / 2 - fm.descent() / 2 - gap,
                        fm.horizontalAdvance(text) + 2 * gap, fm.ascent() + fm.descent() + 2 * gap),
                 f.bg);
      p.setPen(f.fg);
      // Drawn at the baseline plus half of (ascent − descent), so the letters centre vertically on
      // the box edge.
      p.drawText(QPointF(base.x(), base.y() + fm.ascent() / 2 - fm.descent() / 2), text);
      continue;
    }
    p.setFont(setFont);
    const QColor colour = f.SetPen(line.set, style.background);
    p.setPen(colour);
    p.drawText(f.At(5, line.baseline + f.lift), Q(line.text));
    if (f.bw) {
      // Patterns come from graph.sets at the line's set index, so that index must be valid.
      const PlotSet& set = graph.sets[static_cast<size_t>(line.set)];
      p.setPen(QPen(colour, f.px, PatternStyle(set.pattern)));
      // In black and white a patterned line runs under each name, a quarter of a line spacing
      // below the text.
      const double y = line.baseline + f.lift - legend.size.lineSpacing * 0.25;
      p.drawLine(f.At(5, y), f.At(268, y));
    }
  }
  p.setFont(SizedFont(f.h, 100));
  p.setPen(f.fg);
  p.drawText(f.At(20, 45), Q(graph.xCaption));
  p.restore();
}

void DrawLegendReadouts(QPainter& p, const QRectF& view, const GraphView& gv, const LegendLayout& legend,
                        const RenderStyle& style) {
  // Nothing to draw leaves nothing behind (no state changes in an SVG).
  const bool any = std::any_of(legend.lines.begin(), legend.lines.end(), [](const LegendLine& l) {
    return l.kind == LegendLine::Kind::Set && !l.readout.empty();
  });
  // Returns before save, so a call with no readouts and no cursor makes no painter calls at all.
  if (!any && !gv.cursorOn) return;
  p.save();
  const LegendFrame f(view, legend, style);
  p.setClipRect(view);
  const QFont font = SizedFont(f.h, legend.size.fontSize);
  const QFontMetricsF fm(font);
  p.setFont(font);
  for (const LegendLine& line : legend.lines) {
    if (line.kind != LegendLine::Kind::Set || line.readout.empty()) continue;
    const QString r = Q(line.readout);
    const QPointF right = f.At(268, line.baseline + f.lift);
    // Readouts are right-aligned at x 268.
    const double left = right.x() - fm.horizontalAdvance(r);
    // The readout stands on its own ground: the end of a long name under it
    // is covered while the cursor is on, never written over.
    p.fillRect(QRectF(left - 2 * f.px, right.y() - fm.ascent(), right.x() - left + 2 * f.px, fm.height()), f.bg);
    p.setPen(f.SetPen(line.set, style.background));
    p.drawText(QPointF(left, right.y()), r);
  }
  if (gv.cursorOn) {
    p.setFont(SizedFont(f.h, 100));
    p.setPen(f.fg);
    // The cursor position is written at the bottom left, under the X caption.
    p.drawText(f.At(20, 12), Q("Deg" + DegreeDescription(gv.cursorX)));
  }
  p.restore();
}

void DrawLegend(QPainter& p, const QRectF& view, const Graph& graph, const GraphView& gv, const LegendLayout& legend,
                const RenderStyle& style) {
  // Base first, so the readouts and their cleared ground lie over the names.
  DrawLegendBase(p, view, graph, legend, style);
  DrawLegendReadouts(p, view, gv, legend, style);
}

namespace {

// What the cached legend picture shows: the layout without its readouts.
bool SameBase(const LegendLayout& a, const LegendLayout& b) {
  // Readouts are left out of the comparison, so a moving cursor does not force the cached picture
  // to be drawn again.
  if (!(a.size == b.size) || a.lines.size() != b.lines.size() || a.boxes.size() != b.boxes.size()) return false;
  for (size_t i = 0; i < a.lines.size(); ++i) {
    const LegendLine &x = a.lines[i], &y = b.lines[i];
    if (x.kind != y.kind || x.set != y.set || x.baseline != y.baseline || x.text != y.text) return false;
  }
  for (size_t i = 0; i < a.boxes.size(); ++i) {
    const LegendBox &x = a.boxes[i], &y = b.boxes[i];
    if (x.top != y.top || x.bottom != y.bottom || x.selected != y.selected) return false;
  }
  return true;
}

}  // namespace

void LegendPainter::Paint(QPainter& p, const QRectF& view, const Graph& graph, const GraphView& gv,
                          const LegendLayout& legend, const RenderStyle& style) {
  const QSize size = view.size().toSize();
  // The picture is drawn again when it is empty or the size, background, caption or base layout
  // has changed; any other paint reuses it.
  if (cache_.isNull() || cache_.size() != size || style.background != background_ || caption_ != graph.xCaption ||
      !SameBase(legend, drawn_)) {
    cache_ = QPixmap(size);
    QPainter cp(&cache_);
    // Drawn at the pixmap's own origin and then placed at view.topLeft.
    DrawLegendBase(cp, QRectF(QPointF(0, 0), view.size()), graph, legend, style);
    drawn_ = legend;
    background_ = style.background;
    caption_ = graph.xCaption;
    // Counts how many times the picture has been drawn again.
    ++pictureDraws_;
  }
  p.drawPixmap(view.topLeft(), cache_);
  // Readouts are drawn straight onto the target in view coordinates on every paint, over the
  // cached picture.
  DrawLegendReadouts(p, view, gv, legend, style);
}

void DrawCursor(QPainter& p, const QRectF& view, const GraphView& gv) {
  if (!gv.cursorOn) return;
  PlotFrame f(view, gv);
  const QRectF plot = f.Plot();
  // Only X matters here; the Y value has no effect on the result.
  const double x = f.ToDevice(gv.cursorX, gv.y.min).x();
  // A cursor outside the X range draws nothing.
  if (x < plot.left() || x > plot.right()) return;
  p.save();
  p.setPen(QPen(PaletteColour(13), PixelScale(view), Qt::DotLine));
  p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  p.restore();
}

void DrawZoomBox(QPainter& p, const QRectF& box) {
  p.save();
  // XOR drawing: painting the same box a second time puts the pixels back as they were, which
  // erases it.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QPen(PaletteColour(15), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box.normalized());
  p.restore();
}

void DrawGraphAndLegend(QPainter& p, const QRectF& area, const Graph& graph, const GraphView& gv,
                        const TimingShifts& shifts, const RenderStyle& style) {
  // The legend takes 24% of the width, at most 260: 192 of an 800-wide area, and 260 of a
  // 1200-wide one.
  const double legendWidth = std::min(260.0, area.width() * 0.24);
  const QRectF graphView(area.left(), area.top(), area.width() - legendWidth, area.height());
  const QRectF legendView(graphView.right(), area.top(), legendWidth, area.height());
  DrawGraph(p, graphView, graph, gv, style);
  DrawCursor(p, graphView, gv);
  DrawLegend(p, legendView, graph, gv, LegendFor(graph, gv, shifts, style.print), style);
}

// ---- Printing ----------------------------------------------------------------

namespace {

std::vector<QString> Wrap(const QString& text, const QFontMetricsF& fm, double width) {
  std::vector<QString> lines;
  // CRLF and lone CR line ends become LF; each paragraph is wrapped on its own.
  for (const QString& para : QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
    QString line;
    for (const QString& word : para.split(' ')) {
      const QString next = line.isEmpty() ? word : line + ' ' + word;
      // Greedy wrapping. A single word wider than `width` stays whole on a line of its own, and an
      // empty paragraph gives one empty line.
      if (fm.horizontalAdvance(next) > width && !line.isEmpty()) {
        lines.push_back(line);
        line = word;
      } else {
        line = next;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// One block of text lines below the graph: the graph comment, or a group's
// summary and comment.
struct TextBlock {
  QString heading;
  const SummaryBlock* summary = nullptr;
  std::vector<QString> lines;
  // One line for the heading, three rows for a summary, plus the comment lines.
  int LineCount() const { return (heading.isEmpty() ? 0 : 1) + (summary ? 3 : 0) + static_cast<int>(lines.size()); }
};

// The font of the summary rows: the header font, made smaller when a cell's
// text would run into the next column, or the last one past `right`.
QFont SummaryFont(const QFont& headerFont, const std::vector<TextBlock>& blocks, const std::array<double, 12>& lefts,
                  double right, const QPaintDevice* device) {
  QFont font = headerFont;
  // Each pass shrinks the point size by the worst fit found, and by at least 2%; at most 40
  // passes. Text widths do not scale exactly with the point size, so every pass measures again.
  // With no summaries the header font is returned unchanged.
  for (int attempt = 0; attempt < 40; ++attempt) {
    const QFontMetricsF fm(font, device);
    const double gap = fm.horizontalAdvance(' ') / 2;
    double fits = 1;
    for (const TextBlock& b : blocks) {
      if (!b.summary) continue;
      for (size_t c = 0; c < lefts.size(); ++c) {
        // A cell's room runs to the next column's left edge less half a space; the last column
        // runs to `right`.
        const double room = (c + 1 < lefts.size() ? lefts[c + 1] : right) - lefts[c] - gap;
        for (int r = 0; r < 3; ++r) {
          const double wide = fm.horizontalAdvance(Q(b.summary->Line(static_cast<int>(c) + 1, r)));
          // A cell of 120 in a room of 108 gives 0.9, so the next pass uses 90% of the size.
          if (wide > room) fits = std::min(fits, room / wide);
        }
      }
    }
    if (fits >= 1) break;
    font.setPointSizeF(font.pointSizeF() * std::min(0.98, fits));
  }
  return font;
}

void DrawHeader(QPainter& p, const GraphPage& page, PageHeaderInputs header, int number) {
  // `header` is taken by value, so setting the page number leaves the caller's copy unchanged.
  header.page = number;
  const auto texts = PageHeaderTexts(header);
  p.setPen(Qt::black);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      p.drawText(QPointF(page.headerColumns[static_cast<size_t>(c)], page.headerTop + (r + 1) * page.headerLineHeight),
                 Q(texts[static_cast<size_t>(r)][static_cast<size_t>(c)]));
  p.drawLine(QPointF(page.ruleLeft, page.rule1), QPointF(page.ruleRight, page.rule1));
  p.drawLine(QPointF(page.ruleLeft, page.rule2), QPointF(page.ruleRight, page.rule2));
}

void DrawFrames(QPainter& p, const GraphPage& page, double bottom) {
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // Every frame runs from the second header rule down to `bottom`.
  for (const PageRect& f : page.frames) p.drawRect(QRectF(f.x, page.rule2, f.w, bottom - page.rule2));
}

}  // namespace

int PrintGraphPages(QPagedPaintDevice& device, const Graph& graph, const GraphView& gv, const TimingShifts& shifts,
                    PrintStyle style, const PrintedGraph& printed) {
  QPainter p(&device);
  // A device that cannot be painted on prints no pages and returns 0.
  if (!p.isActive()) return 0;
  const double W = device.width(), H = device.height();
  QFont headerFont("DejaVu Sans");
  headerFont.setPointSizeF(11);
  p.setFont(headerFont);
  const QFontMetricsF hm(p.font());
  // The layout is built from the width, the height and the header font's line height.
  const GraphPage page = LayOutGraphPage(W, H, printed.prefs, hm.height());

  // The pictures: white background, patterned lines in black and white.
  GraphView view = gv;
  // Printed pictures always use background 15, both in the view copy and in the render style.
  view.display.background = 15;
  RenderStyle rs{style, 15};
  int number = 1;
  DrawHeader(p, page, printed.header, number);
  const QRectF graphRect(page.graph.x, page.graph.y, page.graph.w, page.graph.h);
  const QRectF legendRect(page.legend.x, page.legend.y, page.legend.w, page.legend.h);
  DrawGraph(p, graphRect, graph, view, rs);
  DrawCursor(p, graphRect, view);
  DrawLegend(p, legendRect, graph, view, LegendFor(graph, view, shifts, style), rs);
  p.setFont(headerFont);
  double contentEnd = std::max(graphRect.bottom(), legendRect.bottom());

  // Comments and summaries, inside the frames as the pictures are.
  const double textWidth = page.legend.Right() - 0.06 * page.w;
  std::vector<TextBlock> blocks;
  // A comment that is blank after trimming adds no block.
  if (printed.includeGraphComment && !Trim(printed.graphComment).empty())
    blocks.push_back({{}, nullptr, Wrap(Q(printed.graphComment), hm, textWidth)});
  if (printed.includeSummaries || printed.includeComments) {
    const char* what = printed.includeSummaries && printed.includeComments ? "Summary and Comments"
                       : printed.includeSummaries                          ? "Summary"
                                                                           : "Comments";
    for (size_t g = 0; g < graph.groups.size(); ++g) {
      TextBlock b;
      b.heading = Q(std::string("Test ") + what + " for:   " + GroupTitle(graph, static_cast<int>(g), gv.useNewTitles));
      if (printed.includeSummaries) b.summary = &graph.groups[g].summary;
      if (printed.includeComments) b.lines = Wrap(Q(graph.groups[g].comment), hm, textWidth);
      blocks.push_back(std::move(b));
    }
  }
  if (!blocks.empty()) {
    const bool portrait = page.orientation == PageOrientation::Portrait;
    const double pageTop = page.rule2 + hm.height();
    double firstTop = page.commentsTop;
    if (portrait) {
      p.drawLine(QPointF(page.ruleLeft, firstTop - 0.006 * H), QPointF(page.ruleRight, firstTop - 0.006 * H));
      p.drawLine(QPointF(page.ruleLeft, firstTop - 0.004 * H), QPointF(page.ruleRight, firstTop - 0.004 * H));
    }
    std::vector<double> heights;
    // One line more than the block's lines, which leaves a gap between blocks.
    for (const TextBlock& b : blocks) heights.push_back((b.LineCount() + 1) * hm.height());
    // Landscape pages hold the graph alone: the text starts at the top of
    // page 2. (Placed below the end of page 1 instead, the first block was
    // cut to nothing, and the first group's summary was never printed.)
    const int firstPage = portrait ? 0 : 1;
    // In portrait the first block starts below the graph at commentsTop; every later page starts
    // one line below the header rules.
    std::vector<BlockPlace> places = PlaceBlocks(heights, portrait ? firstTop : pageTop, pageTop, page.contentBottom);
    for (BlockPlace& place : places) place.page += firstPage;
    int onPage = 0;
    const auto lefts = SummaryColumnLefts(page.w);
    const QFont summaryFont = SummaryFont(headerFont, blocks, lefts, page.legend.Right(), &device);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const BlockPlace& place = places[i];
      // Before moving to a later page, the current page's frames are closed at contentEnd; a new
      // page starts its frames from pageTop.
      while (onPage < place.page) {
        DrawFrames(p, page, contentEnd);
        device.newPage();
        ++onPage;
        DrawHeader(p, page, printed.header, ++number);
        p.setFont(headerFont);
        contentEnd = pageTop;
      }
      p.save();
      // The clip keeps a block to the space PlaceBlocks gave it, so a block given less height than
      // it needs is cut off.
      p.setClipRect(QRectF(0, place.top, W, place.height));
      double y = place.top + hm.ascent();
      const TextBlock& b = blocks[i];
      if (!b.heading.isEmpty()) {
        p.drawText(QPointF(0.06 * page.w, y), b.heading);
        y += hm.height();
      }
      if (b.summary) {
        p.setFont(summaryFont);
        for (int r = 0; r < 3; ++r) {
          for (int c = 1; c <= 12; ++c)
            p.drawText(QPointF(lefts[static_cast<size_t>(c - 1)], y), Q(b.summary->Line(c, r)));
          // Summary rows keep the header font's line spacing even when their font was made
          // smaller.
          y += hm.height();
        }
        p.setFont(headerFont);
      }
      // A rule separates a group's summary from its comment when both are printed.
      if (!b.lines.empty() && b.summary)
        p.drawLine(QPointF(0.06 * page.w, y - hm.ascent()), QPointF(0.9 * page.w, y - hm.ascent()));
      for (const QString& line : b.lines) {
        p.drawText(QPointF(0.06 * page.w, y), line);
        y += hm.height();
      }
      p.restore();
      contentEnd = std::max(contentEnd, place.top + place.height);
    }
  }
  // Closes the frames of the last page.
  DrawFrames(p, page, contentEnd);
  p.end();
  // The number of pages printed.
  return number;
}

}  // namespace lobrix::ui
