/*
 * Edits the readings of a single lobe in place, treating points 1 to pointCount as the readings.
 * Degree and lift texts are read with ParseLeadingNumber and written back with FormatPattern, and
 * blank texts are passed over rather than read as numbers. GrowLobe is shared by pasting and
 * replacing lifts, and CopyLobe by SwapLobes.
 */
#include "editing/lobe_edits.h"

#include <algorithm>

#include "base/text.h"

namespace lobrix {

namespace {

std::string& Cell(LobePoint& p, ReadingColumn column) { return column == ReadingColumn::Lift ? p.lift : p.degree; }

bool IsBlank(const std::string& text) { return Trim(text).empty(); }

std::string Shifted(const std::string& reading, double degrees, std::string_view pattern) {
  if (IsBlank(reading)) return reading;
  return FormatPattern(ParseLeadingNumber(reading) + degrees, pattern);
}

}  // namespace

void EraseColumn(LobeData& lobe, ReadingColumn column) {
  for (int i = 1; i <= lobe.pointCount; ++i) Cell(lobe.Point(i), column).clear();
}

void ShiftDegrees(LobeData& lobe, double degrees) {
  for (int i = 1; i <= lobe.pointCount; ++i) {
    std::string& d = lobe.Point(i).degree;
    d = Shifted(d, degrees, "####0.0");
  }
}

// New rows are reset to blank before the step is applied, since slots past the old count may hold
// working values. For example, a row above reading 10.0 with step 2 gives 12.0, and each new row
// then follows the one before it.
void GrowLobe(LobeData& lobe, int count, double step) {
  const int old = lobe.pointCount;
  lobe.SetPointCount(std::max(old, count));
  for (int i = old + 1; i <= lobe.pointCount; ++i) {
    LobePoint& p = lobe.Point(i);
    p = LobePoint{};
    const std::string& above = lobe.Point(i - 1).degree;
    if (step != 0 && i > 1 && !IsBlank(above)) p.degree = FormatPattern(ParseLeadingNumber(above) + step, "####0.0");
  }
}

std::vector<std::string> CopyLifts(const LobeData& lobe) {
  std::vector<std::string> lifts(static_cast<size_t>(lobe.pointCount) + 1);
  for (int i = 1; i <= lobe.pointCount; ++i) lifts[static_cast<size_t>(i)] = lobe.Point(i).lift;
  return lifts;
}

// Values are zero-based here, unlike the clipboard of PasteLifts. Old rows past the values keep
// their degrees but lose their lifts, and values beyond kMaxPoints are dropped.
void ReplaceLifts(LobeData& lobe, const std::vector<std::string>& values, double step) {
  const int count = static_cast<int>(std::min<size_t>(values.size(), kMaxPoints));
  for (int i = 1; i <= lobe.pointCount; ++i) lobe.Point(i).lift.clear();
  GrowLobe(lobe, count, step);
  for (int i = 1; i <= count; ++i) lobe.Point(i).lift = values[static_cast<size_t>(i - 1)];
}

void PasteLifts(LobeData& lobe, const std::vector<std::string>& clipboard, double step) {
  // Entry 0 is only the slot before point 1, so a clipboard of fewer than two entries holds no
  // lift; lifts past k are left as they were.
  if (clipboard.size() < 2) return;
  const int k = static_cast<int>(std::min<size_t>(clipboard.size() - 1, kMaxPoints));
  GrowLobe(lobe, k, step);
  for (int i = 1; i <= k; ++i) lobe.Point(i).lift = clipboard[static_cast<size_t>(i)];
}

int CountLiftRows(const LobeData& lobe, int from, int to) {
  int count = 0;
  for (int i = std::max(from, 1); i <= std::min(to, lobe.pointCount); ++i)
    if (ParseLeadingNumber(lobe.Point(i).lift) > 0) ++count;
  return count;
}

void DeleteRemainingRows(LobeData& lobe, int row) {
  if (row < 1 || row > lobe.pointCount) return;
  lobe.SetPointCount(row - 1);
}

void DeletePreviousRows(LobeData& lobe, int row) {
  const int n = lobe.pointCount;
  if (row < 1 || row > n) return;
  // With 10 points and row 3, points 4 to 10 move to places 1 to 7, and the lobe keeps 7 points.
  for (int i = row + 1; i <= n; ++i) lobe.Point(i - row) = lobe.Point(i);
  lobe.SetPointCount(n - row);
}

void DeleteRow(LobeData& lobe, int row) {
  const int n = lobe.pointCount;
  if (row < 1 || row > n) return;
  for (int i = row + 1; i <= n; ++i) lobe.Point(i - 1) = lobe.Point(i);
  lobe.SetPointCount(n - 1);
}

InsertResult InsertRow(LobeData& lobe, int row, StepKind step) {
  const int n = lobe.pointCount;
  if (n >= kMaxPoints) return InsertResult::AtLimit;
  if (step == StepKind::Fixed) {
    // A fixed-step row always goes first, and its degree is worked out from the two readings after
    // it, so fewer than two points are refused.
    if (n < 2) return InsertResult::TooFewPoints;
    row = 1;
  }
  // Row n + 1 appends after the last point.
  row = std::clamp(row, 1, n + 1);
  lobe.SetPointCount(n + 1);
  for (int i = n; i >= row; --i) lobe.Point(i + 1) = lobe.Point(i);
  lobe.Point(row) = LobePoint{};
  if (step == StepKind::Fixed) {
    const std::string& second = lobe.Point(2).degree;
    const std::string& third = lobe.Point(3).degree;
    // The old points 1 and 2 now sit at places 2 and 3; with readings 10.0 and 12.0 the new first
    // reading is 8.0.
    if (!IsBlank(second) && !IsBlank(third))
      lobe.Point(1).degree = FormatPattern(2 * ParseLeadingNumber(second) - ParseLeadingNumber(third), "####0.0");
  }
  return InsertResult::Inserted;
}

void TransformLifts(LobeData& lobe, double factor, double amount, std::string_view pattern) {
  for (int i = 1; i <= lobe.pointCount; ++i) {
    std::string& lift = lobe.Point(i).lift;
    if (IsBlank(lift)) continue;
    lift = FormatPattern(factor * ParseLeadingNumber(lift) + amount, pattern);
  }
}

void MirrorLifts(LobeData& lobe) {
  for (int i = 1, j = lobe.pointCount; i < j; ++i, --j) std::swap(lobe.Point(i).lift, lobe.Point(j).lift);
}

void CopyLobe(const LobeData& from, LobeData& to, double shiftDegrees) {
  const LobeData source = from;  // `from` and `to` may be one lobe
  to.SetPointCount(0);
  to.SetPointCount(source.pointCount);
  for (int i = 1; i <= source.pointCount; ++i) {
    const LobePoint& p = source.Point(i);
    // Shifted degrees are written "####0" here, while ShiftDegrees writes "####0.0".
    to.Point(i) = LobePoint{Shifted(p.degree, shiftDegrees, "####0"), p.lift};
  }
}

void SwapLobes(LobeData& a, LobeData& b, double shiftDegrees) {
  // a is saved first because CopyLobe overwrites it before b is filled.
  const LobeData oldA = a;
  CopyLobe(b, a, -shiftDegrees);
  CopyLobe(oldA, b, shiftDegrees);
}

}  // namespace lobrix
