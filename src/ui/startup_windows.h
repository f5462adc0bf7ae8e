// The windows of start-up: the splash, the WARNING.TXT notice and the
// "Critical Problem Encountered" window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

#include "shell/startup.h"

namespace lobrix::ui {

// Closes itself after `milliseconds` (3 seconds in the program) or on a
// click, and emits Closed.
class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(int milliseconds = 3000, QWidget* parent = nullptr);

 signals:
  void Closed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  bool closed_ = false;
};

// The start-up notice; no OK button, the user closes it with the close box.
class WarningWindow : public QDialog {
  Q_OBJECT
 public:
  WarningWindow(const WarningText& text, QWidget* parent = nullptr);
};

class CriticalProblemWindow : public QDialog {
  Q_OBJECT
 public:
  // `stopProgram` ends the program at once (without the exit steps).
  explicit CriticalProblemWindow(std::function<void()> stopProgram, QWidget* parent = nullptr);

 private:
  void Print();
  std::function<void()> stopProgram_;
};

// Shows the warning window modally; when it closes, runs the decimal check
// with `format` and opens the critical window when numbers come out with a
// comma.
void ShowWarningAndDecimalCheck(const ProgramFolder& folder, QWidget* parent, const NumberFormatter& format,
                                std::function<void()> stopProgram);

}  // namespace lobrix::ui
