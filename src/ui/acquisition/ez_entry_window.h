// frmVentrixCam, "EZ Data Entry": steps through the points of the current
// lobe beside the main grid, nudges the lift of the current point and
// estimates the next one. The rules live in acquisition/ez_entry.
#pragma once

#include <QDialog>
#include <functional>

#include "shell/app_context.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lobrix::ui {

// What the window does to the main screen's grid.
struct EzGridHooks {
  // The grid's current row (1-based) and its top row.
  std::function<int()> currentRow;
  std::function<int()> topRow;
  // Makes `row` current with `topRow` at the top and selects the row.
  std::function<void(int row, int topRow)> selectRow;
  // A lift was written into the lobe: show it in the cell and redraw the
  // lobe graph.
  std::function<void(int row)> liftWritten;
};

class EzEntryWindow : public QDialog {
  Q_OBJECT
 public:
  EzEntryWindow(AppContext& ctx, EzGridHooks hooks, QWidget* parent = nullptr);

  void SelectPoint(int row);
  void NudgeUp();
  void NudgeDown();
  void Estimate();

  int Row() const { return row_; }
  QListWidget* PointList() const { return points_; }
  QLineEdit* LiftBox() const { return lift_; }
  QWidget* KeyCatcher() const { return keys_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Nudge(bool up);
  void Write(const std::string& text);
  void LeaveLiftBox();
  void CatchKeys();
  bool Key(int key, Qt::KeyboardModifiers modifiers);

  AppContext& ctx_;
  EzGridHooks hooks_;
  int row_ = 0;
  bool filling_ = false;
  std::string previous_;
  QListWidget* points_ = nullptr;
  QLineEdit* lift_ = nullptr;
  QWidget* keys_ = nullptr;
};

// Opens EZ Data Entry modally at the place it had when last closed in this
// run (`place` is kept by the caller; a null point means centred).
void RunEzEntry(QWidget* parent, AppContext& ctx, EzGridHooks hooks, QPoint& place);

}  // namespace lobrix::ui
