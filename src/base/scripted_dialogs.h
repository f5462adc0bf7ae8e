// A Dialogs double for tests: holds the expected questions with their
// answers, records the transcript of every text shown, and fails on a
// question that was not expected.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/dialogs.h"

namespace lobrix {

class UnexpectedDialog : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string kind;  // "message", "question", "input", "list", "folder"
    std::string title;
    std::string text;
    QuestionIcon icon = QuestionIcon::Question;  // of a question
  };

  // The next question must contain `textPart` (empty: any question) and is
  // answered with `answer`.
  void ExpectQuestion(std::string textPart, Answer answer);
  // The next input box gets `reply` (nullopt: Cancel).
  void ExpectInput(std::string promptPart, std::optional<std::string> reply);
  void ExpectListPick(std::string promptPart, std::optional<int> reply);
  void ExpectFolderPick(std::string promptPart, std::optional<std::string> reply);

  void Message(const std::string& text, const std::string& title = {}) override;
  Answer Question(const std::string& text, const std::string& title, QuestionButtons buttons,
                  Answer defaultAnswer, QuestionIcon icon = QuestionIcon::Question) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) override;
  std::optional<int> PickFromList(const std::string& prompt, const std::string& title,
                                  const std::vector<std::string>& entries) override;
  std::optional<std::string> PickFolder(const std::string& prompt, const std::string& startFolder) override;

  const std::vector<Shown>& Transcript() const { return transcript_; }
  // Texts of the messages shown, in order.
  std::vector<std::string> Messages() const;
  // Titles of the messages shown, in order.
  std::vector<std::string> MessageTitles() const;
  bool AllAnswered() const { return script_.empty(); }
  void Clear() {
    transcript_.clear();
    script_.clear();
  }

 private:
  struct Expected {
    std::string kind;
    std::string textPart;
    Answer answer = Answer::Ok;
    std::optional<std::string> text;
    std::optional<int> index;
  };
  Expected Next(const std::string& kind, const std::string& text);

  std::deque<Expected> script_;
  std::vector<Shown> transcript_;
};

}  // namespace lobrix
