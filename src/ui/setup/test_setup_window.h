// The Test/Cam setup window (frmTestOptions): the setup of the current test
// built from the menu 3 definition and list files, with the electronic
// measurement settings and the cam layouts.
#pragma once

#include <QDialog>
#include <memory>

#include "forms/calc_menu.h"
#include "setup/test_setup.h"
#include "shell/app_context.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lobrix::ui {

class InputScreenControls;

class TestSetupWindow : public QDialog {
  Q_OBJECT

 public:
  TestSetupWindow(AppContext& ctx, SetupRunFlags& flags, QWidget* parent = nullptr);
  ~TestSetupWindow() override;

  // "Back (ok)": the closing checks, then close.
  void BackOk();
  void SaveLayout();
  void OpenLayout();
  void DeleteLayout();
  // Reads the lists and the definition again and fills every control.
  void Refresh();
  // "Lifter Bore Angle Details" and "Camshaft Layout Details".
  void OpenLayoutDetails(CalcMenuNumber number);

  InputScreenControls& Controls() { return *controls_; }
  const InputScreen& Screen() const { return screen_; }
  QGroupBox* ElectronicGroup() const { return electronic_; }
  QListWidget* DeleteList() const { return deleteList_; }
  // The name of the chosen cam design ("Custom" when none).
  std::string DesignName() const;

 protected:
  void reject() override;

 private:
  void Build();
  void LoadDesignList(const std::string& keepName);
  bool AllowChoice(int control, int from, int to);
  void Changed(int control);
  void UpdateCaptions();
  void UpdateVisibility();
  void UpdateTimingLimits();
  void UpdateAdvance(int control);
  void PickToDelete(int row);
  bool FollowerInUse() const;
  std::string ListEntry(int control, int index) const;

  AppContext& ctx_;
  SetupRunFlags& flags_;
  InputScreen screen_;
  SetupSnapshot atOpen_;
  std::unique_ptr<InputScreenControls> controls_;
  QLabel* helpLine_ = nullptr;
  QGroupBox* electronic_ = nullptr;
  QListWidget* deleteList_ = nullptr;
  std::string advanceAtFocus_;
};

// The entry of the main screen (Test/Cam Setup) and of the New Test screen.
// `flags` live for the program run (the smoothing questions are asked once
// per run). True when the setup was closed with "Back (ok)".
bool RunTestSetup(QWidget* parent, AppContext& ctx, SetupRunFlags& flags);

}  // namespace lobrix::ui
