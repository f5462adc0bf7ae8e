/*
 * Builds the results window's two option dialogs from widgets named for lookup. PrintOptionsDialog
 * holds a reference to the caller's PrintOptions and writes the switches back into it whenever a
 * note is refreshed, a print button is pressed or the dialog closes. As a result, the caller's
 * print actions see the switches as they stand, and the notes are computed from those options.
 * FileOptionsDialog turns its three switches into AsciiOptions and asks the caller's function for
 * the lines with them. It hands the name, folder and lines to SaveAsciiFile and closes only when
 * that result says so.
 */
#include "ui/reports/report_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/text.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

QCheckBox* Check(QWidget* parent, const char* text, const char* name, bool on) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  c->setChecked(on);
  return c;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // The button is not auto-default, so no button becomes the dialog's default when it takes the
  // focus; Enter is handled in keyPressEvent instead.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- PrntOptns -------------------------------------------------------------------

// Enter presses the button that has the focus, as Space does; on a switch it
// presses nothing.
void PrintOptionsDialog::keyPressEvent(QKeyEvent* event) {
  // Enter with no modifiers is consumed here in every case, so it never reaches QDialog's own
  // handling; other keys, Esc among them, still do.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

PrintOptionsDialog::PrintOptionsDialog(QWidget* parent, PrintOptions& options, const std::vector<double>& steps,
                                       double testStep, const std::string& wheelTypeName, Actions actions)
    : QDialog(parent), options_(options), steps_(steps), wheelTypeName_(wheelTypeName), actions_(std::move(actions)) {
  setObjectName("PrntOptns");
  setWindowTitle("Print Reports Options");
  auto* layout = new QVBoxLayout(this);

  auto* report = new QGroupBox("Test Results Report Options", this);
  auto* rl = new QVBoxLayout(report);
  conditions_ = Check(report, "Include Test Conditions", "chkConditions", options.testConditions);
  comments_ = Check(report, "Include Test Comments", "chkComments", options.testComments);
  camNumber_ = Check(report, "Include Cam #, Operator", "chkCamNumber", options.camNumberOperator);
  requestComment_ = Check(report, "Request Report Comment", "chkRequestComment", options.requestComment);
  largerFonts_ = Check(report, "Larger Fonts (print size)", "chkLargerFonts", options.largerFonts);
  for (QCheckBox* c : {conditions_, comments_, camNumber_, requestComment_, largerFonts_}) rl->addWidget(c);
  auto* printReport = Button(report, "Print Report Using These Specs", "cmdPrintReport");
  rl->addWidget(printReport);
  layout->addWidget(report);

  auto* sheet = new QGroupBox("Worksheet Options", this);
  auto* sl = new QVBoxLayout(sheet);
  const char* camTexts[] = {"Stock Cam (260 deg seat-to-seat)", "Perf Cam (360 deg seat-to-seat)",
                            "Race Cam (500 deg seat-to-seat)"};
  // The button whose index equals the option's value starts checked. Each button is checked before
  // its signal is connected, because UpdateNotes reads back every widget and the step box does not
  // exist yet.
  for (int i = 0; i < 3; ++i) {
    cams_[i] = new QRadioButton(camTexts[i], sheet);
    cams_[i]->setObjectName(QString("optCam%1").arg(i));
    cams_[i]->setChecked(static_cast<int>(options.worksheetCam) == i);
    sl->addWidget(cams_[i]);
    connect(cams_[i], &QRadioButton::toggled, this, [this] { UpdateNotes(); });
  }
  auto* stepRow = new QHBoxLayout;
  stepRow->addWidget(new QLabel("Deg Wheel Steps", sheet));
  step_ = new QComboBox(sheet);
  step_->setObjectName("cmbSteps");
  int chosen = -1;
  // The step shown is the option's own when positive, else the test's. For example, steps 1, 2 and
  // 5 with no option step and a test step of 2 select index 1. A step not in the list selects the
  // first entry, and an empty list leaves none selected.
  const double wanted = options.worksheetStep > 0 ? options.worksheetStep : testStep;
  for (size_t i = 0; i < steps_.size(); ++i) {
    step_->addItem(Q(ShortNumber(steps_[i])));
    if (std::abs(steps_[i] - wanted) < 1e-9) chosen = static_cast<int>(i);
  }
  if (chosen < 0 && !steps_.empty()) chosen = 0;
  step_->setCurrentIndex(chosen);
  // Connected only after the index is set, for the same reason as the cam buttons.
  connect(step_, &QComboBox::currentIndexChanged, this, [this] { UpdateNotes(); });
  stepRow->addWidget(step_);
  sl->addLayout(stepRow);
  askComment_ = Check(sheet, "Ask For Worksheet Comment", "chkAskComment", options.askWorksheetComment);
  largerSpacing_ = Check(sheet, "Larger Space Between Lines", "chkLargerSpacing", options.largerSpacing);
  sl->addWidget(askComment_);
  sl->addWidget(largerSpacing_);
  rowsNote_ = new QLabel(sheet);
  rowsNote_->setObjectName("lblRows");
  basisNote_ = new QLabel(sheet);
  basisNote_->setObjectName("lblBasis");
  basisNote_->setWordWrap(true);
  // Room for four lines is kept whatever the note's length.
  basisNote_->setMinimumHeight(4 * basisNote_->fontMetrics().lineSpacing());
  sl->addWidget(rowsNote_);
  sl->addWidget(basisNote_);
  auto* printSheet = Button(sheet, "Print Blank Worksheet", "cmdPrintWorksheet");
  sl->addWidget(printSheet);
  layout->addWidget(sheet);

  auto* close = Button(this, "Close", "cmdClose");
  layout->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Each print button first writes the switches into the options, so its action works with them as
  // they stand.
  connect(printReport, &QPushButton::clicked, this, [this] {
    ReadBack();
    if (actions_.printReport) actions_.printReport(this);
  });
  connect(printSheet, &QPushButton::clicked, this, [this] {
    ReadBack();
    if (actions_.printWorksheet) actions_.printWorksheet(this);
  });
  // Fills the notes for the opening switches; this already writes the widgets' values into the
  // options.
  UpdateNotes();
}

// Copies every widget into the options. Among the cam buttons the last checked one wins, and none
// checked leaves the option as it was. With no step selected (index -1), the step also keeps its
// previous value.
void PrintOptionsDialog::ReadBack() {
  options_.testConditions = conditions_->isChecked();
  options_.testComments = comments_->isChecked();
  options_.camNumberOperator = camNumber_->isChecked();
  options_.requestComment = requestComment_->isChecked();
  options_.largerFonts = largerFonts_->isChecked();
  options_.askWorksheetComment = askComment_->isChecked();
  options_.largerSpacing = largerSpacing_->isChecked();
  for (int i = 0; i < 3; ++i)
    if (cams_[i]->isChecked()) options_.worksheetCam = static_cast<WorksheetCam>(i);
  const int s = step_->currentIndex();
  if (s >= 0 && static_cast<size_t>(s) < steps_.size()) options_.worksheetStep = steps_[static_cast<size_t>(s)];
}

void PrintOptionsDialog::UpdateNotes() {
  // The notes are read from the options, so the options are brought up to date first.
  ReadBack();
  rowsNote_->setText(RowsNote());
  basisNote_->setText(BasisNote());
}

QString PrintOptionsDialog::RowsNote() const {
  return Q(WorksheetRowsNote(WorksheetSpan(options_.worksheetCam), options_.worksheetStep));
}

QString PrintOptionsDialog::BasisNote() const { return Q(WorksheetBasisNote(wheelTypeName_, options_.worksheetStep)); }

// Close, Esc and the window's own close button all pass here, so the options hold the last
// switches after any close.
void PrintOptionsDialog::done(int r) {
  ReadBack();
  QDialog::done(r);
}

// ---- FileOptns -------------------------------------------------------------------

FileOptionsDialog::FileOptionsDialog(QWidget* parent,
                                     std::function<std::vector<std::string>(const AsciiOptions&)> lines,
                                     std::string folder, Dialogs& dialogs)
    : QDialog(parent), lines_(std::move(lines)), folder_(std::move(folder)), dialogs_(dialogs) {
  setObjectName("FileOptns");
  setWindowTitle("Save as ASCII File");
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox("ASCII File Options", this);
  auto* fl = new QVBoxLayout(frame);
  // The dialog opens with comma separation, numbers only, ordered by row.
  comma_ = Check(frame, "Comma Separated", "chkComma", true);
  text_ = Check(frame, "Include Text", "chkText", false);
  columns_ = Check(frame, "Convert to Columns", "chkColumns", false);
  for (QCheckBox* c : {comma_, text_, columns_}) fl->addWidget(c);
  layout->addWidget(frame);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel("File Name", this));
  name_ = new QLineEdit(this);
  name_->setObjectName("txtFileName");
  nameRow->addWidget(name_);
  layout->addLayout(nameRow);
  auto* tip = new QLabel(
      "Enter a valid file name (no path) to save ASCII file to the Lobrix folder.  Refer to page 49 and 50 in User's "
      "Manual for definitions of Options.",
      this);
  tip->setWordWrap(true);
  layout->addWidget(tip);
  auto* buttons = new QHBoxLayout;
  auto* save = Button(this, "Save File", "cmdSave");
  auto* cancel = Button(this, "Cancel", "cmdCancel");
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The name is what the user types first; Enter in it saves.
  connect(name_, &QLineEdit::returnPressed, this, [this] { Save(); });
  name_->setFocus();
}

AsciiOptions FileOptionsDialog::Options() const {
  AsciiOptions o;
  // An unchecked comma box means fixed columns (Columns14), an unchecked text box means numbers
  // only, and an unchecked columns box means by row.
  o.separator = comma_->isChecked() ? AsciiSeparator::Comma : AsciiSeparator::Columns14;
  o.text = text_->isChecked() ? AsciiText::Include : AsciiText::Numbers;
  o.order = columns_->isChecked() ? AsciiOrder::ByColumn : AsciiOrder::ByRow;
  return o;
}

bool FileOptionsDialog::Save() {
  // The lines are made again at each save, with the switches as they stand at that moment.
  const AsciiSaveResult r = SaveAsciiFile(name_->text().toStdString(), folder_, lines_(Options()), dialogs_);
  // Only a Close end closes the dialog: it is accepted when the file was written and rejected when
  // not. Any other end keeps the dialog open for another try.
  if (r.end == AsciiSaveEnd::Close) r.written ? accept() : reject();
  return r.written;
}

}  // namespace lobrix::ui
