/*
 * Parses a calculation-menu file into a CalcMenuFile by reading its fields strictly in order:
 * first the head (caption, value name, normal limits, placement, optional note, output captions,
 * button row, group counts), then each group's caption and rows. Each reader returns false as soon
 * as the text runs out, and ParseCalcMenu then returns what was read so far with complete left
 * false. Counts are floored and clamped to what the screen holds. A limit that is not finite is
 * recorded in damagedLine, and CalcMenuDamage turns that into a message.
 */
#include "forms/calc_menu_file.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/text_file.h"

namespace lobrix {

namespace {

// A limit read from the file: one that is not finite marks the file as
// damaged at its line and reads 0.
std::optional<double> ReadLimit(FieldReader& in, CalcMenuFile& out) {
  auto v = in.ReadNumber();
  // A missing number (end of text) passes through as nullopt so the caller stops, and a finite
  // value passes unchanged; only NaN or infinity go on below.
  if (!v || std::isfinite(*v)) return v;
  // Only the first damaged line is kept, so the message names the earliest one.
  if (out.damagedLine == 0) out.damagedLine = in.LineOfLastRead();
  return 0.0;
}

// A count read from the file, held to [0, most].
int CountField(double value, int most) { return std::clamp(NarrowToInt(FloorInt(value)), 0, most); }

// Reads one group's caption and rows; false when the text ended.
bool ReadGroup(FieldReader& in, int group, int rows, CalcMenuFile& out) {
  auto caption = in.ReadLine();
  if (!caption) return false;
  out.groupCaptions[static_cast<size_t>(group - 1)] = *caption;
  for (int r = 0; r < rows; ++r) {
    // Rows are capped at 14 across both groups: with 10 rows in group 1 and 6 asked for in group
    // 2, group 2 reads 4 and then returns true without reading the rest.
    if (static_cast<int>(out.rows.size()) >= kCalcMaxRows) return true;
    auto line = in.ReadLine();
    if (!line) return false;
    CalcRowDef row;
    row.group = group;
    // A line starting with "cmb" is a list row whose caption is the rest of the line ("cmbSize"
    // gives "Size"); a count clamped to 0..1000 and that many entry lines follow.
    if (StartsWith(*line, "cmb")) {
      row.kind = CalcRowKind::List;
      row.caption = line->substr(3);
      // The row is pushed before its entries, so a text that ends inside the list still keeps the
      // row with the entries read so far.
      out.rows.push_back(row);
      auto n = in.ReadNumber();
      if (!n) return false;
      const int count = CountField(*n, 1000);
      for (int e = 0; e < count; ++e) {
        auto entry = in.ReadLine();
        if (!entry) return false;
        out.rows.back().entries.push_back(*entry);
      }
    } else {
      row.caption = *line;
      out.rows.push_back(row);
      // Number rows give the upper limit first, then the lower.
      auto upper = ReadLimit(in, out);
      if (!upper) return false;
      out.rows.back().upper = *upper;
      auto lower = ReadLimit(in, out);
      if (!lower) return false;
      out.rows.back().lower = *lower;
    }
  }
  return true;
}

bool ReadHead(FieldReader& in, CalcMenuFile& out) {
  auto caption = in.ReadLine();
  if (!caption) return false;
  out.caption = *caption;
  auto name = in.ReadLine();
  if (!name) return false;
  out.valueName = *name;
  auto upper = ReadLimit(in, out);
  if (!upper) return false;
  out.upperNormal = *upper;
  auto lower = ReadLimit(in, out);
  if (!lower) return false;
  out.lowerNormal = *lower;
  auto placement = in.ReadNumber();
  if (!placement) return false;
  // A placement that rounds to 1 means Packed; any other value, such as 0 or 2, means ByGroup.
  out.placement = RoundHalfEven(*placement) == 1 ? RowPlacement::Packed : RowPlacement::ByGroup;
  auto note = in.ReadLine();
  if (!note) return false;
  // A note line starting with "n" or "N" means no note. Any other line, including an empty one,
  // means a caption, a line count and the note text follow.
  out.hasNote = !(StartsWith(*note, "n") || StartsWith(*note, "N"));
  if (out.hasNote) {
    auto noteCaption = in.ReadLine();
    if (!noteCaption) return false;
    out.noteCaption = *noteCaption;
    auto lines = in.ReadLine();
    if (!lines) return false;
    // The line count is the number at the start of the line, held to 0..40.
    out.noteLines = CountField(ParseLeadingNumber(*lines), 40);
    auto text = in.ReadLine();
    if (!text) return false;
    out.noteText = *text;
  }
  auto outputs = in.ReadNumber();
  if (!outputs) return false;
  const int k = CountField(*outputs, kCalcMaxOutputs);
  for (int i = 0; i < k; ++i) {
    auto line = in.ReadLine();
    if (!line) return false;
    out.outputs.push_back(*line);
  }
  auto buttonRow = in.ReadNumber();
  if (!buttonRow) return false;
  out.buttonRow = CountField(*buttonRow, kCalcMaxRows);
  auto groups = in.ReadNumber();
  if (!groups) return false;
  // The group count is held to 1..2, so 0 or a negative value still reads one group.
  out.groupCount = std::clamp(NarrowToInt(FloorInt(*groups)), 1, 2);
  // Both groups' row counts are always read, even when only one group is used.
  for (int g = 0; g < 2; ++g) {
    auto rows = in.ReadNumber();
    if (!rows) return false;
    out.groupRows[static_cast<size_t>(g)] = CountField(*rows, kCalcMaxRows);
  }
  return true;
}

}  // namespace

std::string CalcMenuPath(const std::string& name) { return "CALC/" + name + ".CLC"; }

std::string CalcMenuDamage(const std::string& path, const CalcMenuFile& file) {
  if (file.damagedLine == 0) return {};
  return "The calculation menu file:\r\r    " + path + "\r\ris damaged: the limit on line" +
         MessageNumber(static_cast<double>(file.damagedLine)) + " is not a number.  It is taken as 0.";
}

CalcMenuFile ParseCalcMenu(const std::string& text) {
  CalcMenuFile out;
  FieldReader in(text);
  // When the head runs short, no group is read.
  if (!ReadHead(in, out)) return out;
  for (int g = 1; g <= out.groupCount; ++g)
    if (!ReadGroup(in, g, out.groupRows[static_cast<size_t>(g - 1)], out)) return out;
  // Set only when the head and every used group were read without the text running out.
  out.complete = true;
  return out;
}

// nullopt only when the file's bytes cannot be read; an empty or short file still gives a partial
// CalcMenuFile.
std::optional<CalcMenuFile> ReadCalcMenu(const ProgramFolder& folder, const std::string& name) {
  auto bytes = ReadFileBytes(folder.Path(CalcMenuPath(name)));
  if (!bytes) return std::nullopt;
  return ParseCalcMenu(*bytes);
}

}  // namespace lobrix
