// Lobe analysis: from the recorded points of one lobe to a uniform lift
// series with one value per cam degree (two wheel degrees), the maximum
// lift, the centerline, the events at every checking height and the lobe
// area.
#pragma once

#include <array>
#include <span>
#include <string>

#include "analysis/analysis_state.h"
#include "model/cam_test.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"
#include "setup/preferences.h"

namespace lobrix {

class Dialogs;

inline constexpr double kAbsent = -999;
// A full turn of the cam, one value per cam degree, and the working copy of
// the last point after it: a lobe recorded over 360 cam degrees keeps all
// 361 values. Whatever lies past them is cut.
inline constexpr int kSeriesSlots = 361;
inline constexpr int kHeightSlots = 20;
inline constexpr int kStandardSlot = 6;
inline constexpr int kEvaluatedSlots = 16;  // slots 0..15
inline constexpr int kCenterlineSlot = 19;

// Lift values of the 20 checking-height slots.
struct CheckingHeights {
  std::array<double, kHeightSlots> height{};
  double operator[](int k) const { return k >= 0 && k < kHeightSlots ? height[static_cast<size_t>(k)] : 0; }
};

// Which lifts slots 0 and 1 hold: the low checking heights, or the intake
// and exhaust heights of the advertised events (the cam card).
enum class HeightSet { Standard, Advertised };

// `userHeights` (the six lifts of the preferences) replace slots 0..5 when
// given; the advertised set takes slots 0 and 1 from the lifter type, rocker
// ratios and lash of `test`.
CheckingHeights BuildCheckingHeights(const CamTest& test, const std::array<double, 6>* userHeights, LiftUnit unit,
                                     HeightSet set);

enum class HeightScope { AllHeights, StandardOnly };

// Scope that follows the name of the current output.
HeightScope ScopeForOutput(const std::string& outputName);

struct LobeResults {
  std::array<double, kSeriesSlots> lift{};
  double startDeg = 0;
  int pointCount = 0;  // series values built
  int spanDeg = 0;
  double maxLift = 0;
  double centerline = 0;
  double open050 = kAbsent;
  double close050 = kAbsent;
  std::array<double, kHeightSlots> openIndex{};
  std::array<double, kHeightSlots> closeIndex{};
  std::array<double, kHeightSlots> areaAtOpen{};
  std::array<double, kHeightSlots> areaAtClose{};
  double area = 0;
  OutOfLineList outOfLine{};
  bool failed = false;

  // Series value at index i; 0 outside the series.
  double At(int i) const { return i >= 0 && i < kSeriesSlots ? lift[static_cast<size_t>(i)] : 0; }
  // Wheel degree of a (fractional) series index.
  double DegreeAt(double index) const { return startDeg + 2 * index; }
};

// How the centerline is found: a parabola through nine samples of the top
// of the lobe, or the midpoint of the two crossings of 85 % of the lift
// ("Use New Method to Find Centerline").
enum class CenterlineMethod { NinePoint, EightyFivePercent };

// Settings the analysis reads from the preferences, the output menus and the
// name of the current output.
struct AnalysisOptions {
  LiftUnit unit = LiftUnit::Inches;
  bool allowNotSmoothingManual = false;   // "Allow Not Smoothing Manual Data" = Yes
  bool allowNotSmoothingCamFile = false;  // "Allow Not Smoothing Cam Dr File" = Yes
  CenterlineMethod centerlineMethod = CenterlineMethod::EightyFivePercent;
  bool writingCamFile = false;
  int camFileNotSmoothed = 0;  // 1: the cam-file menu asks for the data not smoothed
  std::string currentOutputName;
};

// The parts of the program an analysis uses: the test it reads (and, for
// hand tests, writes specs and summaries into), the preferences, the shared
// analysis results and the message port.
struct AnalysisContext {
  CamTest& test;
  const Preferences& prefs;
  AnalysisState& state;
  Dialogs& dialogs;
};

// The options for the preferences, output choices and current output name.
AnalysisOptions AnalysisOptionsFor(const Preferences& prefs, const AnalysisState& state);

// Preference items the analysis uses, read from the preferences record
// (defaults: the first list entry of every item).
struct AnalysisPreferences {
  bool allowNotSmoothingManual = false;
  bool allowNotSmoothingCamFile = false;
  CenterlineMethod centerlineMethod = CenterlineMethod::EightyFivePercent;
  bool useStandardLifts = true;
  std::array<double, 6> userLifts{};
};
AnalysisPreferences AnalysisPreferencesOf(const Preferences& prefs);

// The 16-point pass over the finished series (hand-measured lobes).
enum class ExtraSmoothing { Off, On };
// Quiet while the main screen makes its first automatic analysis of a test:
// the span and blank-entry messages are not shown, and a short hand lobe is
// analysed anyway.
enum class DataMessages { Shown, Quiet };

struct LobeAnalysisRequest {
  int lobeIndex = 0;
  LobeKind kind = LobeKind::Intake;
  HeightScope scope = HeightScope::AllHeights;
  ExtraSmoothing extraSmoothing = ExtraSmoothing::Off;
  DataMessages messages = DataMessages::Shown;
  // When set, the short-span message is shown only while the flag is clear,
  // and showing it sets the flag.
  bool* shortSpanShown = nullptr;
  CheckingHeights heights;
  AnalysisOptions options;
};

// Analyses lobe `request.lobeIndex` of `test`. The hand route may edit the
// lobe's points: trailing blank points are dropped, a lobe that ends in
// blank lifts on the base circle is cut there, and a blank lift at point 400
// of a 400-point lobe takes the lift of point 399. Nothing past the lobe's
// last point is written. Messages go through `dialogs`.
LobeResults AnalyzeLobe(CamTest& test, Dialogs& dialogs, const LobeAnalysisRequest& request);

struct ParabolaFit {
  double a = 0;  // y = a + b x + c x^2
  double b = 0;
  double c = 0;
  double standardError = 0;
};

// Wheel degrees given to a fit may first be lowered by whole cycles.
enum class DegreeShift { None, WholeCycles };

// Least-squares parabola through (x[i], y[i]). With `WholeCycles`, x values
// whose smallest is above 0 are first lowered by a multiple of 720 (in
// place). Solved about the mean of x, so x values symmetric about 0 are fine;
// fewer than three distinct x values give the best line (or the mean).
ParabolaFit FitParabola(std::span<double> x, std::span<const double> y, DegreeShift shift = DegreeShift::None);

}  // namespace lobrix
