// The tables lobrix-cli prints: aligned text, CSV (CR LF lines) or JSON.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lobrix::cli {

using Table = std::vector<std::vector<std::string>>;  // first row: titles

enum class Format { Text, Csv, Json };

void PrintTable(const Table& t, Format format, std::ostream& out);

}  // namespace lobrix::cli
