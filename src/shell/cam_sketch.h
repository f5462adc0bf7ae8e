// The cam sketch of an electronics test (`DrawCam`): the layout text drawn
// along the shaft, and the lobe moves it allows (`FindNextLobe`).
#pragma once

#include <string>
#include <vector>

#include "shell/app_context.h"

namespace lobrix {

inline constexpr int kMaxSketchLobes = 24;
inline constexpr int kMaxSketchJournals = 9;
inline constexpr int kMaxSketchGaps = 9;
inline constexpr size_t kMaxSketchCylinders = 30;

enum class CamItemKind { Front, Journal, Gap, Lobe };
struct CamItem {
  CamItemKind kind = CamItemKind::Gap;
  std::string label;  // lobes: the item without its first letter
  bool intake = false;
  int shapeIndex = -1;      // lobes: index among the lobe shapes
  double x = 0, width = 0;  // position along the shaft, 0 = front end, 1 = rear end
};
struct CamSketch {
  std::vector<CamItem> items;
  int lobeShapes = 0;
  bool encoderAtRear = false;
  std::string encoderLabel;
  std::vector<int> cylinders;  // distinct cylinder numbers, ascending, at most 30
};
// The sketch from the layout text, spec (8, 8). The items' x and width are
// fractions of the shaft length.
CamSketch DrawCam(const CamTest& test);
// Makes the lobe of sketch shape `shapeIndex` current; false when none fits.
bool FindNextLobe(CamTest& test, MainScreenState& screen, const CamSketch& sketch, int shapeIndex);
// The shape of the current lobe in the sketch, -1 when none.
int CurrentLobeShape(const CamTest& test, const CamSketch& sketch);

}  // namespace lobrix
