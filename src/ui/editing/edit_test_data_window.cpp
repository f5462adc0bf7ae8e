/*
 * Builds the Edit Test Data dialog from the EditView that the shell gives for the target and row:
 * one button per view button, then Cancel, a help label, and a paste panel that starts hidden. A
 * click on a command button runs it through RunEditButton and closes the dialog. "Paste from
 * Another Program" instead widens the dialog to show the paste panel, whose "Use This Data" hands
 * the text to UsePastedLifts. changed_ records whether any command reported a change, and
 * RunEditTestData returns it after the modal run.
 */
#include "ui/editing/edit_test_data_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// The dialog's fixed widths with the button column alone and with the paste panel shown; the help
// label takes the narrow width less 24.
constexpr int kNarrowWidth = 300;
constexpr int kWideWidth = 560;

}  // namespace

EditTestDataWindow::EditTestDataWindow(AppContext& ctx, MainScreenState& screen, EditTarget target, int row,
                                       QWidget* parent)
    : QDialog(parent), ctx_(ctx), screen_(screen), target_(target), row_(row) {
  setObjectName("frmEditData");
  // Only a point target names its row in the title.
  setWindowTitle(target == EditTarget::Point ? QString("Edit Test Data - Point %1").arg(row)
                                             : QString("Edit Test Data"));
  EditView view = EditViewFor(ctx_, screen_, target_, row_);

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left);
  for (const EditViewButton& b : view.buttons) {
    auto* button = new QPushButton(QString::fromStdString(b.caption), this);
    button->setObjectName("cmdEdit");
    button->setEnabled(b.enabled);
    // No command button becomes the default when focused, so Return does not press one just
    // because it had focus.
    button->setAutoDefault(false);
    // Copied out so the lambda holds the id by value rather than a reference into the loop's view.
    const EditButton id = b.id;
    connect(button, &QPushButton::clicked, this, [this, id] { Run(id); });
    left->addWidget(button);
    buttons_.push_back(button);
  }
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  left->addWidget(cancel);
  help_ = new QLabel(Q(view.help), this);
  help_->setObjectName("lblHelp");
  help_->setWordWrap(true);
  help_->setFixedWidth(kNarrowWidth - 24);
  left->addWidget(help_);
  left->addStretch(1);

  // The box a column of lifts is pasted into, shown by "Paste from Another
  // Program".
  pastePanel_ = new QWidget(this);
  auto* paste = new QVBoxLayout(pastePanel_);
  paste->setContentsMargins(0, 0, 0, 0);
  pasteBox_ = new QPlainTextEdit(pastePanel_);
  pasteBox_->setObjectName("txtPaste");
  pasteBox_->setTabChangesFocus(true);
  paste->addWidget(pasteBox_, 1);
  auto* pasteButtons = new QHBoxLayout;
  useData_ = new QPushButton("Use This Data", pastePanel_);
  useData_->setObjectName("cmdUseData");
  useData_->setAutoDefault(false);
  connect(useData_, &QPushButton::clicked, this, &EditTestDataWindow::UsePastedText);
  auto* pasteCancel = new QPushButton("Cancel", pastePanel_);
  pasteCancel->setObjectName("cmdPasteCancel");
  pasteCancel->setAutoDefault(false);
  connect(pasteCancel, &QPushButton::clicked, this, [this] { ShowPasteBox(false); });
  pasteButtons->addWidget(useData_);
  pasteButtons->addWidget(pasteCancel);
  paste->addLayout(pasteButtons);
  auto* pasteHelp = new QLabel(kPasteHelp, pastePanel_);
  pasteHelp->setObjectName("lblPasteHelp");
  pasteHelp->setWordWrap(true);
  paste->addWidget(pasteHelp);
  outer->addWidget(pastePanel_, 1);
  // Hides the panel and also fixes the dialog at the narrow width from the start.
  ShowPasteBox(false);
}

void EditTestDataWindow::ShowPasteBox(bool on) {
  pastePanel_->setVisible(on);
  setFixedWidth(on ? kWideWidth : kNarrowWidth);
  if (on) {
    // The minimum height is only ever raised here; hiding the panel again leaves it at 380.
    setMinimumHeight(380);
    pasteBox_->setFocus();
  }
}

void EditTestDataWindow::Run(EditButton button) {
  if (button == EditButton::PasteFromProgram) {
    ShowPasteBox(true);
    return;
  }
  // RunEditButton is called first so it runs every time; the || keeps an earlier true.
  changed_ = RunEditButton(ctx_, screen_, target_, row_, button) || changed_;
  accept();
}

void EditTestDataWindow::UsePastedText() {
  // When UsePastedLifts returns false the dialog stays open with the pasted text still in the box.
  if (!UsePastedLifts(ctx_, screen_, CrLf(pasteBox_->toPlainText()))) return;
  changed_ = true;
  accept();
}

// Runs the window modally on the stack; its result is read after exec returns, before the window
// is destroyed.
bool RunEditTestData(QWidget* parent, AppContext& ctx, MainScreenState& screen, EditTarget target, int row) {
  EditTestDataWindow window(ctx, screen, target, row, parent);
  window.exec();
  return window.Changed();
}

}  // namespace lobrix::ui
