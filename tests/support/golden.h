// Golden files: a produced text or file compared byte for byte with
// tests/data/<subsystem>/<name>.expected. Run the tests with
// LOBRIX_UPDATE_GOLDEN=1 to write the produced bytes into the golden files
// instead; the change is then one diff to read.
//
//   EXPECT_TRUE(MatchesGolden("files", "small_test", bytes));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace lobrix::testing {

inline std::string GoldenPath(std::string_view subsystem, std::string_view name) {
  return std::string(LOBRIX_TEST_DATA) + "/" + std::string(subsystem) + "/" + std::string(name) + ".expected";
}

inline bool UpdatingGolden() {
  const char* v = std::getenv("LOBRIX_UPDATE_GOLDEN");
  return v && std::string_view(v) == "1";
}

// The line starting at `lineStart`, with its line end and control bytes
// made visible.
inline std::string VisibleLine(std::string_view bytes, size_t lineStart) {
  std::string out;
  for (size_t i = lineStart; i < bytes.size() && out.size() < 200; ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
      break;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  return "\"" + out + "\"";
}

// Where the two texts first differ: byte offset, line and column, and the
// two lines as they stand.
inline std::string FirstDifference(std::string_view expected, std::string_view actual) {
  const size_t common = std::min(expected.size(), actual.size());
  size_t at = static_cast<size_t>(
      std::mismatch(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(common), actual.begin()).first -
      expected.begin());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (expected[i] == '\n' || (expected[i] == '\r' && (i + 1 >= expected.size() || expected[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  std::ostringstream out;
  out << "first difference at byte " << at << " (line " << line << ", column " << at - lineStart + 1 << ")\n"
      << "  expected: " << (at < expected.size() ? VisibleLine(expected, lineStart) : "(end of file)") << "\n"
      << "  actual:   " << (at < actual.size() ? VisibleLine(actual, lineStart) : "(end of text)") << "\n"
      << "  sizes: expected " << expected.size() << " bytes, actual " << actual.size() << " bytes";
  return out.str();
}

inline ::testing::AssertionResult MatchesGolden(std::string_view subsystem, std::string_view name,
                                                std::string_view actual) {
  const std::string path = GoldenPath(subsystem, name);
  if (UpdatingGolden()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(actual.data(), static_cast<std::streamsize>(actual.size()));
    out.close();
    if (!out) return ::testing::AssertionFailure() << "could not write the golden file " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure() << "no golden file " << path
                                         << "; run the test with LOBRIX_UPDATE_GOLDEN=1 to write it";
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " differs: " << FirstDifference(expected, actual)
                                       << "\n  (LOBRIX_UPDATE_GOLDEN=1 rewrites it when the change is meant)";
}

}  // namespace lobrix::testing
