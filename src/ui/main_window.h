// frmMain: the main window. It binds the main-screen rules of the engine to
// the widgets, forwards the user's actions and paints; every decision is
// made in the engine (src/shell and below).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

#include "acquisition/degree_wheel.h"
#include "forms/calc_menu.h"
#include "shell/app_context.h"
#include "shell/edit_commands.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/startup.h"
#include "ui/acquisition/recording_window.h"
#include "ui/graphs/graph_window.h"

class QBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QMenu;

namespace lobrix::ui {

class TabStrip;
class LobeGraphWidget;
class CamSketchWidget;
class WheelPicture;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(AppContext& context, TestFileHooks fileHooks, MainScreenHooks screenHooks,
             std::string commandLineTest = {}, QWidget* parent = nullptr);

  // The main window became active (the start-up's first activation runs
  // the one-time work). Public so tests can drive it without a window
  // manager.
  void HandleActivation();
  // RefreshMainScreen and bind every part of the screen.
  void Refresh();
  // The exit routine (menu Exit and the close box); true when the program
  // ends.
  bool RequestExit();

  // Start-up windows can be switched off (tests) and the decimal check fed
  // another formatter.
  void SetStartupWindowsEnabled(bool on) { startupWindows_ = on; }
  void SetNumberFormatter(NumberFormatter f) { formatter_ = std::move(f); }
  void SetStopProgram(std::function<void()> f) { stopProgram_ = std::move(f); }
  // The Edit menu's "Copy or Swap Lobes" (the calculation menu of lobe
  // copies).
  void SetCopyOrSwapLobes(std::function<void()> f) { copyOrSwapLobes_ = std::move(f); }

  // The first size and place of the window on a screen whose free area is
  // `available`: as large as it was made for, never larger than the area.
  static QRect FirstGeometry(const QRect& available);

  // Parts a test looks at.
  MainScreenState& Screen() { return screen_; }
  QTableWidget* Grid() const { return grid_; }
  QLineEdit* EditBox() const { return editBox_; }
  TabStrip* Tabs() const { return tabs_; }
  QWidget* SummaryLineWidget() const { return summary_; }
  QString SummaryText() const;
  QLabel* StartMessage() const { return startMessage_; }
  LobeGraphWidget* GraphWidget() const { return graph_; }
  QPlainTextEdit* CommentBox() const { return comments_; }
  QLineEdit* CamNumberBox() const { return camNumberBox_; }

  // Grid actions as the mouse and keys produce them (rows are 1-based,
  // row 0 is the header).
  void ClickCell(int row, int column);
  void CommitEdit(MoveKey moveKey);
  void ClickTab(int index);
  void MoveLobe(int step);  // F8 = -2, F9 = +2
  // The timer's check: a grid scrolled under the edit box ends the edit.
  void CheckScroll();

  // The degree-wheel screen and EZ Data Entry (the buttons below the grid
  // and the Find TDC menu).
  void OpenWheelScreen(WheelMode mode);
  void ClickWatchCam();
  void ClickShowWheel();
  void FindTdc();
  QPushButton* WatchCamButton() const { return watchCam_; }
  QPushButton* ShowWheelButton() const { return showWheel_; }
  QPushButton* GenerateButton() const { return generate_; }
  WheelPicture* WheelSketch() const { return wheelSketch_; }

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenus();
  void BuildFileMenu();
  void BuildEditMenu();
  void BuildSettingsMenu();
  void BuildHelpMenu();
  void AddHelpDocumentEntries(QMenu* help);
  void OpenOutputMenu(OutputMenu which);
  void OpenCamCardWindow();
  void OpenPracticeWindow();
  void OfferActivationTips(bool first);
  void OpenEditTestData(EditTarget target, int row);
  void BuildScreen();
  void BuildStartMessage();
  QLayout* BuildTabRow(QWidget* page);
  QWidget* BuildGrid(QWidget* page);
  QWidget* BuildSummaryLine(QWidget* page);
  void BuildGraphAndSketch(QWidget* page, QBoxLayout* column);
  QWidget* BuildInfoPanel(QWidget* page);
  QWidget* BuildCamNumber(QWidget* parent);
  QWidget* BuildComments(QWidget* page);
  QWidget* BuildHandButtons(QWidget* page);
  void BindHandButtons(const RefreshResult& r);
  void BindWheelSketch();
  void BindGrid(bool selectFirst);
  void BindAll(const RefreshResult& r);
  void BindSummaryAndGraph();
  void PlaceEditBox();
  void HideEditBox();
  void HideBoxKeepingKeys();
  void AfterEdit();
  void Help(QWidget* w, const char* text);
  bool GridKey(QKeyEvent* k);
  void RefreshKeepingPlace();
  void OpenTestSetup();
  void OpenCalcMenu(CalcMenuNumber number);
  // The graph window with the graph chosen last in the graph menu.
  void OpenChosenGraph();
  GraphWindowHooks GraphHooks();
  bool OpenInfoMenu(QObject* watched);
  void AddLibraryMenuEntries(QMenu* file);
  void RefreshAfterLibrary();

  // The test and lobe the screen showed when last bound or left for
  // another application.
  struct Place {
    std::string testPath;
    int lobe = 0;
    int points = 0;
  };
  Place CurrentPlace() const;
  bool SamePlace(const Place& p) const;

  AppContext& ctx_;
  // The encoder's index and the box's handshake, kept for the program run.
  RecordingRunState recordingRun_;
  TestFileHooks fileHooks_;
  MainScreenHooks screenHooks_;
  std::string commandLineTest_;
  MainScreenState& screen_;

  bool startupWindows_ = true;
  NumberFormatter formatter_ = ProgramNumberFormatter();
  std::function<void()> stopProgram_;
  std::function<void()> copyOrSwapLobes_;
  bool inActivation_ = false;
  bool deactivatedForOwnWindow_ = false;
  bool committing_ = false;
  bool quitting_ = false;
  bool binding_ = false;
  Place away_;

  QStackedWidget* stack_ = nullptr;
  QLabel* startMessage_ = nullptr;
  TabStrip* tabs_ = nullptr;
  QWidget* navigation_ = nullptr;
  QToolButton* navLast_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLineEdit* editBox_ = nullptr;
  QWidget* summary_ = nullptr;
  LobeGraphWidget* graph_ = nullptr;
  CamSketchWidget* sketch_ = nullptr;
  QLabel* followerLabel_ = nullptr;
  QGroupBox* info_ = nullptr;
  QLabel* timeDate_ = nullptr;
  QLabel* valveTrain_ = nullptr;
  QLabel* camNumberLabel_ = nullptr;
  QLineEdit* camNumberBox_ = nullptr;
  QLabel* operator_ = nullptr;
  QLabel* helpLine_ = nullptr;
  QPlainTextEdit* comments_ = nullptr;
  QTimer* scrollTimer_ = nullptr;
  std::map<QObject*, QString> helpTexts_;
  QPushButton* watchCam_ = nullptr;
  QPushButton* showWheel_ = nullptr;
  QPushButton* generate_ = nullptr;
  WheelPicture* wheelSketch_ = nullptr;
  QPoint ezPlace_;  // where EZ Data Entry was last closed in this run
};

}  // namespace lobrix::ui
