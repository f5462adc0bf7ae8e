// The text of a PDF as pdftotext reads it (with `options`, e.g. "-layout",
// "-raw" or "-f 2 -l 2"); empty when pdftotext is not there.
#pragma once

#include <cstdio>
#include <string>

namespace lobrix {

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
