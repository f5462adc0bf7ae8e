#include "model/cam_test.h"

#include <algorithm>

namespace lobrix {

const char* LobeSummary::Label(int index) {
  static const char* const kLabels[kSummaryCount] = {
      "Lobe Lift",  "Center Line", "Duration",    "Open",        "Close",        "Lobe Area",   "Open Accel",
      "Nose Accel", "Close Accel", "Runout",      "Drift Error", "Min Flat Dia", "Min Rad Crv", "",
      "",           "Comments",    "First Point", "Last Point"};
  return index >= 0 && index < kSummaryCount ? kLabels[index] : "";
}

int LobeData::SetPointCount(int count) {
  pointCount = std::clamp(count, 0, kMaxPoints);
  return pointCount;
}

const LobePoint& LobeData::Point(int i) const {
  static const LobePoint kNone;
  return i >= 1 && i <= kMaxPoints ? points[static_cast<size_t>(i)] : kNone;
}

LobePoint& LobeData::Point(int i) { return points[static_cast<size_t>(std::clamp(i, 1, kMaxPoints))]; }

int CamTest::SetLobeCount(int count) {
  lobeCount = std::clamp(count, 1, kMaxLobes);
  SetCurrentLobe(currentLobe);
  return lobeCount;
}

void CamTest::SetCurrentLobe(int lobe) { currentLobe = std::clamp(lobe, 0, lobeCount - 1); }

void CamTest::ClearLobes() {
  for (auto& l : lobes) l = LobeData{};
  comments.clear();
  spareText2.clear();
  spareText3.clear();
}

}  // namespace lobrix
