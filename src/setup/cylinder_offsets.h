// Where each cylinder's lobes sit on the cam relative to cylinder 1, from
// the firing order, the cylinders that fire off the even spacing and the
// lifter-bore-angle groups of the cam layout. Electronic recording places
// every lobe by these offsets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "model/cam_test.h"
#include "model/lobe_naming.h"

namespace lobrix {

inline constexpr const char* kDefaultFiringOrder = "1-8-4-3-6-5-7-2";

// The whole numbers of a list such as a firing order or a cylinder list,
// split at "-", "," and blanks ("1-8-4", "1, 11"); pieces that are not
// numbers are left out.
std::vector<int> SplitCylinderList(std::string_view text);

// Which cylinders a graph or report covers.
enum class CylinderChoice { First = 0, All = 1, Listed = 2 };

// The layout as graphs and reports read it: a hand test holds one intake
// and one exhaust lobe, whatever its layout says.
LobeArrangement ArrangementForOutput(const CamTest& test);

// The cylinders chosen: cylinder 1, every cylinder of the layout, or the
// listed numbers above 0 in their order; cylinder 1 when that leaves none.
std::vector<int> ChosenCylinders(const CamTest& test, CylinderChoice choice, std::string_view list);

struct CylinderOffset {
  int cylinder = 0;
  double intake = 0;  // cam degrees from cylinder 1
  double exhaust = 0;
};

struct OffsetResult {
  std::vector<CylinderOffset> offsets;  // cylinders 1 to N of the layout
  std::string error;                    // why the firing order was refused; empty when none
  bool Ok() const { return error.empty(); }
};

// The offsets of every cylinder of the layout. A firing order that lacks a
// cylinder of the layout (or names none at all) is refused with the
// message of the layout check instead of placing that cylinder nowhere.
OffsetResult CylinderOffsets(const CamTest& test);

// A blank firing order becomes the small-block V8 order, with a message;
// true when it was blank.
bool EnsureFiringOrder(CamTest& test, Dialogs& dialogs);

}  // namespace lobrix
