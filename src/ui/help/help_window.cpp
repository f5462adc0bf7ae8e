/*
 * Shows help topics page by page in one modeless dialog. ShowHelp keeps a single window alive
 * across requests and reparents it to whichever screen asks. Open looks the topic up and resets to
 * page 0. Every page change goes through ShowPage, which reads the page, sets caption, text and
 * button states, then sizes the window with FitToPage. The window closes itself when another
 * window of the program becomes active; MakeHelpButton and AddHelpKey wire a screen's Help button
 * and F1 to ShowHelp.
 */
#include "ui/help/help_window.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Only this topic gets the manual page appended to its caption.
constexpr int kTopicWithManualPage = 580;
constexpr int kTextWidth = 560;
constexpr int kMinimumHeight = 160;
// Room for the window's caption and frame.
constexpr int kFrameAllowance = 60;

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHelp");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setObjectName("helpText");
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setMinimumWidth(420);
  // Long pages scroll instead of pushing the buttons off a small screen.
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(text_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  previous_ = new QPushButton("&Last (previous) Screen", this);
  auto* cancel = new QPushButton("Cancel", this);
  next_ = new QPushButton("&Next Screen", this);
  buttons->addWidget(previous_);
  buttons->addWidget(cancel);
  buttons->addWidget(next_);
  layout->addLayout(buttons);
  connect(previous_, &QPushButton::clicked, this, &HelpWindow::ShowPrevious);
  connect(next_, &QPushButton::clicked, this, &HelpWindow::ShowNext);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  resize(kTextWidth, 420);
}

// A failed lookup leaves the folder, topic, page and caption of an earlier topic as they were.
bool HelpWindow::Open(const ProgramFolder& folder, int topic, int inputScreen, const std::string& manualPage) {
  auto pages = LookUpHelpTopic(topic, inputScreen);
  if (!pages) return false;
  folder_ = folder;
  pages_ = *pages;
  topic_ = topic;
  manualPage_ = manualPage;
  page_ = 0;
  ShowPage();
  return true;
}

void HelpWindow::ShowPrevious() {
  if (page_ <= 0) return;
  --page_;
  ShowPage();
}

void HelpWindow::ShowNext() {
  // lastPage is the index of the final page, so a topic with pages 0, 1 and 2 has lastPage 2.
  if (page_ >= pages_.lastPage) return;
  ++page_;
  ShowPage();
}

void HelpWindow::ShowPage() {
  const HelpText page = ReadHelpPage(folder_, pages_, page_);
  std::string caption = page.title;
  if (topic_ == kTopicWithManualPage && !manualPage_.empty()) caption += " (p " + manualPage_ + " )";
  setWindowTitle(Q(caption));
  // The page format puts one blank before a line that follows a break;
  // the window shows such lines flush with the rest.
  text_->setText(Q(page.text).replace("\n ", "\n"));
  // Enter follows the default button. It moves forward, and on the last page it goes back. With a
  // single page, both buttons are off.
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ != pages_.lastPage);
  (next_->isEnabled() ? next_ : previous_)->setDefault(true);
  FitToPage();
}

void HelpWindow::FitToPage() {
  // As tall as the page needs, never taller than the screen leaves room for.
  const int width = std::max(text_->minimumWidth(), kTextWidth);
  // Example, with margins of 9 each, spacing 6 and a button 30 high: chrome is 54. A text 300 high
  // at width 560 gives 362, capped at the screen's height less 60 and raised to at least 160.
  const QMargins m = layout()->contentsMargins();
  const int chrome = m.top() + m.bottom() + layout()->spacing() + next_->sizeHint().height();
  int height = text_->heightForWidth(width) + chrome + 8;
  if (const QScreen* s = screen()) height = std::min(height, s->availableGeometry().height() - kFrameAllowance);
  resize(width + m.left() + m.right() + 8, std::max(height, kMinimumHeight));
}

// A non-null activeWindow means focus moved to another window of this program, not to another
// application. close also deletes the window, as ShowHelp sets WA_DeleteOnClose.
void HelpWindow::changeEvent(QEvent* event) {
  // Help goes away when the user turns back to the screen it explains.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
      QApplication::activeWindow() != nullptr) {
    close();
  }
  QDialog::changeEvent(event);
}

HelpWindow* ShowHelp(const ProgramFolder& folder, int topic, int inputScreen, const std::string& manualPage) {
  // The QPointer turns null once the closed window deletes itself, so the next request builds a
  // new one.
  static QPointer<HelpWindow> window;
  // The topic is checked first, so a bad topic neither creates nor moves the window.
  if (!LookUpHelpTopic(topic, inputScreen)) return nullptr;
  QWidget* owner = QApplication::activeWindow();
  // When help itself is the active window, it is not made its own parent; it keeps its current
  // owner.
  if (window && owner == window) owner = window->parentWidget();
  if (!window) {
    window = new HelpWindow(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  } else if (window->parentWidget() != owner) {
    // A modal screen blocks every window but its own children: the help
    // follows the screen that asks for it.
    window->setParent(owner, window->windowFlags());
  }
  window->Open(folder, topic, inputScreen, manualPage);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QPushButton* MakeHelpButton(QWidget* window, const ProgramFolder& folder, int topic) {
  auto* button = new QPushButton("&Help", window);
  button->setObjectName("cmdHelp");
  // folder and topic are captured by value, since the lambda runs long after this call returns.
  QObject::connect(button, &QPushButton::clicked, window, [folder, topic] { ShowHelp(folder, topic); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  // F1 goes through the button's click, so it has exactly the effect a click would.
  QObject::connect(f1, &QShortcut::activated, button, &QPushButton::click);
  return button;
}

void AddHelpKey(QWidget* window, const ProgramFolder& folder, int topic) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  QObject::connect(f1, &QShortcut::activated, window, [folder, topic] { ShowHelp(folder, topic); });
}

}  // namespace lobrix::ui
