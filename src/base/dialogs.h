// The Dialogs port: every message box, question, input box, list pick and
// folder pick the program shows goes through it. The Qt front end shows real
// dialogs; tests use ScriptedDialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lobrix {

enum class Answer { Yes, No, Cancel, Ok };

enum class QuestionButtons { YesNo, YesNoCancel, OkCancel };

// The picture beside a question: the question mark, or the warning sign for
// a question about something that may go wrong (a step the user must take
// first, a file about to be replaced).
enum class QuestionIcon { Question, Warning };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message with an OK button. An empty title shows the program's name.
  virtual void Message(const std::string& text, const std::string& title = {}) = 0;

  // A question; `defaultAnswer` is the button Enter presses.
  virtual Answer Question(const std::string& text, const std::string& title, QuestionButtons buttons,
                          Answer defaultAnswer, QuestionIcon icon = QuestionIcon::Question) = 0;

  // An input box; nullopt when cancelled.
  virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText) = 0;

  // A pick from a list; the index of the chosen entry, nullopt when cancelled.
  virtual std::optional<int> PickFromList(const std::string& prompt, const std::string& title,
                                          const std::vector<std::string>& entries) = 0;

  // A folder pick; nullopt when cancelled.
  virtual std::optional<std::string> PickFolder(const std::string& prompt, const std::string& startFolder) = 0;
};

// Shows nothing: messages are dropped, questions take their default answer,
// inputs and picks are cancelled. For work whose failures the caller reports
// in its own words, or not at all.
class SilentDialogs : public Dialogs {
 public:
  void Message(const std::string&, const std::string&) override {}
  Answer Question(const std::string&, const std::string&, QuestionButtons, Answer defaultAnswer,
                  QuestionIcon = QuestionIcon::Question) override {
    return defaultAnswer;
  }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<int> PickFromList(const std::string&, const std::string&, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<std::string> PickFolder(const std::string&, const std::string&) override { return std::nullopt; }
};

}  // namespace lobrix
