// The one current cam test: its specs, its lobes with their readings and
// summaries, and its text blocks. Everything is held as text, exactly as
// typed, formatted or read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/spec_ids.h"
#include "model/spec_table.h"

namespace lobrix {

inline constexpr int kMaxLobes = 50;
inline constexpr int kMaxPoints = 421;
inline constexpr int kSummaryCount = 18;

struct LobePoint {
  std::string degree;  // degree-wheel reading, in degrees
  std::string lift;    // tappet lift in the test's lift unit

  bool operator==(const LobePoint&) const = default;
};

// The 18 result texts of a lobe.
struct LobeSummary {
  enum Index {
    LobeLift = 0,
    CenterLine = 1,
    Duration = 2,
    Open = 3,
    Close = 4,
    LobeArea = 5,
    OpenAccel = 6,
    NoseAccel = 7,
    CloseAccel = 8,
    Runout = 9,
    DriftError = 10,
    MinFlatDia = 11,
    MinRadCrv = 12,
    Comments = 15,
    FirstPoint = 16,
    LastPoint = 17,
  };
  std::array<std::string, kSummaryCount> texts{};

  static const char* Label(int index);

  std::string& operator[](int i) { return texts[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return texts[static_cast<size_t>(i)]; }
  void Clear() { texts.fill(std::string()); }
  bool operator==(const LobeSummary&) const = default;
};

// One lobe. It holds as many points as it has: `points` has a slot for
// each of points 1 to `pointCount` (slot 0 stays blank, so a point's number
// is its index). Change the count through SetPointCount.
struct LobeData {
  std::string name;
  int pointCount = 0;
  std::vector<LobePoint> points = std::vector<LobePoint>(1);
  // The readings as measured with the real follower, numbered like
  // `points`; empty unless the test carries a measured copy.
  std::vector<LobePoint> measured;
  LobeSummary summary;

  // Keeps the count within 0 to 421 and returns the count set. Points past
  // a lowered count are dropped: a slot gained later starts blank.
  int SetPointCount(int count);

  // Point i (1-based). Outside 1..pointCount the const form gives an empty
  // point and the other a scratch point, blank on every call, that no read
  // ever sees again.
  const LobePoint& Point(int i) const;
  LobePoint& Point(int i);

  // The same for the measured copy; a lobe without one reads empty points
  // and writes to the scratch point (MakeMeasuredCopy starts a copy).
  const LobePoint& MeasuredPoint(int i) const;
  LobePoint& MeasuredPoint(int i);
  bool HoldsMeasuredCopy() const { return !measured.empty(); }

  bool operator==(const LobeData&) const = default;
};

class CamTest {
 public:
  SpecTable specs;
  std::string testTime;
  std::string testDate;
  int lobeCount = 1;
  // As many lobes as the test has used (at least `lobeCount`); a lobe past
  // the end reads as a blank one.
  std::vector<LobeData> lobes = std::vector<LobeData>(1);
  int currentLobe = 0;
  std::string comments;
  std::string spareText2;
  std::string spareText3;
  std::string testPath;
  std::string testName;
  std::string testFolder;
  std::string headPath;
  std::string enginePath;
  bool changed = false;

  // Keeps the count within 1 to 50 and `currentLobe` inside the lobes in
  // use; returns the count set. Lobes past a lowered count keep their data.
  int SetLobeCount(int count);
  void SetCurrentLobe(int lobe);

  // Lobe i (0-based). A lobe slot 0 to 49 not held yet reads blank and is
  // added when written; outside 0..49 the const form gives a blank lobe and
  // the other a scratch lobe, blank on every call.
  LobeData& Lobe(int i);
  const LobeData& Lobe(int i) const;
  LobeData& Current() { return Lobe(currentLobe); }
  const LobeData& Current() const { return Lobe(currentLobe); }

  const std::string& Spec(int menu, int item) const { return specs.Value(menu, item); }
  double SpecNumber(int menu, int item) const { return specs.Number(menu, item); }
  void SetSpec(int menu, int item, std::string text) { specs.SetValue(menu, item, std::move(text)); }
  const std::string& Spec(SpecId id) const { return specs.Value(id.menu, id.item); }
  double SpecNumber(SpecId id) const { return specs.Number(id.menu, id.item); }
  void SetSpec(SpecId id, std::string text) { specs.SetValue(id.menu, id.item, std::move(text)); }
  bool IsBlankSpec(SpecId id) const { return specs.IsBlank(id.menu, id.item); }

  void MarkChanged() { changed = true; }
  void ClearChanged() { changed = false; }

  // Empties readings, summaries and texts but keeps the specs.
  void ClearLobes();

  // Keeps every lobe's points 1 to `pointCount` as its measured copy and
  // marks the test as carrying one.
  void MakeMeasuredCopy();

  bool operator==(const CamTest&) const = default;
};

}  // namespace lobrix
