/*
 * Turns the plain number files into 360-value curves through NumberItems, with each value's origin
 * its line; too few numbers leave the curve Short.
 */
#include "interchange/number_lists.h"

namespace lobrix {

CurveRead ReadDoctorDrCurve(std::string_view bytes, LobeKind kind) {
  CurveRead read;
  // A file with no line end has no data after its header.
  size_t end = bytes.find_first_of("\r\n");
  // The rest of the file starts with the header's line end.
  const std::vector<NumberItem> items =
      NumberItems(end == std::string_view::npos ? std::string_view() : bytes.substr(end), 1);
  if (items.size() < 2 * static_cast<size_t>(kCurveValues)) {
    read.problem = CurveProblem::Short;
    return read;
  }
  // Numbers alternate intake and exhaust, so pair r is items 2r and 2r + 1, and 720 numbers are
  // needed.
  const size_t column = kind == LobeKind::Intake ? 0 : 1;
  for (size_t r = 0; r < static_cast<size_t>(kCurveValues); ++r) {
    const NumberItem& item = items[2 * r + column];
    read.values[r] = item.value / kInchToMm;
    read.origins[r].position = item.line;
  }
  return read;
}

CurveRead ReadNumberListCurve(std::string_view bytes) {
  CurveRead read;
  const std::vector<NumberItem> items = NumberItems(bytes);
  // Numbers past the first 360 are ignored.
  if (items.size() < static_cast<size_t>(kCurveValues)) {
    read.problem = CurveProblem::Short;
    return read;
  }
  for (size_t r = 0; r < static_cast<size_t>(kCurveValues); ++r) {
    read.values[r] = items[r].value;
    read.origins[r].position = items[r].line;
  }
  return read;
}

}  // namespace lobrix
