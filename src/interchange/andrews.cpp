#include "interchange/andrews.h"

#include <algorithm>

namespace lobrix {

CurveRead ReadAndrewsCurve(std::string_view openingBytes, std::string_view closingBytes) {
  CurveRead read;
  std::vector<NumberItem> o = NumberItems(openingBytes);
  if (o.size() > static_cast<size_t>(kAndrewsOpeningNumbers)) o.resize(static_cast<size_t>(kAndrewsOpeningNumbers));
  if (o.empty()) {
    read.problem = CurveProblem::Short;
    return read;
  }
  const std::vector<NumberItem> closing = NumberItems(closingBytes);
  const size_t last = o.size() - 1;
  size_t next = 0;  // the next closing number
  for (size_t r = 1; r <= static_cast<size_t>(kCurveValues); ++r) {
    NumberItem item;
    ValueOrigin origin;
    if (r < last) {
      item = o[last - r];
    } else {
      // The closing ramp follows from its first number on; once it ends the
      // lobe is back on its base circle.
      if (next < closing.size()) item = closing[next];
      origin.file = 1;
      ++next;
    }
    origin.position = item.line;
    read.values[r - 1] = item.value;
    read.origins[r - 1] = origin;
  }
  return read;
}

}  // namespace lobrix
