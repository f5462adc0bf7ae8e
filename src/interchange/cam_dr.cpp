/*
 * Writes and reads Cam Dr interchange files. FormatCamDrFile writes a header of three numbers and
 * fifteen timing lines from both lobes' results. Then come rows of intake and exhaust lift side by
 * side, the intake shifted by CamDrIntakeShift so both share one axis. ReadCamDrCurve takes one
 * column back by counting numbers in that layout. FormatDesFile and FormatMsuFile produce fixed
 * companion texts, the first carrying today's date and the comments.
 */
#include "interchange/cam_dr.h"

#include <array>

#include "base/clock.h"
#include "base/text.h"
#include "base/text_file.h"

namespace lobrix {

namespace {

// The magic, two centerlines and the centerline difference are 4 numbers, and 4 + 14 = 18 matches
// the writer's 3 header numbers plus 15 timing lines.
constexpr int kTimingNumbersSkipped = 14;

}  // namespace

long long CamDrIntakeShift(const CamFileContent& content) {
  const CamFileKind& in = content.Kind(LobeKind::Intake);
  const CamFileKind& ex = content.Kind(LobeKind::Exhaust);
  if (!in.present || !ex.present) return 0;
  // Returns 0 unless both lobes exist; the cast truncates the half toward zero.
  return static_cast<long long>((in.FirstRowDegree() - ex.FirstRowDegree()) / 2);
}

std::string FormatCamDrFile(const CamFileContent& content) {
  const CamFileKind& in = content.Kind(LobeKind::Intake);
  const CamFileKind& ex = content.Kind(LobeKind::Exhaust);
  const KindResults& i = in.results;
  const KindResults& e = ex.results;
  std::vector<std::string> lines;
  // The intake centerline less 360 and 360 less the exhaust's, the values read back as the two
  // centerlines.
  lines.push_back(std::string(kCamDrMagic) + "," + FormatPattern(i.centerline - 360, "###0.0") + "," +
                  FormatPattern(360 - e.centerline, "###0.0"));
  const std::array<double, 15> timing = {
      i.centerline - e.centerline,
      ex.P(e.closeIndex) - in.P(i.openIndex),
      360 - in.P(i.openIndex),
      in.P(i.closeIndex) - 540,
      2 * (i.closeIndex - i.openIndex),
      i.maxLift,
      in.ValveLift(),
      i.area,
      180 - ex.P(e.openIndex),
      ex.P(e.closeIndex) - 360,
      2 * (e.closeIndex - e.openIndex),
      e.maxLift,
      ex.ValveLift(),
      e.area,
      (360 - e.startDeg) / 2 - content.rowOffset,
  };
  // One timing value per line, in array order, which the reader's fixed count of 18 header numbers
  // relies on.
  for (double v : timing) lines.push_back(FileNumber(v));

  // Both columns on one cam-angle axis, the exhaust's moved up by the row
  // offset: intake table row k goes on row shift + k - offset. The rows are
  // one turn of the cam, so a row past its end wraps to its top.
  const long long shift = CamDrIntakeShift(content);
  // Exactly kCurveValues rows, the count the reader requires.
  for (long long r = 0; r < kCurveValues; ++r)
    lines.push_back(in.TurnLiftText(r, content.rowOffset - shift) + "," + ex.TurnLiftText(r, content.rowOffset));
  lines.push_back(std::string(1, '\x04'));
  return JoinLinesCrLf(lines);
}

std::string FormatDesFile(const CamFileContent& content) {
  std::vector<std::string> lines = {"CREATED FROM 'LOBRIX'", " 0 ", " 0 "};
  const DateTime& d = content.today;
  // The date is month-day-year, with two-digit month and day.
  lines.push_back(TwoDigits(d.month) + "-" + TwoDigits(d.day) + "-" + std::to_string(d.year));
  for (const auto& line : SplitLines(content.comments)) lines.push_back(line);
  for (int i = 0; i < 16; ++i) lines.push_back("XX");
  return JoinLinesCrLf(lines);
}

std::string FormatMsuFile() {
  std::vector<std::string> lines = {"1,1,1,11", "0,0,1", "2"};
  for (int i = 0; i < 12; ++i) lines.push_back(" 0 ");
  return JoinLinesCrLf(lines);
}

CamDrRead ReadCamDrCurve(std::string_view bytes, LobeKind kind) {
  CamDrRead read;
  const std::vector<NumberItem> items = NumberItems(bytes);
  const size_t header = 4 + kTimingNumbersSkipped;
  // With fewer than 18 plus two per row numbers, the curve is marked short and the centerlines
  // stay zero.
  if (items.size() < header + 2 * static_cast<size_t>(kCurveValues)) {
    read.curve.problem = CurveProblem::Short;
    return read;
  }
  read.intakeCenterline = items[1].value;
  read.exhaustCenterline = items[2].value;
  read.centerlineDifference = items[3].value;
  const size_t column = kind == LobeKind::Intake ? 0 : 1;
  for (size_t r = 0; r < static_cast<size_t>(kCurveValues); ++r) {
    // Row r's pair starts at number 18 + 2r, intake first.
    const NumberItem& item = items[header + 2 * r + column];
    read.curve.values[r] = item.value;
    read.curve.origins[r].position = item.line;
  }
  return read;
}

}  // namespace lobrix
