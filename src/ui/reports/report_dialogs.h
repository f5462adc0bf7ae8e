// The two small windows of the results window: the report print options
// (PrntOptns) and the ASCII file options (FileOptns).
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "reports/ascii_export.h"
#include "reports/print_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lobrix::ui {

// "Print Reports Options". The switches are read from `options` when the
// window opens and written back whenever it closes.
class PrintOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(QWidget*)> printReport;
    std::function<void(QWidget*)> printWorksheet;
  };
  // `steps`: the positive degree steps of the setup list; `testStep` the
  // test's own (selected); `wheelTypeName` for the note.
  PrintOptionsDialog(QWidget* parent, PrintOptions& options, const std::vector<double>& steps, double testStep,
                     const std::string& wheelTypeName, Actions actions);

  QString RowsNote() const;
  QString BasisNote() const;

 protected:
  void done(int r) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ReadBack();
  void UpdateNotes();

  PrintOptions& options_;
  std::vector<double> steps_;
  std::string wheelTypeName_;
  Actions actions_;
  QCheckBox* conditions_ = nullptr;
  QCheckBox* comments_ = nullptr;
  QCheckBox* camNumber_ = nullptr;
  QCheckBox* requestComment_ = nullptr;
  QCheckBox* largerFonts_ = nullptr;
  QCheckBox* askComment_ = nullptr;
  QCheckBox* largerSpacing_ = nullptr;
  QRadioButton* cams_[3] = {};
  QComboBox* step_ = nullptr;
  QLabel* rowsNote_ = nullptr;
  QLabel* basisNote_ = nullptr;
};

// "Save as ASCII File": the lines are made from the grid with the options
// chosen, written into `folder`.
class FileOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  FileOptionsDialog(QWidget* parent, std::function<std::vector<std::string>(const AsciiOptions&)> lines,
                    std::string folder, Dialogs& dialogs);
  // "Save File"; true when the file was written.
  bool Save();
  QLineEdit* NameBox() const { return name_; }
  AsciiOptions Options() const;

 private:
  std::function<std::vector<std::string>(const AsciiOptions&)> lines_;
  std::string folder_;
  Dialogs& dialogs_;
  QCheckBox* comma_ = nullptr;
  QCheckBox* text_ = nullptr;
  QCheckBox* columns_ = nullptr;
  QLineEdit* name_ = nullptr;
};

}  // namespace lobrix::ui
