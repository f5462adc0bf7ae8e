/*
 * Reads whole files under an optional size cap, splits text into lines at CR LF, LF or CR, and
 * writes files through a temporary file in the same folder that is synced and then renamed over
 * the target, so a failed write leaves the old file as it was. FieldReader walks one text with a
 * single position that ReadLine, ReadField and ReadNumber all advance. Each read records where it
 * began, so LineOfLastRead can count the line ends before that point. WriteLinesAtomic passes the
 * output of JoinLinesCrLf to WriteFileAtomic.
 */
#include "base/text_file.h"

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/text.h"

namespace lobrix {

std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit, bool& tooLarge) {
  tooLarge = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // A regular file says its size; a device or pipe is counted as it is read.
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    tooLarge = true;
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A read cut short by a signal is retried; any other error closes the file and gives
      // nullopt.
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // out.size() never exceeds limit, so the subtraction cannot wrap: with limit 100 and 90 bytes
    // held, a 20-byte chunk is refused.
    if (static_cast<size_t>(n) > limit - out.size()) {
      ::close(fd);
      tooLarge = true;
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  bool tooLarge = false;
  // The largest size_t as the limit means the cap never triggers, so tooLarge is discarded.
  return ReadFileBytes(path, std::numeric_limits<size_t>::max(), tooLarge);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // A CR directly followed by LF ends one line, not two: "a\r\nb" gives "a","b", while
      // "a\r\rb" gives "a","","b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      start = i;
    } else {
      ++i;
    }
  }
  // Text after the last line end becomes a last line; "a\n" gives only "a", because nothing
  // follows its LF.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

std::string WriteFileAtomic(const std::string& path, std::string_view bytes) {
  size_t slash = path.rfind('/');
  // The temporary file goes in the target's own folder so that the final rename stays on one file
  // system; "/x" gives folder "/" and a bare name gives ".".
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string tmpl = dir + "/." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  // mkstemp replaces the six X's in place and opens the file exclusively, which is why the name is
  // a writable buffer ending in a null.
  int fd = ::mkstemp(name.data());
  if (fd < 0) return "cannot create a temporary file in " + dir + ": " + std::strerror(errno);
  std::string tmp(name.data());
  // Shared error path while fd is open: errno is read into the message before close and unlink can
  // change it.
  auto fail = [&](const char* what) {
    std::string msg = std::string(what) + " " + path + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return msg;
  };
  // Keep the permissions of the file being replaced, else the usual 0644.
  struct stat st {};
  // Only the permission and special bits of the old file are kept; a target that does not exist
  // yet gets 0644.
  mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) return fail("cannot set permissions of");
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    off += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename makes it visible under the real name.
  if (::fsync(fd) != 0) return fail("cannot flush");
  // fd is given up here whether or not close succeeds, so this path does not use the fail lambda,
  // which would close fd again.
  if (::close(fd) != 0) {
    std::string msg = std::string("cannot close ") + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return msg;
  }
  // rename replaces the target in one step; on failure the temporary copy is removed and the old
  // file stays.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string msg = std::string("cannot replace ") + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return msg;
  }
  return {};
}

std::string WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  return WriteFileAtomic(path, JoinLinesCrLf(lines));
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FieldReader::SkipLineEnd() {
  // Consumes one line end of any style (CR LF, a lone CR or a lone LF) and does nothing anywhere
  // else.
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
  }
}

std::optional<std::string> FieldReader::ReadLine() {
  if (AtEnd()) return std::nullopt;
  size_t start = pos_;
  lastStart_ = start;
  while (pos_ < text_.size() && !AtLineEnd()) ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  SkipLineEnd();
  return line;
}

std::optional<std::string> FieldReader::ReadField() {
  if (AtEnd()) return std::nullopt;
  lastStart_ = pos_;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  std::string field;
  // A quoted field runs to the next quote or line end, so it may hold commas: `  "a,b" x,c` reads
  // "a,b" and then "c".
  if (pos_ < text_.size() && text_[pos_] == '"') {
    ++pos_;
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !AtLineEnd()) ++pos_;
    field = text_.substr(start, pos_ - start);
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    // Anything after the closing quote up to the delimiter is dropped.
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) ++pos_;
  } else {
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) ++pos_;
    // Leading blanks were already skipped above and trailing ones are trimmed here, so " 12 ,x"
    // reads "12".
    field = TrimRight(std::string_view(text_).substr(start, pos_ - start));
  }
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
    // A comma at the end of a line also ends the line.
    if (AtLineEnd()) SkipLineEnd();
  } else {
    SkipLineEnd();
  }
  return field;
}

long long FieldReader::LineOfLastRead() const {
  long long line = 1;
  for (size_t i = 0; i < lastStart_ && i < text_.size(); ++i)
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line;
  return line;
}

std::optional<double> FieldReader::ReadNumber() {
  auto f = ReadField();
  if (!f) return std::nullopt;
  // A field without a leading number reads 0; nullopt only means the text is exhausted.
  return ParseLeadingNumber(*f);
}

}  // namespace lobrix
