// Cam timing: events before or after the dead centers, durations,
// centerlines, lobe separation and advance, and tappet-to-valve lift.
#pragma once

#include <optional>
#include <string>

#include "analysis/lobe_analysis.h"
#include "analysis/output_traits.h"

namespace lobrix {

struct LiftFactor {
  double factor = 1;
  double offset = 0;
};

// Where an output shows the lift: at the tappet (cam lift, names with
// "Cam") or at the valve.
LiftAt LiftAtForOutput(const std::string& outputName);

// Cam lift as measured; valve lift from the rocker ratio and, for solid
// lifters, the lash of the kind.
LiftFactor LiftConversion(const CamTest& test, LiftAt at, LobeKind kind);
LiftFactor LiftConversion(const CamTest& test, const std::string& outputName, LobeKind kind);

struct Events {
  double open = 0;      // intake BTDC / exhaust BBDC
  double close = 0;     // intake ABDC / exhaust ATDC
  double duration = 0;  // wheel degrees
};

// Events of checking-height slot k; nullopt when the opening or the closing
// is absent.
std::optional<Events> EventAngles(const LobeResults& results, int k, LobeKind kind);

// Intake centerline ATDC (C - 360) or exhaust centerline BTDC (360 - C).
double Centerline(double resultsCenterline, LobeKind kind);
double LobeSeparation(double intakeCenterlineAtdc, double exhaustCenterlineBtdc);
// "4.0 Advance", "2.5 Retard", ".0 Straight Up".
std::string AdvanceText(double intakeCenterlineAtdc, double lobeSeparation);

// Offset added to twice the first file degree of a cam-file lobe.
double CamFileStartOffset(const CamTest& test, LobeKind kind);

// Writes the measured centerline, maximum lift and advance into the setup
// specs of a hand-measured test. `latestIntake` holds the results of the
// latest intake analysis: after an exhaust analysis the advance comes from
// its centerline, and is left alone when there is none or it failed. A
// failed analysis writes nothing.
void UpdateHandSpecs(CamTest& test, LobeKind kind, const LobeResults& results, const KindResults& latestIntake);

// Writes lift, centerline, duration, events and area into the summary;
// blanks entries 0..10 when the lift or the duration reads 0.
void LobeSummaryTiming(LobeSummary& summary, LobeKind kind, const LobeResults& results);

}  // namespace lobrix
