// The one-time tips' window and the practice window "Summary of Windows
// Commands" that a beginner may ask for from the input screens.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "forms/tips.h"
#include "shell/app_context.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace lobrix::ui {

// One tip: its text, "Don't show this again", "OK" (or "Yes"), "No" (only
// when the tip asks a question) and "Help".
class TipWindow : public QDialog {
  Q_OBJECT

 public:
  TipWindow(const TipContent& content, Dialogs& dialogs, QWidget* parent = nullptr);

  QLabel* Text() const { return text_; }
  QCheckBox* DontShowAgain() const { return dontShow_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* NoButton() const { return no_; }
  QPushButton* HelpButton() const { return help_; }
  TipReply Reply() const { return reply_; }

 private:
  void Answer(TipReply reply);

  Dialogs& dialogs_;
  QLabel* text_ = nullptr;
  QCheckBox* dontShow_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* no_ = nullptr;
  QPushButton* help_ = nullptr;
  TipReply reply_ = TipReply::Ok;
};

// Shows tip `n` modally, placed beside `pointAt` when given, and records the
// answer in the tip flags.
TipReply ShowTip(QWidget* parent, AppContext& ctx, int n, const TipContent& content, QWidget* pointAt = nullptr);

// Where a tip window of client size `size` goes: just below `below` (a
// point under the control it explains), moved so that the whole window,
// its title bar and borders included, stays inside `area`.
inline constexpr int kTipFrameAllowance = 48;  // title bar and borders
QPoint TipPlace(const QRect& area, const QSize& size, QPoint below);

// Shows tip `n` from the tip table when its flag says it was not shown yet
// (tip 18 names the current test). True when it was shown.
bool MaybeShowTip(QWidget* parent, AppContext& ctx, int n, QWidget* pointAt = nullptr);

// The practice window: the kinds of controls the input screens use, each
// with a word on how to work it. It changes nothing.
void ShowPracticeWindow(QWidget* parent);

// What an input screen tells the tip watcher about itself.
struct SetupScreenTipHooks {
  int inputScreen = 0;
  TipScreen wording = TipScreen::Other;
  std::function<QWidget*()> itemOne;         // the control of item 1
  std::function<std::string()> itemOneHelp;  // its help text
  QLabel* helpLine = nullptr;                // where the screen shows help
};

// Offers tip 0 or 3, or the practice window after Yes on tip 3, each time
// `screen` becomes active (beginners only).
void WatchSetupScreenTips(QWidget* screen, AppContext& ctx, SetupScreenTipHooks hooks);

}  // namespace lobrix::ui
