/*
 * Turns a lobe's analysis results into cam timing figures. These are the event angles at a
 * checking height, centerlines, lobe separation, advance text, the factor and offset for lift at
 * the valve, and the start offset of a cam file. UpdateHandSpecs writes centerline, lift and
 * advance back into a hand test's specs. LobeSummaryTiming fills the text slots of a lobe summary.
 * Result degrees are raw: an intake centerline of 466 becomes 106 after TDC, and an exhaust
 * centerline of 246 becomes 114 before TDC.
 */
#include "analysis/cam_timing.h"

#include <cmath>

#include "analysis/output_traits.h"
#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {

LiftAt LiftAtForOutput(const std::string& outputName) {
  return TraitsOf(outputName).liftAt;
}

LiftFactor LiftConversion(const CamTest& test, const std::string& outputName, LobeKind kind) {
  return LiftConversion(test, LiftAtForOutput(outputName), kind);
}

LiftFactor LiftConversion(const CamTest& test, LiftAt at, LobeKind kind) {
  LiftFactor f;
  // Lift measured at the cam leaves the LiftFactor as default-constructed.
  if (at == LiftAt::Cam) return f;
  f.factor = test.SpecNumber(ForKind(kRockerRatio, kind));
  // Only solid lifters add the lash as an offset; the factor is the rocker ratio.
  f.offset = IsSolidLifter(test) ? test.SpecNumber(ForKind(kValveLash, kind)) : 0;
  return f;
}

std::optional<Events> EventAngles(const LobeResults& results, int k, LobeKind kind) {
  if (k < 0 || k >= kHeightSlots) return std::nullopt;
  double a = results.openIndex[static_cast<size_t>(k)];
  double b = results.closeIndex[static_cast<size_t>(k)];
  // An index below -900 means the lobe never crossed that height.
  if (a < -900 || b < -900) return std::nullopt;
  Events e;
  if (kind == LobeKind::Intake) {
    // The intake opens before TDC and closes after BDC; the exhaust opens before BDC and closes
    // after TDC. An intake opening at 340 and closing at 590 gives 20 and 50.
    e.open = 360 - results.DegreeAt(a);
    e.close = results.DegreeAt(b) - 540;
  } else {
    e.open = 180 - results.DegreeAt(a);
    e.close = results.DegreeAt(b) - 360;
  }
  // Duration is twice the span of the indexes: from 100 to 160 it is 120.
  e.duration = 2 * (b - a);
  return e;
}

double Centerline(double resultsCenterline, LobeKind kind) {
  return kind == LobeKind::Intake ? resultsCenterline - 360 : 360 - resultsCenterline;
}

double LobeSeparation(double intakeCenterlineAtdc, double exhaustCenterlineBtdc) {
  return (intakeCenterlineAtdc + exhaustCenterlineBtdc) / 2;
}

std::string AdvanceText(double intakeCenterlineAtdc, double lobeSeparation) {
  // With an intake centerline of 106 and a separation of 110, advance is 4, giving "4.0 Advance".
  double advance = lobeSeparation - intakeCenterlineAtdc;
  std::string text = FormatPattern(std::fabs(advance), "##.0");
  if (advance > 0) return text + " Advance";
  if (advance < 0) return text + " Retard";
  return text + " Straight Up";
}

double CamFileStartOffset(const CamTest& test, LobeKind kind) {
  if (IsElectronicsTest(test)) return 0;
  bool intake = kind == LobeKind::Intake;
  double c = test.SpecNumber(ForKind(kCenterline, kind));
  // A zero centerline spec gives no offset.
  if (c == 0) return 0;
  double f = test.SpecNumber(intake ? kCamFileFirstDegree : kCamFileFirstDegreeExhaust);
  // With an intake centerline of 108 and a first degree of 200, the offset is 360 + 108 - 400 =
  // 68.
  return intake ? 360 + c - 2 * f : 360 - c - 2 * f;
}

void UpdateHandSpecs(CamTest& test, LobeKind kind, const LobeResults& results, const KindResults& latestIntake) {
  if (!IsHandTest(test)) return;
  // A failed analysis leaves the specs the user has.
  if (results.failed) return;
  double c = results.centerline;
  if (kind == LobeKind::Intake) {
    test.SetSpec(kCenterline, FormatPattern(c - 360, "####.0"));
    test.SetSpec(kMaxLift, FormatPattern(results.maxLift, "##.000"));
  } else {
    test.SetSpec(kCenterline.Exhaust(), FormatPattern(360 - c, "####.0"));
    test.SetSpec(kMaxLift.Exhaust(), FormatPattern(results.maxLift, "##.000"));
    if (latestIntake.valid && !latestIntake.failed) {
      const double intake = latestIntake.centerline;
      // Separation comes from the raw centerlines. With an intake of 466 and an exhaust of 246, it
      // is (466 - 246) / 2 = 110, and the intake's 106 after TDC makes "4.0 Advance".
      test.SetSpec(kAdvance, AdvanceText(intake - 360, (intake - c) / 2));
    }
  }
}

void LobeSummaryTiming(LobeSummary& summary, LobeKind kind, const LobeResults& results) {
  bool intake = kind == LobeKind::Intake;
  summary[LobeSummary::LobeLift] = FormatPattern(results.maxLift, "####.0000");
  summary[LobeSummary::CenterLine] = FormatPattern(Centerline(results.centerline, kind), "###0.00");
  auto ev = EventAngles(results, kStandardSlot, kind);
  if (ev) {
    summary[LobeSummary::Duration] = FormatPattern(ev->duration, "###0.00");
    summary[LobeSummary::Open] = FormatPattern(ev->open, intake ? "####.00" : "###0.00");
    summary[LobeSummary::Close] = FormatPattern(ev->close, intake ? "####.00" : "###0.00");
  } else {
    // A lobe that never reaches the standard height has no events.
    summary[LobeSummary::Duration].clear();
    summary[LobeSummary::Open].clear();
    summary[LobeSummary::Close].clear();
  }
  summary[LobeSummary::LobeArea] = FormatPattern(results.area, "###0.000");
  // A lift or duration that reads as zero, including the empty duration of a lobe without events,
  // clears slots 0 to 10 of the summary.
  if (ParseLeadingNumber(summary[LobeSummary::LobeLift]) == 0 ||
      ParseLeadingNumber(summary[LobeSummary::Duration]) == 0) {
    for (int i = 0; i <= 10; ++i) summary[i].clear();
  }
}

}  // namespace lobrix
