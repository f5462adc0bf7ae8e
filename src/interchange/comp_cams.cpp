/*
 * Writes and reads the Comp Cams text layout of one lobe. FormatCompCamsFile builds the keyed
 * header from a kind's analysed results, pads it to kCompCamsHeaderLines and appends 360 rows
 * whose lifts come from TurnLiftText. ReadCompCamsCurve skips the same number of lines and reads
 * the lifts back.
 */
#include "interchange/comp_cams.h"

#include "base/text.h"
#include "base/text_file.h"
#include "base/version.h"

namespace lobrix {

std::string CamFileKind::LiftText(long long row) const {
  // A missing kind, a row outside the cells or a cell reading 0 all print as .0000.
  if (!present || row < 0 || row >= static_cast<long long>(lifts.size())) return ".0000";
  const std::string& cell = lifts[static_cast<size_t>(row)];
  return ParseLeadingNumber(cell) == 0 ? std::string(".0000") : cell;
}

std::string CamFileKind::TurnLiftText(long long row, long long first) const {
  if (!present || lifts.empty()) return ".0000";
  // Cells repeat every kCurveValues. The row is shifted by first and wrapped, then each turn at
  // that position is compared, keeping the highest nonzero cell. With 720 cells, row 0 and first
  // 10 compare cells 10 and 370; first -1 wraps row 0 to 359.
  long long t = (row + first) % kCurveValues;
  if (t < 0) t += kCurveValues;
  const std::string* best = nullptr;
  double bestLift = 0;
  for (; t < static_cast<long long>(lifts.size()); t += kCurveValues) {
    const std::string& cell = lifts[static_cast<size_t>(t)];
    const double v = ParseLeadingNumber(cell);
    if (v != 0 && (best == nullptr || v > bestLift)) {
      best = &cell;
      bestLift = v;
    }
  }
  return best ? *best : std::string(".0000");
}

namespace {

// Keys are nine characters and ": ", so every value starts in column 12.
std::string Key(const char* name, const std::string& value) {
  std::string key = name;
  key.resize(9, ' ');
  return key + ": " + value;
}

// The row number, then blanks up to the next 14-column print zone.
std::string Row(int k, const std::string& lift) {
  std::string row = std::to_string(k);
  // Row numbers 1 to 360 are shorter than 14, so every lift starts in column 15: "360" gets 11
  // blanks.
  row.resize(row.size() < 14 ? 14 : row.size() + 14 - row.size() % 14, ' ');
  return row + lift;
}

}  // namespace

std::string FormatCompCamsFile(const CamFileContent& content, LobeKind kind) {
  const CamFileKind& k = content.Kind(kind);
  const KindResults& r = k.results;
  const bool intake = kind == LobeKind::Intake;
  std::vector<std::string> lines;
  lines.push_back(intake ? "Intake Lobe" : "Exhaust Lobe");
  lines.push_back("Tervane " + ProductName() + " - camshaft lobe measurement");
  lines.push_back("Test Time: " + content.testTime);
  lines.push_back("Test Date: " + content.testDate);
  lines.push_back(std::string("Rated at : ") + (content.metric ? "1 mm" : ".05''"));
  // The intake centerline prints as its distance past 360, the exhaust as its distance before it.
  lines.push_back(Key("CLine", FormatPattern(intake ? r.centerline - 360 : 360 - r.centerline, "####.0")));
  lines.push_back(Key("Dur", FormatPattern(2 * (r.closeIndex - r.openIndex), "####.0")));
  lines.push_back(Key("Open", FormatPattern((intake ? 360 : 180) - k.P(r.openIndex), "####.0")));
  lines.push_back(Key("Close", FormatPattern(k.P(r.closeIndex) - (intake ? 540 : 360), "####.0")));
  lines.push_back(Key("Lb Area", FormatPattern(r.area, "####.00")));
  lines.push_back(Key("Lb Lift", FormatPattern(r.maxLift, "####.000")));
  lines.push_back(Key("RAR", k.rockerRatioText));
  lines.push_back(Key("Lash", content.hydraulic ? std::string("Hyd") : k.lashText));
  lines.push_back(Key("Cam Adv", "0"));
  while (lines.size() < static_cast<size_t>(kCompCamsHeaderLines)) lines.push_back(" ");
  for (int row = 1; row <= kCurveValues; ++row)
    lines.push_back(Row(row, k.TurnLiftText(row - 1, content.rowOffset)));
  return JoinLinesCrLf(lines);
}

CurveRead ReadCompCamsCurve(std::string_view bytes) {
  CurveRead read;
  size_t pos = 0;
  long long skipped = 0;
  for (; skipped < kCompCamsHeaderLines && pos < bytes.size(); ++skipped) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      pos = bytes.size();
      break;
    }
    // A CR LF pair, a lone CR or a lone LF each end one line.
    pos = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  const std::vector<NumberItem> items = NumberItems(bytes.substr(pos), skipped + 1);
  if (items.size() < 2 * static_cast<size_t>(kCurveValues)) {
    read.problem = CurveProblem::Short;
    return read;
  }
  for (size_t r = 0; r < static_cast<size_t>(kCurveValues); ++r) {
    // Numbers alternate row number and lift, so lift r is item 2r + 1 and 720 numbers are needed;
    // the row numbers themselves are not checked.
    read.values[r] = items[2 * r + 1].value;
    read.origins[r].position = items[2 * r + 1].line;
  }
  return read;
}

}  // namespace lobrix
