/*
 * Prints a table of string rows, whose first row holds the titles, in one of three forms: CSV
 * quoted as needed, JSON with titles and rows apart, or text columns padded to the widest cell.
 */
#include "app/cli/table_output.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/cli/session.h"

namespace lobrix::cli {

namespace {

std::string CsvField(const std::string& s) {
  // Quoted only if it holds a comma, quote, CR or LF, with inner quotes doubled: a"b becomes
  // "a""b".
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace

void PrintTable(const Table& t, Format format, std::ostream& out) {
  if (format == Format::Csv) {
    for (const auto& row : t) {
      for (size_t c = 0; c < row.size(); ++c) out << (c ? "," : "") << CsvField(row[c]);
      out << "\r\n";
    }
    return;
  }
  if (format == Format::Json) {
    nlohmann::ordered_json o;
    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    // An empty table gives empty titles and rows arrays.
    if (!t.empty())
      for (const auto& s : t[0]) titles.push_back(JsonText(s));
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t r = 1; r < t.size(); ++r) {
      nlohmann::ordered_json row = nlohmann::ordered_json::array();
      for (const auto& s : t[r]) row.push_back(JsonText(s));
      rows.push_back(row);
    }
    o["titles"] = titles;
    o["rows"] = rows;
    out << o.dump(2) << "\n";
    return;
  }
  size_t columns = 0;
  for (const auto& row : t) columns = std::max(columns, row.size());
  std::vector<size_t> width(columns, 0);
  for (const auto& row : t)
    for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  for (const auto& row : t) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Every cell but the last in its row is padded to its column's width plus two: with width 3,
      // "A" is followed by 4 spaces.
      if (c + 1 < row.size()) line += std::string(width[c] - row[c].size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Trailing spaces, as an empty last cell leaves, were stripped just above.
    out << line << "\n";
  }
}

}  // namespace lobrix::cli
