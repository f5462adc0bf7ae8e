// frmWheel: generating the degree-wheel column of the current lobe, and
// the six steps of finding TDC with a degree wheel. The rules live in
// acquisition/degree_wheel and acquisition/find_tdc; the window binds them.
#pragma once

#include <QDialog>
#include <memory>

#include "acquisition/degree_wheel.h"
#include "acquisition/find_tdc.h"
#include "shell/app_context.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lobrix::ui {

class InputScreenControls;

// The degree wheel as the user sees it: ticks, the eight labels of the
// wheel type, a grey arc over the generated span, a pointer and the
// arrows that tell which way to turn.
class WheelPicture : public QWidget {
  Q_OBJECT
 public:
  explicit WheelPicture(QWidget* parent = nullptr);
  void SetWheelType(WheelType type);
  // An arc from `from` over `span` stored degrees; span 0 draws none.
  void SetArc(double from, double span);
  // A pointer at a stored degree; below 0 draws none.
  void SetPointer(double degree);
  void SetArrows(TdcArrows arrows, FindTdcMethod method);
  QSize sizeHint() const override { return {260, 260}; }
  QSize minimumSizeHint() const override { return {160, 160}; }
  double Pointer() const { return pointer_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  WheelType type_ = WheelType::Degrees360;
  double arcFrom_ = 0, arcSpan_ = 0;
  double pointer_ = -1;
  TdcArrows arrows_ = TdcArrows::None;
  FindTdcMethod method_ = FindTdcMethod::DialIndicator;
};

class WheelWindow : public QDialog {
  Q_OBJECT
 public:
  WheelWindow(AppContext& ctx, WheelMode mode, QWidget* parent = nullptr);
  ~WheelWindow() override;

  // "OK (generate degrees)" or "OK (keep data)".
  void Ok();
  // Asks whether to keep earlier TDC settings (Find TDC, once, when shown).
  void AskKeepSettings();

  InputScreenControls& Controls() { return *controls_; }
  const InputScreen& Screen() const { return screen_; }
  int ControlOf(SpecId spec) const { return screen_.IndexOf(spec); }
  QLabel* PreviewLabel() const { return preview_; }
  QLabel* MidpointLabel() const { return midpoint_; }
  QComboBox* OperatorBox() const { return operator_; }
  WheelPicture* Picture() const { return picture_; }
  const FindTdcState& Tdc() const { return tdc_; }
  GenerateOutcome Outcome() const { return outcome_; }

  // "Cancel" (and Esc): Find TDC keeps nothing, generating keeps the entries.
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Build();
  QGroupBox* BuildSetupFrame();
  QGroupBox* BuildStepFrame();
  void AddRow(QGridLayout* grid, SpecId spec, int row);
  void LoadDefinition();
  void UpdateSideList();
  void Changed(int control);
  void UpdatePreview();
  void UpdateSteps();
  bool AllowChoice(int control, int from, int to);
  void Store();
  void Print(const char* word);
  void PrintWorksheet();
  void CommitFocused();
  void MoveFocus(QWidget* from, bool forward);
  std::vector<std::string> StepEntries() const;
  // The wheel type the screen shows (its own copy of the setup's).
  WheelType ScreenType() const;

  AppContext& ctx_;
  WheelMode mode_;
  CamTest work_;  // the screen's entries until they are stored
  InputScreen screen_;
  std::unique_ptr<InputScreenControls> controls_;
  FindTdcState tdc_;
  bool keptAsDone_ = false;
  bool asked_ = false;
  GenerateOutcome outcome_ = GenerateOutcome::Declined;
  QGroupBox* setupFrame_ = nullptr;
  QGroupBox* stepFrame_ = nullptr;
  QGroupBox* helpFrame_ = nullptr;
  QLabel* helpLine_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* midpoint_ = nullptr;
  QComboBox* operator_ = nullptr;
  WheelPicture* picture_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Opens the screen modally over `parent`; true when the test changed.
bool RunWheelWindow(QWidget* parent, AppContext& ctx, WheelMode mode);

}  // namespace lobrix::ui
