/*
 * Paints three custom widgets of the main screen: a strip of lobe tabs, a lift graph of the lobes,
 * and a sketch of the camshaft. Each widget holds a value set from outside through SetTabs,
 * SetGraph or SetSketch, repaints from that value in paintEvent, and reports a click only as a
 * signal carrying an index, leaving the change of lobe to the receiver. The two colour helpers
 * give the intake and exhaust fills, with a lighter shade for the current lobe, and both the tabs
 * and the sketch use them.
 */
#include "ui/main_screen_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace lobrix::ui {

QColor IntakeColor(bool current) { return current ? QColor(170, 210, 255) : QColor(40, 90, 200); }
QColor ExhaustColor(bool current) { return current ? QColor(255, 180, 180) : QColor(200, 40, 40); }

// ---- Tab strip ----------------------------------------------------------

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("tabLobes");
  setMinimumHeight(30);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // StrongFocus lets the strip take keyboard focus, so arrow, Home and End keys reach
  // keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
}

int TabStrip::CurrentIndex() const {
  // The first tab flagged current counts; the result is -1 when none is.
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].current) return static_cast<int>(i);
  return -1;
}

void TabStrip::keyPressEvent(QKeyEvent* e) {
  const int count = static_cast<int>(tabs_.size());
  const int current = CurrentIndex();
  int target = -1;
  switch (e->key()) {
    // With no current tab (-1), Left gives -2, which is rejected, and Right gives 0, so Right
    // selects the first tab.
    case Qt::Key_Left: target = current - 1; break;
    case Qt::Key_Right: target = current + 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: QWidget::keyPressEvent(e); return;
  }
  // The strip only emits a request and never moves the current flag itself; it waits for SetTabs
  // with the new state. Targets out of range or equal to the current tab emit nothing.
  if (target >= 0 && target < count && target != current) emit TabClicked(target);
}

void TabStrip::SetTabs(std::vector<LobeTab> tabs) {
  tabs_ = std::move(tabs);
  update();
}

QRect TabStrip::TabRect(int index) const {
  // The empty check also keeps the width division below from dividing by zero.
  if (tabs_.empty()) return {};
  int n = static_cast<int>(tabs_.size());
  // Tabs share the width evenly, capped at 140 px: 3 tabs in 600 px are 140 wide, and 8 tabs in
  // 600 px are 75 wide. Non-current tabs start 4 px lower, so the current one stands taller.
  int w = std::min(width() / n, 140);
  return QRect(index * w, tabs_[static_cast<size_t>(index)].current ? 0 : 4, w - 2,
               height() - (tabs_[static_cast<size_t>(index)].current ? 0 : 4));
}

void TabStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    const LobeTab& t = tabs_[static_cast<size_t>(i)];
    QRect r = TabRect(i);
    QColor fill = t.intake ? IntakeColor(t.current) : ExhaustColor(t.current);
    QPainterPath path;
    // The shape is extended 6 px past the widget's bottom, so its lower rounded corners are
    // clipped away and only the top corners show rounded.
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, 6), 5, 5);
    p.setPen(t.current ? QPen(Qt::black, 1.5) : QPen(QColor(60, 60, 60), 1));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(t.current ? Qt::black : Qt::white);
    QFont f = font();
    f.setBold(t.current);
    p.setFont(f);
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter,
               p.fontMetrics().elidedText(QString::fromStdString(t.caption), Qt::ElideRight, r.width() - 4));
  }
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.drawLine(0, height() - 1, width(), height() - 1);
  int current = CurrentIndex();
  // The dotted focus frame is drawn only while the strip has focus and a tab is current.
  if (hasFocus() && current >= 0) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(TabRect(current).adjusted(3, 3, -3, -3));
  }
}

void TabStrip::mousePressEvent(QMouseEvent* e) {
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i)
    if (TabRect(i).adjusted(0, -4, 0, 0).contains(e->position().toPoint())) {
      emit TabClicked(i);
      return;
    }
}

// ---- Lobe graph ---------------------------------------------------------

LobeGraphWidget::LobeGraphWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("picGraph");
  setMinimumSize(240, 160);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void LobeGraphWidget::SetGraph(LobeGraph graph, bool metric) {
  graph_ = std::move(graph);
  metric_ = metric;
  update();
}

QRectF LobeGraphWidget::PlotRect() const {
  QFontMetrics fm(font());
  // The left margin fits a value label as wide as "0.000" plus padding, and the bottom leaves one
  // text line for the x labels.
  return QRectF(fm.horizontalAdvance("0.000") + 12, 10, width() - fm.horizontalAdvance("0.000") - 24,
                height() - fm.height() - 22);
}

int LobeGraphWidget::LabelStride() const {
  const GraphScale& s = graph_.scale;
  // With fewer than two labels there is no division to measure, so every label is drawn.
  if (s.labels.size() < 2) return 1;
  QFontMetrics fm(font());
  int widest = 0;
  for (const auto& label : s.labels)
    widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(label.second)));
  // This is the spacing between neighbouring labels: 7 labels across 600 px give 100 px, which
  // DivisionLabelStride weighs against the widest label.
  double division = PlotRect().width() / static_cast<double>(s.labels.size() - 1);
  return DivisionLabelStride(division, widest);
}

// Each weight draws the current lobe's curve heavier; Thin, like any other value, gives 2.2 or
// 1.2.
double LobeGraphWidget::CurveWidth(LineWeight lines, bool current) {
  switch (lines) {
    case LineWeight::Thick: return current ? 3.0 : 2.0;
    case LineWeight::Thicker: return current ? 4.5 : 3.0;
    case LineWeight::Thin: break;
  }
  return current ? 2.2 : 1.2;
}

void LobeGraphWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const GraphScale& s = graph_.scale;
  QFontMetrics fm(font());
  QRectF plot = PlotRect();
  // A plot this small is left blank instead of being painted with tiny or negative extents.
  if (plot.width() < 10 || plot.height() < 10) return;
  // These floors keep the mapping from dividing by zero, so a zero-width x range is spread as if
  // it were one unit.
  double spanX = std::max(s.maxX - s.minX, 1.0);
  double maxY = std::max(s.maxY, 1e-6);
  auto map = [&](double x, double y) {
    // x maps linearly across the plot and y from the bottom up, so zero lift sits on the bottom
    // edge and y = maxY/2 lands at mid-height.
    return QPointF(plot.left() + (x - s.minX) / spanX * plot.width(), plot.bottom() - y / maxY * plot.height());
  };

  // Grid and labels.
  p.setPen(QPen(QColor(225, 225, 225), 1));
  for (const auto& [x, label] : s.labels) {
    QPointF a = map(x, 0);
    p.drawLine(QPointF(a.x(), plot.top()), QPointF(a.x(), plot.bottom()));
  }
  // Four horizontal grid lines mark quarters of maxY, and the top one lies on the frame.
  for (int k = 1; k <= 4; ++k) {
    double y = plot.bottom() - plot.height() * k / 4;
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(plot);
  const int every = LabelStride();
  // Every stride-th x label is drawn, starting with the first, each centred in an 80 px box under
  // its grid line.
  for (size_t i = 0; i < s.labels.size(); i += static_cast<size_t>(every)) {
    QPointF a = map(s.labels[i].first, 0);
    QString text = QString::fromStdString(s.labels[i].second);
    p.drawText(QRectF(a.x() - 40, plot.bottom() + 3, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
  }
  // Y labels appear at 0, half and full maxY, with one decimal in metric units and three
  // otherwise.
  for (int k = 0; k <= 4; k += 2) {
    double v = maxY * k / 4;
    QString text = QString::number(v, 'f', metric_ ? 1 : 3);
    double y = plot.bottom() - plot.height() * k / 4;
    p.drawText(QRectF(0, y - fm.height() / 2.0, plot.left() - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
  }

  // Curves are clipped to the frame, so points beyond the scale are cut off at its edge.
  p.setClipRect(plot.adjusted(-1, -1, 1, 1));
  for (const auto& c : graph_.curves) {
    // Only the current curve takes the intake or exhaust colour; every other curve is grey.
    QColor color = c.current ? (c.intake ? QColor(60, 140, 255) : QColor(235, 80, 80)) : QColor(170, 170, 170);
    p.setPen(QPen(color, CurveWidth(graph_.lines, c.current)));
    QPainterPath path;
    bool open = false;
    for (const auto& pt : c.points) {
      QPointF q = map(pt.x, pt.y);
      // A point flagged as a gap starts a new subpath, so the curve breaks there instead of
      // joining across it.
      if (!open || pt.gap) {
        path.moveTo(q);
        open = true;
      } else {
        path.lineTo(q);
      }
    }
    p.drawPath(path);
    // Point markers are added only for the current curve, and only when it has fewer than 120
    // points.
    if (c.current && c.points.size() < 120) {
      p.setBrush(color);
      for (const auto& pt : c.points) p.drawEllipse(map(pt.x, pt.y), 2.0, 2.0);
      p.setBrush(Qt::NoBrush);
    }
  }
}

// ---- Cam sketch ---------------------------------------------------------

CamSketchWidget::CamSketchWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("picCam");
  setMinimumHeight(90);
}

void CamSketchWidget::SetSketch(CamSketch sketch, int currentShape) {
  sketch_ = std::move(sketch);
  currentShape_ = currentShape;
  update();
}

QRectF CamSketchWidget::ShapeRect(const CamItem& c) const {
  // A 70 px margin on each side holds the Front and Rear labels. Item x and width are fractions of
  // the length between the margins, so x = 0.5 on a 540 px widget starts at 70 + 0.5 × 400 = 270.
  double left = 70, right = width() - 70;
  double len = std::max(right - left, 10.0);
  double mid = height() / 2.0;
  double x = left + c.x * len, w = c.width * len;
  // The kinds differ only in height about the middle line: lobes 56 px, journals 40, the front 28
  // and gaps 12.
  switch (c.kind) {
    case CamItemKind::Lobe: return QRectF(x, mid - 28, w, 56);
    case CamItemKind::Journal: return QRectF(x, mid - 20, w, 40);
    case CamItemKind::Front: return QRectF(x, mid - 14, w, 28);
    case CamItemKind::Gap: return QRectF(x, mid - 6, w, 12);
  }
  // An unlisted kind gives an empty rectangle.
  return {};
}

void CamSketchWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  double left = 70, right = width() - 70, mid = height() / 2.0;
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawLine(QPointF(left, mid - 6), QPointF(right, mid - 6));
  p.drawLine(QPointF(left, mid + 6), QPointF(right, mid + 6));
  p.drawText(QRectF(0, mid - 10, left - 4, 20), Qt::AlignRight | Qt::AlignVCenter, "Front");
  p.drawText(QRectF(right + 4, mid - 10, 66, 20), Qt::AlignLeft | Qt::AlignVCenter, "Rear");
  for (const auto& c : sketch_.items) {
    QRectF r = ShapeRect(c);
    switch (c.kind) {
      case CamItemKind::Front:
        p.setBrush(QColor(200, 200, 200));
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(r);
        break;
      case CamItemKind::Journal:
        p.setBrush(QColor(230, 230, 230));
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRoundedRect(r, 3, 3);
        break;
      // Gaps draw nothing, so the shaft lines show through them.
      case CamItemKind::Gap: break;
      case CamItemKind::Lobe: {
        // A lobe is highlighted when its shape index equals the one passed to SetSketch.
        bool current = c.shapeIndex == currentShape_;
        QColor outline = c.intake ? QColor(60, 140, 255) : QColor(235, 80, 80);
        p.setBrush(current ? (c.intake ? IntakeColor(true) : ExhaustColor(true)) : QColor(Qt::white));
        p.setPen(QPen(outline, current ? 3 : 2));
        p.drawEllipse(r);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(c.label));
        // The widget's own font is restored, so later text is not bold.
        p.setFont(font());
        break;
      }
    }
  }
  p.setPen(Qt::black);
  // The encoder label sits above the rear or the front end of the shaft, as the sketch says.
  QRectF enc = sketch_.encoderAtRear ? QRectF(right - 60, 2, 120, 16) : QRectF(left - 60, 2, 140, 16);
  p.drawText(enc, Qt::AlignCenter, QString::fromStdString(sketch_.encoderLabel));
}

void CamSketchWidget::mousePressEvent(QMouseEvent* e) {
  for (const auto& c : sketch_.items)
    if (c.kind == CamItemKind::Lobe && ShapeRect(c).contains(e->position())) {
      emit ShapeClicked(c.shapeIndex);
      return;
    }
}

}  // namespace lobrix::ui
