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
  std::string ezText;  // scratch text of the EZ data entry screen; never saved

  bool operator==(const LobePoint& o) const { return degree == o.degree && lift == o.lift; }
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

struct LobeData {
  std::string name;
  int pointCount = 0;
  // Points 1 to 421 (index 0 unused), as the readings are numbered.
  std::vector<LobePoint> points = std::vector<LobePoint>(kMaxPoints + 1);
  // Copy of the readings with the real follower; meaningful when the test
  // carries a measured copy (spec (7, 3) is "-555").
  std::vector<LobePoint> measured = std::vector<LobePoint>(kMaxPoints + 1);
  LobeSummary summary;

  // Keeps the count within 0 to 421; returns the count set.
  int SetPointCount(int count);
  // Point i (1-based); an index outside 1..421 gives an empty point.
  const LobePoint& Point(int i) const;
  LobePoint& Point(int i);
};

class CamTest {
 public:
  SpecTable specs;
  std::string testTime;
  std::string testDate;
  int lobeCount = 1;
  std::array<LobeData, kMaxLobes> lobes{};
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
  // use; returns the count set.
  int SetLobeCount(int count);
  void SetCurrentLobe(int lobe);

  LobeData& Lobe(int i) { return lobes[static_cast<size_t>(ClampLobe(i))]; }
  const LobeData& Lobe(int i) const { return lobes[static_cast<size_t>(ClampLobe(i))]; }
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

 private:
  static int ClampLobe(int i) { return i < 0 ? 0 : (i >= kMaxLobes ? kMaxLobes - 1 : i); }
};

}  // namespace lobrix
