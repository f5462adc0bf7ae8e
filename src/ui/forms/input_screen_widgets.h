// The controls of an input screen bound to the spec table: a caption and a
// text box or drop-down per control, the help line, and the leave check.
// The owning window lays the rows out and reacts to changes.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <functional>
#include <vector>

#include "base/dialogs.h"
#include "forms/input_screen.h"
#include "model/cam_test.h"

namespace lobrix::ui {

// The sunken line under an input screen that shows the help of the field
// with the focus.
QLabel* MakeHelpLine(QWidget* parent);

class InputScreenControls : public QObject {
  Q_OBJECT

 public:
  InputScreenControls(InputScreen& screen, CamTest& test, Dialogs& dialogs, QLabel* helpLine, QWidget* parent);

  QLabel* Caption(int control) const { return captions_[static_cast<size_t>(control)]; }
  // The text box or the drop-down of a control.
  QWidget* Editor(int control) const { return editors_[static_cast<size_t>(control)]; }
  QLineEdit* Box(int control) const;
  QComboBox* List(int control) const;

  // Puts every spec value into its control (no change handler runs).
  void Fill();
  void FillControl(int control);
  // Puts a control's list entries in again (after its list changed).
  void RefillList(int control);
  bool Filling() const { return filling_; }

  // Asked before a list choice made by the user is stored; false puts the
  // previous choice back.
  std::function<bool(int control, int from, int to)> allowChoice;
  // Told after the user changed a control's spec.
  std::function<void(int control)> changed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Leave(int control);
  void Choose(int control, int index);
  int ControlOf(QObject* editor) const;

  InputScreen& screen_;
  CamTest& test_;
  Dialogs& dialogs_;
  QLabel* helpLine_;
  bool filling_ = false;
  std::vector<QLabel*> captions_;
  std::vector<QWidget*> editors_;
  std::vector<int> choices_;  // the list choice before the user's pick
};

}  // namespace lobrix::ui
