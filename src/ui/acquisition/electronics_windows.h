// The windows of Troubleshoot Electronics: the com port test (frmCkCom),
// the boot check and the table of COM port devices, and the menu that opens
// them.
#pragma once

#include <QDialog>
#include <functional>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/program_folder.h"
#include "model/spec_table.h"

class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QLabel;

namespace lobrix::ui {

class LinkDriver;
class QtSerialPort;

// What the electronics windows use of the program.
struct ElectronicsParts {
  ProgramFolder folder;
  SpecTable& specs;  // the current test's: COM port and box type
  Dialogs& dialogs;
  Clock& clock;
  // Closes the main window's own port, if it has one open.
  std::function<void()> closeMainPort;
};

// Adds Help > Troubleshoot Electronics (making the Help menu when the bar
// has none yet).
void AddElectronicsMenu(QMenuBar* bar, ElectronicsParts parts);

// "Checking Com Port": sends text out of a port and compares what comes back.
class ComPortTestWindow : public QDialog {
  Q_OBJECT
 public:
  ComPortTestWindow(ElectronicsParts parts, QWidget* parent = nullptr);
  ~ComPortTestWindow() override;

  QComboBox* PortList() const { return ports_; }
  QPushButton* TestButton() const { return test_; }
  QPushButton* CancelButton() const { return cancel_; }
  bool Testing() const;

 protected:
  void reject() override;

 private:
  void RunTest();
  void Finished();

  ElectronicsParts parts_;
  QComboBox* ports_;
  QPushButton* test_;
  QPushButton* cancel_;
  QtSerialPort* port_;
  LinkDriver* driver_;
};

// The boot check over the test's COM port; it deletes itself when done.
void StartBootCheck(QWidget* parent, ElectronicsParts parts);

// Where each COM port is on this computer.
class ComPortDevicesWindow : public QDialog {
  Q_OBJECT
 public:
  ComPortDevicesWindow(ProgramFolder folder, Dialogs& dialogs, QWidget* parent = nullptr);

 private:
  void ShowPort();
  void Save();

  ProgramFolder folder_;
  Dialogs& dialogs_;
  QComboBox* ports_;
  QLineEdit* device_;
  QLabel* note_;
};

}  // namespace lobrix::ui
