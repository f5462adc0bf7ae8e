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

namespace {

bool IsUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t more = 0;
    if (c < 0x80) {
      more = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    if (i + more >= s.size() + (more == 0 ? 1 : 0)) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

std::string JsonText(const std::string& s) {
  if (IsUtf8(s)) return s;
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}


Session::Session(const ProgramFolder& folder, std::ostream& err) : dialogs(err), ctx(folder, dialogs, clock) {
  ReadPreferences(folder, ctx.prefs);
}

}  // namespace lobrix::cli
