// Text files: read whole, split into lines accepting CR LF, LF or CR, and
// written with CR LF through an atomic replace (temporary file in the same
// folder, checked writes, fsync, rename). Nothing is deleted before its
// replacement is complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobrix {

// Whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// The same for a file that must not be larger than `limit` bytes: a larger
// one is not read (nullopt, with `tooLarge` set), and memory never holds
// more than the limit and one buffer of it.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit, bool& tooLarge);

// Lines of a text, ended by CR LF, LF or CR. A final line without an end is
// a line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Lines joined, each ended with CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Replaces `path` with `bytes` atomically. Returns an empty string on
// success, otherwise a description of the failure (the old file is kept).
[[nodiscard]] std::string WriteFileAtomic(const std::string& path, std::string_view bytes);

// Convenience: lines ended with CR LF, written atomically.
[[nodiscard]] std::string WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Sequential reader over text with the two reads the program's files use:
// whole lines, and comma-or-line-end delimited fields (blanks trimmed,
// surrounding quotes removed, a quoted field may hold commas). Both share
// one position, so a file can mix them.
class FieldReader {
 public:
  explicit FieldReader(std::string text) : text_(std::move(text)) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next line without its end; nullopt at the end of the text.
  std::optional<std::string> ReadLine();

  // The next field; nullopt at the end of the text.
  std::optional<std::string> ReadField();

  // The next field read as a number (leading-number rule); nullopt at end.
  std::optional<double> ReadNumber();

  // The line (from 1) the last line or field read began on.
  long long LineOfLastRead() const;

 private:
  void SkipLineEnd();
  bool AtLineEnd() const { return pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n'); }

  std::string text_;
  size_t pos_ = 0;
  size_t lastStart_ = 0;
};

}  // namespace lobrix
