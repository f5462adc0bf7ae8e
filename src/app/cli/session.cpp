#include "app/cli/session.h"

#include <ostream>

#include "setup/preferences.h"

namespace lobrix::cli {

void StreamDialogs::Message(const std::string& text, const std::string& title) {
  // The program's texts break lines with CR (or CR LF).
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      plain += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      plain += text[i];
    }
  }
  err_ << (title.empty() ? "" : title + ": ") << plain << "\n";
}

Answer StreamDialogs::Question(const std::string& text, const std::string& title, QuestionButtons,
                               Answer defaultAnswer) {
  Message(text, title);
  return defaultAnswer;
}

Session::Session(const ProgramFolder& folder, std::ostream& err) : dialogs(err), ctx(folder, dialogs, clock) {
  ReadPreferences(folder, ctx.prefs);
}

}  // namespace lobrix::cli
