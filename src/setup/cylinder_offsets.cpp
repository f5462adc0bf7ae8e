/*
 * Places each cylinder's intake and exhaust lobes in cam degrees relative to cylinder 1, and
 * parses the cylinder lists that the layout specs hold. CylinderOffsets spaces the cylinders
 * evenly by their place in the firing order, moves off-spacing cylinders back by their angle, and
 * lets bore groups replace the intake, exhaust or both angles. Every result is negated.
 * EnsureFiringOrder fills in a blank firing order before offsets are needed.
 */
#include "setup/cylinder_offsets.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/spec_ids.h"
#include "model/test_facts.h"
#include "setup/layout_check.h"

namespace lobrix {

LobeArrangement ArrangementForOutput(const CamTest& test) {
  // A hand test, or a test of at most two lobes, reads as one cylinder with one intake and one
  // exhaust lobe.
  if (IsHandTest(test) || test.lobeCount <= 2) return {1, 1, 1};
  return ArrangementOf(test);
}

std::vector<int> ChosenCylinders(const CamTest& test, CylinderChoice choice, std::string_view list) {
  std::vector<int> cylinders;
  if (choice == CylinderChoice::All) {
    for (int c = 1; c <= ArrangementForOutput(test).cylinders; ++c) cylinders.push_back(c);
  } else if (choice == CylinderChoice::Listed) {
    for (int c : SplitCylinderList(list))
      if (c > 0) cylinders.push_back(c);
  }
  // CylinderChoice::First, and a list with no positive numbers, both give cylinder 1.
  if (cylinders.empty()) cylinders.push_back(1);
  return cylinders;
}

std::vector<int> SplitCylinderList(std::string_view text) {
  std::vector<int> out;
  std::string piece;
  auto flush = [&] {
    // Each number is floored, so "2.7" gives 2; because "-" separates, no piece can be negative.
    if (StartsWithNumber(piece)) out.push_back(NarrowToInt(FloorInt(ParseLeadingNumber(piece))));
    piece.clear();
  };
  for (char c : text) {
    if (c == '-' || c == ',' || c == ' ' || c == '\t')
      flush();
    else
      piece += c;
  }
  flush();
  return out;
}

namespace {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

enum class AppliesTo { Both = 0, Intake = 1, Exhaust = 2 };

}  // namespace

OffsetResult CylinderOffsets(const CamTest& test) {
  OffsetResult result;
  const int cylinders = ArrangementOf(test).cylinders;
  const std::vector<int> order = SplitCylinderList(test.Spec(kFiringOrder));
  for (int k = 1; k <= cylinders; ++k) {
    // Every cylinder from 1 to N of the layout must appear in the firing order; the first one
    // missing is reported.
    if (!Contains(order, k)) {
      result.error = MissingCylinderMessage(k);
      return result;
    }
  }
  // The step comes from the number of firing-order entries, not the cylinder count:
  // "1-8-4-3-6-5-7-2" gives 360 / 8 = 45 degrees.
  const double step = 360.0 / static_cast<double>(order.size());
  const bool offSpacing = ListIndex(test, kOffSpacing) == 1;
  const std::vector<int> offCylinders = SplitCylinderList(test.Spec(kOffSpacingCylinders));
  const double offAngle = test.SpecNumber(kOffSpacingAngle);
  // The group count is clamped to 0..kMaxBoreGroups.
  const int groups = std::clamp(ListIndex(test, kBoreGroups), 0, kMaxBoreGroups);

  for (int k = 1; k <= cylinders; ++k) {
    auto place = std::find(order.begin(), order.end(), k) - order.begin();
    // The first place the cylinder appears counts; cylinder 4 is at place 2 in the default order,
    // giving 90 degrees.
    double angle = step * static_cast<double>(place);
    if (offSpacing && Contains(offCylinders, k)) angle -= offAngle;
    // Both lobes start at the negated angle, so 90 becomes -90.
    CylinderOffset o{k, -angle, -angle};
    // Groups are applied in order, so a later group naming the same cylinder overrides an earlier
    // one.
    for (int g = 1; g <= groups; ++g) {
      if (!Contains(SplitCylinderList(test.Spec(BoreGroupCylinders(g))), k)) continue;
      // The group angle is added to the firing angle, which already includes any off-spacing
      // shift, before negation.
      double shifted = -(angle + test.SpecNumber(BoreGroupAngle(g)));
      // A clamped index picks the lobes: 0 sets both, 1 only the intake, 2 only the exhaust.
      auto applies = static_cast<AppliesTo>(std::clamp(ListIndex(test, BoreGroupAppliesTo(g)), 0, 2));
      if (applies != AppliesTo::Exhaust) o.intake = shifted;
      if (applies != AppliesTo::Intake) o.exhaust = shifted;
    }
    result.offsets.push_back(o);
  }
  return result;
}

bool EnsureFiringOrder(CamTest& test, Dialogs& dialogs) {
  // A firing order that is set is left alone and reported as false.
  if (!Trim(test.Spec(kFiringOrder)).empty() && !test.IsBlankSpec(kFiringOrder)) return false;
  test.SetSpec(kFiringOrder, kDefaultFiringOrder);
  test.MarkChanged();
  dialogs.Message(std::string("No Firing Order entered, Small Block Chevy will be used: ") + kDefaultFiringOrder +
                  "\r\rChange or set the Cam Layout Specs in Test Options.");
  return true;
}

}  // namespace lobrix
