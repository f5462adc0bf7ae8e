/*
 * StreamDialogs writes every message and question to the error stream and answers each question
 * with its default; JsonText makes a byte string fit for JSON; Session builds the context from the
 * program folder, these dialogs and a system clock.
 */
#include "app/cli/session.h"

#include <ostream>

#include "setup/preferences.h"

namespace lobrix::cli {

void StreamDialogs::Message(const std::string& text, const std::string& title) {
  // The program's texts break lines with CR (or CR LF).
  std::string plain;
  // CR and CR LF each become one newline and a lone LF is kept: "a\r\nb\rc" prints as three lines.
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
                               Answer defaultAnswer, QuestionIcon) {
  Message(text, title);
  return defaultAnswer;
}

namespace {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above
// U+10FFFF (what a JSON writer accepts).
bool IsUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // ASCII bytes stand alone; 0x80 to 0xBF as a lead byte, and 0xC0, 0xC1 and 0xF5 up, fall to
    // the final else and fail.
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t more;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c == 0xE0) {
      more = 2, lo = 0xA0;
    } else if (c == 0xED) {
      more = 2, hi = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
      more = 2;
    } else if (c == 0xF0) {
      more = 3, lo = 0x90;
    } else if (c == 0xF4) {
      more = 3, hi = 0x8F;
    } else if (c >= 0xF1 && c <= 0xF3) {
      more = 3;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string fails.
    if (i + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      // Only the first continuation byte has a narrowed range; the rest need only the top bits 10.
      if (k == 1 ? (b < lo || b > hi) : (b >> 6) != 2) return false;
    }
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
      // A byte of 0x80 or more becomes 0xC2 or 0xC3 followed by 0x80 plus its low six bits: 0xE9
      // gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// dialogs and clock are declared before ctx, so they exist when ctx is given them.
Session::Session(const ProgramFolder& folder, std::ostream& err) : dialogs(err), ctx(folder, dialogs, clock) {
  ReadPreferences(folder, ctx.prefs);
}

Session::Session(const ProgramFolder& folder, std::ostream& err, const Preferences& prefs)
    : dialogs(err), ctx(folder, dialogs, clock) {
  ctx.prefs = prefs;
}

}  // namespace lobrix::cli
