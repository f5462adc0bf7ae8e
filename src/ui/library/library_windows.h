// The test library's windows: Open a Test File (folders, tests, preview and
// list styles, folder management), Save a Test File, the Test History and
// Starting a New Test. The rules live in shell/library_flow and files/; the
// windows gather choices and show what those decide.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <functional>
#include <vector>

#include "files/library.h"
#include "shell/app_context.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace lobrix::ui {

// ---- Open a Test File --------------------------------------------------------

// What Open does with the chosen test: make it the current test, or add it
// to the graph (the graph window's "Add Test"; the current test stays).
enum class OpenPurpose { OpenTest, AddToGraph };

class OpenTestWindow : public QDialog {
  Q_OBJECT
 public:
  explicit OpenTestWindow(AppContext& ctx, QWidget* parent = nullptr, OpenPurpose purpose = OpenPurpose::OpenTest);

  // The user's actions, public so tests drive them.
  void ChooseFolder(const QString& name);
  void SetStyle(ListStyle style);
  void ChooseFile(int row);  // single click: preview
  void OpenChosen();         // Open (and double click)
  void DeleteChosen();
  void FolderMenu(const QString& action);  // "Delete", "Add New", "Make Copy", "Rename"
  // Reads the quick specs of the rest of the list now (tests, benchmarks).
  void FinishFilling();

  QListWidget* Folders() const { return folders_; }
  QListWidget* Files() const { return files_; }
  QLabel* CountLabel() const { return count_; }
  QLabel* PreviewLabel() const { return preview_; }
  QPlainTextEdit* PreviewComments() const { return comments_; }
  // "SaveFirst" after the unsaved-changes question was answered Yes.
  bool WantsSaveAs() const { return wantsSaveAs_; }

 private:
  void FillFolders(const QString& select);
  void FillFiles();
  void FillSomeQuick();
  void ShowLines();
  std::string ChosenFolder() const;
  std::string ChosenFile() const;

  // Opens or adds the test at `path`; true when done.
  bool Take(const std::string& path);

  AppContext& ctx_;
  OpenPurpose purpose_;
  QListWidget* folders_ = nullptr;
  QListWidget* files_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* chosen_ = nullptr;
  QLabel* preview_ = nullptr;
  QPlainTextEdit* comments_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* advanced_ = nullptr;
  QButtonGroup* styles_ = nullptr;
  QTimer* filler_ = nullptr;
  std::vector<LibraryEntry> entries_;
  std::vector<int> shown_;  // entry index of each list row
  size_t quickDone_ = 0;
  bool wantsSaveAs_ = false;
};

// ---- Save a Test File --------------------------------------------------------

class SaveTestWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SaveTestWindow(AppContext& ctx, QWidget* parent = nullptr);
  void ChooseFolder(int index);  // index 0 is "Add New ..."
  void Ok();
  QComboBox* FolderBox() const { return folders_; }
  QLineEdit* NameBox() const { return name_; }

 private:
  void FillFolders(const QString& select);
  AppContext& ctx_;
  QComboBox* folders_ = nullptr;
  QLineEdit* name_ = nullptr;
};

// ---- Test History ----------------------------------------------------------------

class HistoryWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `fromGraph`: opened from the graph window, which opens no tests.
  HistoryWindow(AppContext& ctx, bool fromGraph, std::function<void()> afterOpen, QWidget* parent = nullptr);
  void ClickCell(int row, int column);  // grid rows are slots
  void DoubleClickRow(int row);
  void Clear();
  void Print();
  void Fill();
  QTableWidget* Grid() const { return grid_; }

 protected:
  // Esc closes the window; Enter opens the test of the current row.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  AppContext& ctx_;
  bool fromGraph_;
  std::function<void()> afterOpen_;
  QTableWidget* grid_ = nullptr;
  bool currentRowTold_ = false;
};

// ---- Starting a New Test ---------------------------------------------------------

class NewTestWindow : public QDialog {
  Q_OBJECT
 public:
  NewTestWindow(AppContext& ctx, QWidget* parent = nullptr);

  // The cam number screen hands its number here.
  void SetAssignedCamNumber(const QString& number);
  // "Assign": the cam number screen when one is connected, else the newest
  // assigned number increased by one, offered in an input box.
  void SetAssignHook(std::function<void(NewTestWindow&)> hook) { assignHook_ = std::move(hook); }
  // "See Specs" and the tester specs of a new test are other windows.
  void SetSeeSpecsHook(std::function<void()> hook) { seeSpecsHook_ = std::move(hook); }
  void SetEncoderSpecsHook(std::function<void()> hook) { encoderHook_ = std::move(hook); }

  void Assign();
  void Start();
  void AddFolder();
  void Refresh();  // each time the window becomes active

  QComboBox* FolderBox() const { return folders_; }
  QLineEdit* FileNameBox() const { return fileName_; }
  QComboBox* GrindBox() const { return grind_; }
  QComboBox* OperatorBox() const { return operator_; }
  QLabel* CamNumberLabel() const { return camLabel_; }
  QLineEdit* CamNumberBox() const { return camBox_; }
  QCheckBox* ElectronicsBox() const { return electronics_; }
  QComboBox* DesignBox() const { return design_; }
  QComboBox* TdcBox() const { return tdc_; }
  QLineEdit* TimingBox() const { return timing_; }
  QComboBox* CylindersBox() const { return cylinders_; }
  QCheckBox* KeepSetupBox() const { return keepSetup_; }
  QCheckBox* KeepCommentsBox() const { return keepComments_; }
  QPlainTextEdit* CommentsBox() const { return comments_; }
  QLabel* EncoderWarning() const { return encoderWarning_; }
  QPushButton* EncoderButton() const { return encoderButton_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Build();
  void TdcChosen(int index);
  void UpdateElectronics();
  std::string CamNumber() const;
  bool EnterCamDirectly() const;

  AppContext& ctx_;
  std::function<void(NewTestWindow&)> assignHook_;
  std::function<void()> seeSpecsHook_;
  std::function<void()> encoderHook_;
  QComboBox* folders_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  QComboBox* grind_ = nullptr;
  QLabel* camLabel_ = nullptr;
  QLineEdit* camBox_ = nullptr;
  QComboBox* operator_ = nullptr;
  QCheckBox* electronics_ = nullptr;
  QGroupBox* elecGroup_ = nullptr;
  QComboBox* design_ = nullptr;
  QComboBox* tdc_ = nullptr;
  QLabel* timingLabel_ = nullptr;
  QLineEdit* timing_ = nullptr;
  QComboBox* cylinders_ = nullptr;
  QGroupBox* keepGroup_ = nullptr;
  QCheckBox* keepSetup_ = nullptr;
  QLabel* setupLine_ = nullptr;
  QCheckBox* keepComments_ = nullptr;
  QPlainTextEdit* comments_ = nullptr;
  QLabel* encoderWarning_ = nullptr;
  QPushButton* encoderButton_ = nullptr;
  bool keepSetupTold_ = false;
};

// ---- Entries of the File menu ------------------------------------------------------

// Each returns true when the current test changed (the main screen refreshes).
bool RunOpen(QWidget* parent, AppContext& ctx);
// The graph window's "Add Test": the Open window (or the system dialog) in
// its add-to-graph mode. True when a test was added to the graph.
bool RunAddTestToGraph(QWidget* parent, AppContext& ctx);
bool RunSave(QWidget* parent, AppContext& ctx);
bool RunSaveAs(QWidget* parent, AppContext& ctx);
bool RunNewTest(QWidget* parent, AppContext& ctx);
// `fromGraph`: the graph window's History Log, which marks tests to graph
// and opens none.
void RunHistory(QWidget* parent, AppContext& ctx, std::function<void()> afterOpen, bool fromGraph = false);
bool RunOpenFromVolume(QWidget* parent, AppContext& ctx);
void RunSaveToVolume(QWidget* parent, AppContext& ctx);

}  // namespace lobrix::ui
