#include "interchange/number_lists.h"

namespace lobrix {

CurveRead ReadDoctorDrCurve(std::string_view bytes, LobeKind kind) {
  CurveRead read;
  size_t end = bytes.find_first_of("\r\n");
  const std::vector<double> items = NumberItems(end == std::string_view::npos ? std::string_view() : bytes.substr(end));
  if (items.size() < 2 * static_cast<size_t>(kCurveValues)) {
    read.problem = CurveProblem::Short;
    return read;
  }
  const size_t column = kind == LobeKind::Intake ? 0 : 1;
  for (size_t r = 0; r < static_cast<size_t>(kCurveValues); ++r) read.values[r] = items[2 * r + column] / 25.4;
  return read;
}

CurveRead ReadNumberListCurve(std::string_view bytes) {
  CurveRead read;
  const std::vector<double> items = NumberItems(bytes);
  if (items.size() < static_cast<size_t>(kCurveValues)) {
    read.problem = CurveProblem::Short;
    return read;
  }
  for (size_t r = 0; r < static_cast<size_t>(kCurveValues); ++r) read.values[r] = items[r];
  return read;
}

}  // namespace lobrix
