// A layout that places its widgets in a row at their own width and wraps to
// a new row when the next one does not fit, so nothing in it is ever cut.
#pragma once

#include <QLayout>
#include <QList>

namespace lobrix::ui {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent, int horizontalGap, int verticalGap);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int Arrange(const QRect& rect, bool move) const;

  QList<QLayoutItem*> items_;
  int horizontalGap_;
  int verticalGap_;
};

}  // namespace lobrix::ui
