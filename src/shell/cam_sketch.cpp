/*
 * Turns a test's layout text into a sketch of items along the camshaft, and maps between the
 * sketch's lobe shapes and the test's lobes. DrawCam parses the layout, caps the journals, gaps
 * and lobes it keeps, and places each item as a fraction of the shaft length. It also reads the
 * encoder side and place. FindNextLobe and CurrentLobeShape match a lobe shape to a lobe by its
 * intake flag and its number text, ignoring case, with the sketch label trimmed.
 */
#include "shell/cam_sketch.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "shell/lobe_tabs.h"

namespace lobrix {

// ---- Cam sketch ---------------------------------------------------------

CamSketch DrawCam(const CamTest& test) {
  CamSketch sketch;
  int journals = 0, gaps = 0;
  std::set<int> cylinders;
  for (const LayoutEntry& e : ParseLayout(test.Spec(kLayoutText))) {
    CamItem c;
    switch (e.kind) {
      case LayoutEntry::Kind::Front: c.kind = CamItemKind::Front; break;
      case LayoutEntry::Kind::Journal:
        // An entry past its cap is skipped entirely, so it never reaches items and the items after
        // it close up.
        if (journals >= kMaxSketchJournals) continue;
        ++journals;
        c.kind = CamItemKind::Journal;
        break;
      case LayoutEntry::Kind::Gap:
        if (gaps >= kMaxSketchGaps) continue;
        ++gaps;
        c.kind = CamItemKind::Gap;
        break;
      case LayoutEntry::Kind::Intake:
      case LayoutEntry::Kind::Exhaust:
        if (sketch.lobeShapes >= kMaxSketchLobes) continue;
        c.kind = CamItemKind::Lobe;
        c.intake = e.kind == LayoutEntry::Kind::Intake;
        c.label = e.label;
        // Shape indexes count only the lobes kept, in layout order, so they run from 0 to at most
        // 23.
        c.shapeIndex = sketch.lobeShapes++;
        if (e.hasCylinder) cylinders.insert(e.cylinder);
        break;
    }
    sketch.items.push_back(c);
  }
  // Widths in shaft units, then scaled to fractions of the shaft.
  double total = 0;
  for (auto& c : sketch.items) {
    // Each item gets a width in shaft units (lobe 1.0, front 0.6, journal or gap 0.5) plus 0.15 of
    // spacing; front, lobe and journal give a total of 2.55.
    c.width = c.kind == CamItemKind::Lobe ? 1.0 : c.kind == CamItemKind::Front ? 0.6 : 0.5;
    total += c.width + 0.15;
  }
  // Starting at half a spacing leaves a margin before the first item.
  double x = 0.075;
  for (auto& c : sketch.items) {
    // Dividing by the total, never by less than 1, maps the layout into 0..1; with the 2.55
    // example the lobe starts at (0.075 + 0.75) / 2.55 ≈ 0.32.
    c.x = x / std::max(total, 1.0);
    x += c.width + 0.15;
    c.width /= std::max(total, 1.0);
  }
  sketch.encoderAtRear = ListIndex(test, kEncoderAtRear) == 1;
  const std::string& enc = test.Spec(kEncoderPlace);
  sketch.encoderLabel = "Encoder";
  // Any other encoder place keeps the plain "Encoder" label.
  if (StartsWith(enc, "~~1")) sketch.encoderLabel = "Encoder on Crank";
  if (StartsWith(enc, "~~2")) sketch.encoderLabel = "Encoder on Other";
  for (int c : cylinders) {
    // std::set iterates in ascending order, so the lowest 30 cylinder numbers are the ones kept.
    if (sketch.cylinders.size() >= kMaxSketchCylinders) break;
    sketch.cylinders.push_back(c);
  }
  return sketch;
}

bool FindNextLobe(CamTest& test, MainScreenState& screen, const CamSketch& sketch, int shapeIndex) {
  const CamItem* shape = nullptr;
  for (const auto& c : sketch.items)
    if (c.kind == CamItemKind::Lobe && c.shapeIndex == shapeIndex) shape = &c;
  // When no lobe item has this index, the current lobe stays as it was.
  if (!shape) return false;
  // The first tab with the same intake flag and the same lobe number, ignoring case, becomes
  // current and is scrolled into view.
  for (const auto& tab : LobeTabs(test, screen)) {
    if (tab.intake == shape->intake && EqualsIgnoreCase(LobeNumberText(tab.caption), Trim(shape->label))) {
      test.SetCurrentLobe(tab.lobe);
      KeepCurrentTabVisible(screen, test);
      return true;
    }
  }
  // No tab matched: with more lobes than tabs, a shape in the first half jumps to the first lobe
  // and any other shape to the last; with 24 shapes, index 11 goes to lobe 0 and index 12 to lobe
  // lobeCount - 1.
  if (test.lobeCount > kMaxTabs) {
    test.SetCurrentLobe(shapeIndex < sketch.lobeShapes / 2 ? 0 : test.lobeCount - 1);
    KeepCurrentTabVisible(screen, test);
    return true;
  }
  return false;
}

int CurrentLobeShape(const CamTest& test, const CamSketch& sketch) {
  const std::string& name = test.Current().name;
  // The current lobe's name gives the intake flag and the number text; the first lobe item whose
  // trimmed label matches them wins.
  bool intake = IsIntakeName(name);
  std::string number = LobeNumberText(name);
  for (const auto& c : sketch.items)
    if (c.kind == CamItemKind::Lobe && c.intake == intake && EqualsIgnoreCase(Trim(c.label), number))
      return c.shapeIndex;
  return -1;
}

}  // namespace lobrix
