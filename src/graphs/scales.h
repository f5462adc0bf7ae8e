// Axis scales of a graph: round steps for the automatic scales, the
// crank-degree steps of the X axis, the tick labels, the fine grid, and the
// pan and zoom steps with the limits that refuse them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lobrix {

struct AxisScale {
  double min = 0;
  double max = 1;
  int ticks = 1;  // intervals between min and max
  double Step() const { return ticks > 0 ? (max - min) / ticks : max - min; }
  bool operator==(const AxisScale&) const = default;
};

// A range of no width (an all-zero curve) gives a nice scale nothing to
// divide: it is widened first, by 1 about zero, else by a tenth of the value
// on each side.
void WidenZeroRange(double& hi, double& lo);

// Round steps of 5, 10, 2.5, 2, 4, 8, 3 or 6 times a power of ten, 4 to 12
// intervals, zero made a tick when the range straddles it.
AxisScale NiceScale(double hi, double lo);

// The X axis in crank degrees: steps of 90, 60, 30, 10 or 5 degrees; the
// maximum is one step above the last multiple of the step not above `hi`.
AxisScale CrankDegreeScale(double hi, double lo);

enum class DeadCenterLabels { Off, On };
// Labels of ticks 0..ticks: "TDC" at 360 and 720, "BDC" at 180 and 540 when
// asked, else the number in the X label format "####0".
std::vector<std::string> XTickLabels(const AxisScale& x, DeadCenterLabels labels);
// Y tick labels in the Y label format.
std::vector<std::string> YTickLabels(const AxisScale& y, const std::string& format);

// Minor divisions of one tick step of the fine grid (2 to 5).
int FineGridDivisions(double step, int ticks);

// The saved scales of a zoomed view.
struct SavedScales {
  double xMax = 0, xMin = 0, yMax = 0, yMin = 0;
  bool operator==(const SavedScales&) const = default;
};

enum class ScaleAxis { X, Y };
enum class ScaleStepKind { Pan, Zoom };

// One press of a pan or zoom button: `count` steps (+1 / -1, x4 with Shift);
// for zoom, +1 shrinks (zoom out) and -1 enlarges.
struct ScaleStep {
  ScaleStepKind kind = ScaleStepKind::Pan;
  ScaleAxis axis = ScaleAxis::X;
  int count = 0;
};

// The scales a pan or zoom step makes from the axes now shown.
SavedScales StepScales(const AxisScale& x, const AxisScale& y, const ScaleStep& step);

// The data extremes of the plotted points.
struct DataExtremes {
  double xMax = -10000, xMin = 10000, yMax = -10000, yMin = 10000;
  void Add(double x, double y);
  bool Any() const { return xMax >= xMin && yMax >= yMin; }
};

// Why a redraw keeps the axes it has.
enum class ScaleRefusal {
  None,
  TooSmall,      // the chosen range is 4.5 % of the data's range or less
  PanBelowZero,  // a vertical pan that puts the larger part below zero (beep)
};

struct AppliedScales {
  AxisScale x;
  AxisScale y;
  ScaleRefusal refusal = ScaleRefusal::None;
  SavedScales saved;  // the wanted scales, after an undone pan
};

// The axes for a redraw. `wanted` holds the scales chosen (the data
// extremes in full view, else the saved or stepped scales); `step` is the
// pan step of this redraw, if any, whose tick step is kept; `current` the
// axes shown until now (kept on a refusal).
AppliedScales ApplyScales(const SavedScales& wanted, const DataExtremes& data, const AxisScale& currentX,
                          const AxisScale& currentY, const std::optional<ScaleStep>& step);

// The four value boxes of the Graph Scales dialog.
struct ScaleBox {
  const char* caption;
  double lower;
  double upper;
};
enum class ScaleBoxId { XMax = 0, XMin = 1, YMax = 2, YMin = 3 };
const ScaleBox& ScaleBoxOf(ScaleBoxId id);

// Leaving a box: the warning for a value outside its limits, else empty.
std::string ScaleBoxWarning(ScaleBoxId id, const std::string& text);
// OK: the message refusing the pairs (X at least 60 degrees wide, Y at
// least .1), else empty.
std::string ScalePairsMessage(const std::string& xMax, const std::string& xMin, const std::string& yMax,
                              const std::string& yMin);
// The dialog opens with an X maximum at least 60 above the minimum.
void WidenScaleDialogX(SavedScales& s);

}  // namespace lobrix
