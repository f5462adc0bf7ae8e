#include "files/file_head.h"

#include <fstream>

namespace lobrix {

std::optional<std::string> ReadFileHead(const std::string& path, int lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head;
  char piece[4096];
  int ends = 0;
  bool afterCr = false;
  while (ends < lines && in) {
    in.read(piece, sizeof piece);
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    head.append(piece, got);
    // CR, LF and CR LF each end one line; a CR already ends it, so the LF
    // after it is not counted again even when the pair straddles pieces.
    for (size_t i = 0; i < got; ++i) {
      const char c = piece[i];
      if (c == '\r' || (c == '\n' && !afterCr)) ++ends;
      afterCr = c == '\r';
    }
  }
  if (in.bad()) return std::nullopt;
  return head;
}

}  // namespace lobrix
