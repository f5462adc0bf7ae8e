// The Dialogs port shown with Qt's message, input and file dialogs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "base/dialogs.h"

namespace lobrix::ui {

// Every box is owned by the window Asker finds; the parent set here is used only when no dialog or
// window is active.
class QtDialogs : public Dialogs {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Message(const std::string& text, const std::string& title = {}) override;
  Answer Question(const std::string& text, const std::string& title, QuestionButtons buttons,
                  Answer defaultAnswer, QuestionIcon icon = QuestionIcon::Question) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) override;
  std::optional<int> PickFromList(const std::string& prompt, const std::string& title,
                                  const std::vector<std::string>& entries) override;
  std::optional<std::string> PickFolder(const std::string& prompt, const std::string& startFolder) override;

 private:
  // A QPointer, so a deleted parent reads as null and the boxes then open with no owner.
  QPointer<QWidget> parent_;
};

}  // namespace lobrix::ui
