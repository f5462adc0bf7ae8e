// The text of a PDF as pdftotext reads it (with `options`, e.g. "-layout",
// "-raw" or "-f 2 -l 2"); empty when pdftotext is not there.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lobrix {

// Whether pdftotext is on the PATH: a test that reads a PDF skips only when
// it is not, and otherwise asserts on the text.
inline bool PdfToTextInstalled() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    if (!dir.empty() && ::access((dir + "/pdftotext").c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

inline std::string PdfText(const std::string& pdf, const std::string& options) {
  std::string quoted = "'";
  for (char c : pdf) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  std::string text;
  if (FILE* p = ::popen(("pdftotext " + options + " " + quoted + " - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    ::pclose(p);
  }
  return text;
}

}  // namespace lobrix
