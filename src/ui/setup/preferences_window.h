// The Preferences window (frmPref): the settings of the installation, read
// from "pref" when it opens and written by OK.
#pragma once

#include <QDialog>
#include <array>
#include <map>

#include "setup/preferences_form.h"
#include "shell/app_context.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace lobrix::ui {

class PreferencesWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PreferencesWindow(AppContext& ctx, QWidget* parent = nullptr);

  void Ok();
  void RestartTips();
  // What the window shows now.
  const Preferences& Edited() const { return edited_; }

  QComboBox* ItemList(int item) const { return lists_.at(item); }
  QLineEdit* UserLift(int i) const { return lifts_[static_cast<size_t>(i)]; }
  QLabel* LiftsNote() const { return note_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void Fill();
  void ItemChosen(int item, int index);
  void UpdateEnabled();
  void Collect();

  AppContext& ctx_;
  Preferences edited_;
  std::array<std::string, kUserLifts> liftsBeforeSwitch_{};
  std::array<std::string, kUserLifts> liftAtFocus_{};
  bool filling_ = false;
  std::map<int, QComboBox*> lists_;
  std::array<QLineEdit*, kUserLifts> lifts_{};
  std::array<QLabel*, kUserLifts> liftLabels_{};
  QLineEdit* title1_ = nullptr;
  QLineEdit* title2_ = nullptr;
  QLineEdit* engineSimPath_ = nullptr;
  QLineEdit* folderTerm_ = nullptr;
  QLineEdit* alternatePath_ = nullptr;
  QLabel* note_ = nullptr;
};

// The entry of the main menu's Preferences. True when closed with OK.
bool RunPreferences(QWidget* parent, AppContext& ctx);

}  // namespace lobrix::ui
