// What every lobrix-cli command works in: a context whose messages go to
// standard error (questions take their default answer, input boxes and picks
// are cancelled) and whose preferences come from the program folder.
#pragma once

#include <iosfwd>
#include <string>

#include "base/clock.h"
#include "base/dialogs.h"
#include "shell/app_context.h"

namespace lobrix::cli {

class StreamDialogs : public Dialogs {
 public:
  explicit StreamDialogs(std::ostream& err) : err_(err) {}
  void Message(const std::string& text, const std::string& title) override;
  Answer Question(const std::string& text, const std::string& title, QuestionButtons, Answer defaultAnswer,
                  QuestionIcon = QuestionIcon::Question) override;
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<int> PickFromList(const std::string&, const std::string&, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<std::string> PickFolder(const std::string&, const std::string&) override { return std::nullopt; }

 private:
  std::ostream& err_;
};

// A text as JSON takes it: kept when it is UTF-8, else read as Latin-1, so
// every byte of a text held as read stays visible.
std::string JsonText(const std::string& text);

struct Session {
  // Preferences read from the program folder, or the ones given (read once
  // for a batch of tests).
  Session(const ProgramFolder& folder, std::ostream& err);
  Session(const ProgramFolder& folder, std::ostream& err, const Preferences& prefs);
  StreamDialogs dialogs;
  SystemClock clock;
  AppContext ctx;
};

}  // namespace lobrix::cli
