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

namespace {

// What a write outside the held points lands in: blank on every call, so it
// never turns into a reading.
LobePoint& ScratchPoint() {
  thread_local LobePoint scratch;
  scratch = LobePoint{};
  return scratch;
}

const LobePoint kNoPoint;

bool InRange(int i, int count) { return i >= 1 && i <= std::min(count, kMaxPoints); }

// Slot i of a point list that must hold points 1..count: grown with blanks
// when the count was set past the list.
LobePoint& HeldSlot(std::vector<LobePoint>& slots, int i, int count) {
  if (slots.size() <= static_cast<size_t>(i)) slots.resize(static_cast<size_t>(std::min(count, kMaxPoints)) + 1);
  return slots[static_cast<size_t>(i)];
}

const LobePoint& ReadSlot(const std::vector<LobePoint>& slots, int i, int count) {
  return InRange(i, count) && static_cast<size_t>(i) < slots.size() ? slots[static_cast<size_t>(i)] : kNoPoint;
}

// Keeps slots 0..count, dropping any kept past the old count first so that
// a gained slot is blank.
void ResizeSlots(std::vector<LobePoint>& slots, int oldCount, int count) {
  const size_t kept = std::min(slots.size(), static_cast<size_t>(std::clamp(oldCount, 0, kMaxPoints)) + 1);
  slots.resize(kept);
  slots.resize(static_cast<size_t>(count) + 1);
}

}  // namespace

int LobeData::SetPointCount(int count) {
  const int old = pointCount;
  pointCount = std::clamp(count, 0, kMaxPoints);
  ResizeSlots(points, old, pointCount);
  if (!measured.empty()) ResizeSlots(measured, old, pointCount);
  return pointCount;
}

const LobePoint& LobeData::Point(int i) const { return ReadSlot(points, i, pointCount); }

LobePoint& LobeData::Point(int i) { return InRange(i, pointCount) ? HeldSlot(points, i, pointCount) : ScratchPoint(); }

const LobePoint& LobeData::MeasuredPoint(int i) const { return ReadSlot(measured, i, pointCount); }

// Only a copy that exists is written to: a write never starts one.
LobePoint& LobeData::MeasuredPoint(int i) {
  return InRange(i, pointCount) && !measured.empty() ? HeldSlot(measured, i, pointCount) : ScratchPoint();
}

int CamTest::SetLobeCount(int count) {
  lobeCount = std::clamp(count, 1, kMaxLobes);
  if (lobes.size() < static_cast<size_t>(lobeCount)) lobes.resize(static_cast<size_t>(lobeCount));
  SetCurrentLobe(currentLobe);
  return lobeCount;
}

void CamTest::SetCurrentLobe(int lobe) { currentLobe = std::clamp(lobe, 0, lobeCount - 1); }

LobeData& CamTest::Lobe(int i) {
  if (i < 0 || i >= kMaxLobes) {
    thread_local LobeData scratch;
    scratch = LobeData{};
    return scratch;
  }
  if (lobes.size() <= static_cast<size_t>(i)) lobes.resize(static_cast<size_t>(i) + 1);
  return lobes[static_cast<size_t>(i)];
}

const LobeData& CamTest::Lobe(int i) const {
  static const LobeData kNoLobe;
  return i >= 0 && static_cast<size_t>(i) < lobes.size() ? lobes[static_cast<size_t>(i)] : kNoLobe;
}

void CamTest::ClearLobes() {
  lobes.assign(static_cast<size_t>(std::clamp(lobeCount, 1, kMaxLobes)), LobeData{});
  comments.clear();
  spareText2.clear();
  spareText3.clear();
}

void CamTest::MakeMeasuredCopy() {
  for (auto& lobe : lobes) lobe.measured = lobe.points;
  SetSpec(kMeasuredCopy, kMeasuredCopyMarker);
}

}  // namespace lobrix
