// The painted parts of the main screen: the lobe tab strip, the small lobe
// graph and the cam sketch. They only paint what the engine built.
#pragma once

#include <QWidget>
#include <functional>

#include "shell/main_screen.h"

namespace lobrix::ui {

QColor IntakeColor(bool current);
QColor ExhaustColor(bool current);

class TabStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TabStrip(QWidget* parent = nullptr);
  void SetTabs(std::vector<LobeTab> tabs);
  const std::vector<LobeTab>& Tabs() const { return tabs_; }
  QRect TabRect(int index) const;
  QSize sizeHint() const override { return {400, 30}; }

 signals:
  void TabClicked(int index);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  // Left and Right (Home, End) switch lobes when the strip has the focus.
  void keyPressEvent(QKeyEvent*) override;

 private:
  int CurrentIndex() const;
  std::vector<LobeTab> tabs_;
};

class LobeGraphWidget : public QWidget {
  Q_OBJECT
 public:
  explicit LobeGraphWidget(QWidget* parent = nullptr);
  void SetGraph(LobeGraph graph, bool metric);
  const LobeGraph& Graph() const { return graph_; }
  // Every how many divisions a label is written at the widget's size.
  int LabelStride() const;
  // The pen width of a curve for the Preferences' line weight.
  static double CurveWidth(LineWeight lines, bool current);
  QSize sizeHint() const override { return {420, 260}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRectF PlotRect() const;
  LobeGraph graph_;
  bool metric_ = false;
};

class CamSketchWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CamSketchWidget(QWidget* parent = nullptr);
  void SetSketch(CamSketch sketch, int currentShape);
  QSize sizeHint() const override { return {420, 110}; }

 signals:
  void ShapeClicked(int shapeIndex);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  QRectF ShapeRect(const CamItem& item) const;
  CamSketch sketch_;
  int currentShape_ = -1;
};

}  // namespace lobrix::ui
