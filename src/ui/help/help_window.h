// The paged help window shared by every screen: one modeless window, reused
// by each request, showing one page of a topic with "Last (previous) Screen",
// "Cancel" and "Next Screen".
#pragma once

#include <QDialog>
#include <string>

#include "base/program_folder.h"
#include "forms/help_topics.h"

class QLabel;
class QPushButton;

namespace lobrix::ui {

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows page 0 of `topic`; false (and nothing shown) for a topic outside
  // the table. `manualPage` is added to the caption of the shared
  // calculation-menu topic.
  bool Open(const ProgramFolder& folder, int topic, int inputScreen, const std::string& manualPage = {});

  int Topic() const { return topic_; }
  int Page() const { return page_; }
  int LastPage() const { return pages_.lastPage; }
  QLabel* Text() const { return text_; }
  QPushButton* PreviousButton() const { return previous_; }
  QPushButton* NextButton() const { return next_; }

  void ShowPrevious();
  void ShowNext();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowPage();
  void FitToPage();

  ProgramFolder folder_;
  HelpTopicPages pages_;
  int topic_ = 0;
  int page_ = 0;
  std::string manualPage_;
  QLabel* text_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

// The process-wide help window: created on first use, reused afterwards.
// Returns it (nullptr when the topic is outside the table).
HelpWindow* ShowHelp(const ProgramFolder& folder, int topic, int inputScreen = 0, const std::string& manualPage = {});

// A "Help" button of `window` (object name "cmdHelp") that shows `topic`,
// and F1 anywhere in the window pressing it. The caller places the button.
QPushButton* MakeHelpButton(QWidget* window, const ProgramFolder& folder, int topic);
// F1 anywhere in `window` shows `topic` (windows whose help is a menu).
void AddHelpKey(QWidget* window, const ProgramFolder& folder, int topic);

}  // namespace lobrix::ui
