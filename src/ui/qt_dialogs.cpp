/*
 * Implements the Dialogs port with Qt's standard modal boxes. Each call first builds an Asker,
 * which picks the window to own the box. When the box closes, Asker brings that window back to the
 * front. Text passes through Q, and an empty title becomes the program name. A cancelled box is
 * returned as nullopt, or as No or Cancel for questions.
 */
#include "ui/qt_dialogs.h"

#include "ui/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace lobrix::ui {

namespace {

QString Title(const std::string& title) { return title.empty() ? QStringLiteral("Lobrix") : Q(title); }

// Any answer value not listed in the switch maps to NoButton.
QMessageBox::StandardButton ToButton(Answer a) {
  switch (a) {
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Ok: return QMessageBox::Ok;
  }
  return QMessageBox::NoButton;
}

// The window that asks: the one the user works in (a dialog, the results
// or the graph window), else the given parent. The box stands over it, and
// once the box is closed that window is in front again, so a report never
// falls behind the main window where no task bar can bring it back.
class Asker {
 public:
  // Looks first for an active modal dialog, then the active window, then the given parent.
  // QPointer turns owner_ to null if that window is deleted while the box is open.
  explicit Asker(QWidget* fallback) {
    owner_ = QApplication::activeModalWidget();
    if (!owner_) owner_ = QApplication::activeWindow();
    if (!owner_) owner_ = fallback;
  }
  // A hidden or deleted owner is left alone, so a closed window is not brought back.
  ~Asker() {
    if (!owner_ || !owner_->isVisible()) return;
    owner_->raise();
    owner_->activateWindow();
  }
  // Copying is disabled because each copy's destructor would raise and activate the window again.
  Asker(const Asker&) = delete;
  Asker& operator=(const Asker&) = delete;
  QWidget* Owner() const { return owner_; }

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

void QtDialogs::Message(const std::string& text, const std::string& title) {
  Asker asker(parent_);
  QMessageBox box(QMessageBox::NoIcon, Title(title), Q(text), QMessageBox::Ok, asker.Owner());
  box.exec();
}

Answer QtDialogs::Question(const std::string& text, const std::string& title, QuestionButtons buttons,
                           Answer defaultAnswer, QuestionIcon icon) {
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case QuestionButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case QuestionButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case QuestionButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
  }
  Asker asker(parent_);
  QMessageBox box(icon == QuestionIcon::Warning ? QMessageBox::Warning : QMessageBox::Question, Title(title), Q(text),
                  set, asker.Owner());
  box.setDefaultButton(ToButton(defaultAnswer));
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Escape or the close box lands here. With YesNo there is no Cancel button, so No is returned;
    // with YesNoCancel or OkCancel the result is Cancel.
    default: return buttons == QuestionButtons::YesNo ? Answer::No : Answer::Cancel;
  }
}

std::optional<std::string> QtDialogs::Input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText) {
  Asker asker(parent_);
  bool ok = false;
  // ok is false only when the dialog is cancelled, so accepting an empty field returns an empty
  // string, not nullopt.
  QString s = QInputDialog::getText(asker.Owner(), Title(title), Q(prompt), QLineEdit::Normal, Q(defaultText), &ok);
  if (!ok) return std::nullopt;
  return s.toStdString();
}

std::optional<int> QtDialogs::PickFromList(const std::string& prompt, const std::string& title,
                                           const std::vector<std::string>& entries) {
  QStringList items;
  for (const auto& e : entries) items << Q(e);
  Asker asker(parent_);
  bool ok = false;
  // The list cannot be edited and starts on entry 0. indexOf returns the first match, so with
  // entries {"A","B","A"}, picking the third entry returns 0.
  QString s = QInputDialog::getItem(asker.Owner(), Title(title), Q(prompt), items, 0, false, &ok);
  if (!ok) return std::nullopt;
  int i = static_cast<int>(items.indexOf(s));
  if (i < 0) return std::nullopt;
  return i;
}

std::optional<std::string> QtDialogs::PickFolder(const std::string& prompt, const std::string& startFolder) {
  Asker asker(parent_);
  QString dir = QFileDialog::getExistingDirectory(asker.Owner(), Q(prompt), Q(startFolder));
  // A cancelled folder dialog returns an empty string, which is reported as nullopt.
  if (dir.isEmpty()) return std::nullopt;
  return dir.toStdString();
}

}  // namespace lobrix::ui
