// The About window: the product with its version and build, the maker's
// contact details and a word on its other products. Print prints the window;
// OK or a click anywhere on it closes it.
#pragma once

#include <QDialog>

class QPushButton;

namespace lobrix::ui {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  QPushButton* PrintButton() const { return print_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPushButton* print_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace lobrix::ui
