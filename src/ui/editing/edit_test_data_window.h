// frmEditData: the Edit Test Data window that a click on a column header or
// a point number of a hand test opens. Its buttons follow what was clicked;
// every rule is in the shell's edit commands.
#pragma once

#include <QDialog>
#include <vector>

#include "shell/edit_commands.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lobrix::ui {

class EditTestDataWindow : public QDialog {
  Q_OBJECT
 public:
  EditTestDataWindow(AppContext& ctx, MainScreenState& screen, EditTarget target, int row, QWidget* parent = nullptr);

  // The command buttons in order (Cancel not among them).
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }
  QPlainTextEdit* PasteBox() const { return pasteBox_; }
  QPushButton* UseThisData() const { return useData_; }
  QLabel* HelpLabel() const { return help_; }
  bool Changed() const { return changed_; }

  // A click on one of the command buttons.
  void Run(EditButton button);
  // "Use This Data" with what the box holds.
  void UsePastedText();

 private:
  void ShowPasteBox(bool on);

  AppContext& ctx_;
  MainScreenState& screen_;
  EditTarget target_;
  int row_;
  bool changed_ = false;
  std::vector<QPushButton*> buttons_;
  QLabel* help_ = nullptr;
  QWidget* pastePanel_ = nullptr;
  QPlainTextEdit* pasteBox_ = nullptr;
  QPushButton* useData_ = nullptr;
};

// Opens the window modally; true when the readings changed.
bool RunEditTestData(QWidget* parent, AppContext& ctx, MainScreenState& screen, EditTarget target, int row);

}  // namespace lobrix::ui
