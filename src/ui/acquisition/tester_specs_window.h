// frmBench: "Cam Tester Specs". Binds TesterSpecsForm to its controls;
// "Find" probes the ports through the link driver.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "acquisition/tester_specs.h"
#include "forms/input_screen.h"
#include "shell/app_context.h"

class QLabel;
class QPushButton;
class QWidget;

namespace lobrix::ui {

class TesterSpecsWindow : public QDialog {
  Q_OBJECT
 public:
  TesterSpecsWindow(AppContext& ctx, TesterValues& master, TesterMode mode, QWidget* parent = nullptr);
  ~TesterSpecsWindow() override;

  TesterSpecsForm& Form() { return *form_; }
  QWidget* Editor(SpecId spec) const;
  QPushButton* AllowanceButton() const { return allowance_; }
  // "Find" over COM 1 to 8; each port that fails to open is skipped at once.
  void Find();
  void Print();

 protected:
  void done(int result) override;

 private:
  void Bind();
  void Leave(int control);

  AppContext& ctx_;
  LiftCalAllowance allowanceValue_;
  std::unique_ptr<TesterSpecsForm> form_;
  InputScreen screen_;
  std::vector<QWidget*> editors_;
  std::vector<QLabel*> captions_;
  QLabel* help_;
  QLabel* heading_;
  QPushButton* allowance_;
  bool filling_ = false;
};

// Opens the window on the current test's tester specs.
void RunTesterSpecs(QWidget* parent, AppContext& ctx);
// Opens it on the master values while a new test is being set up (the
// master file is read first).
void RunTesterSpecsForNewTest(QWidget* parent, AppContext& ctx);

}  // namespace lobrix::ui
