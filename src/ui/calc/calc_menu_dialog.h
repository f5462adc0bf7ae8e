// The calculation-menu screen (frmCalcData): one dialog that binds any menu
// model to its widgets. Rows sit where the menu's placement puts them; the
// dialog only forwards keys, focus changes and clicks to the session.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/calc_menu.h"
#include "shell/calc_menus.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lobrix::ui {

class CalcMenuDialog : public QDialog {
  Q_OBJECT

 public:
  CalcMenuDialog(CalcMenuSession& session, Dialogs& dialogs, QWidget* parent = nullptr);

  QLineEdit* Output(int i) const { return outputs_[static_cast<size_t>(i)]; }
  QLabel* Caption(int row) const { return captions_[static_cast<size_t>(row)]; }
  QLineEdit* Box(int row) const { return boxes_[static_cast<size_t>(row)]; }
  QComboBox* List(int row) const { return lists_[static_cast<size_t>(row)]; }
  QGroupBox* Group(int g) const { return groups_[static_cast<size_t>(g - 1)]; }
  QLabel* Note() const { return note_; }
  QPushButton* FirstButton() const { return first_; }

  // The model into the widgets (no handler runs meanwhile).
  void Sync();
  void PressFirstButton();
  // "Print": asks for a comment, then prints the menu's picture with the
  // program, test and time in place of the buttons.
  void PrintMenu();

  // The second line of the printed heading ("Test File: ...").
  std::function<std::string()> printedTestLine;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void BuildRow(int row, const CalcPlacement& place);
  void FitTexts();
  int RowOf(QObject* widget) const;
  void Leave(int row);
  void Browse(int row, QWidget* button);

  CalcMenuSession& session_;
  Dialogs& dialogs_;
  bool filling_ = false;
  bool leaving_ = false;
  bool opened_ = false;
  std::vector<QLineEdit*> outputs_;
  std::vector<QLabel*> captions_;
  std::vector<QLineEdit*> boxes_;
  std::vector<QComboBox*> lists_;
  std::vector<QGroupBox*> groups_;
  QGroupBox* noteFrame_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* first_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

// Opens menu `number` afresh and runs it modally; true when its first
// button stored its work. `help` shows a help topic (none: the shared help
// window).
bool RunCalcMenu(QWidget* parent, AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks,
                 std::function<void(int topic)> help = {});

// "Assign" on the New Test screen (menu 19): the number chosen, nothing when
// the menu was cancelled. The test itself is not changed.
std::optional<std::string> AssignCamNumber(QWidget* parent, AppContext& ctx);

// "Copy or Swap Lobes" (menu 35); refused for electronic tests. True when
// the lobes were changed.
bool CopyOrSwapLobesMenu(QWidget* parent, AppContext& ctx);


// Menus 40 to 42 for pair `pair` (0 to 2) of the lifter details window: the
// angle and distance worked out, or nullopt when cancelled.
std::optional<std::pair<double, double>> AskAngleAndDistance(QWidget* parent, AppContext& ctx, int pair);

}  // namespace lobrix::ui
