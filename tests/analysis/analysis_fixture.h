// Builds cam tests in code for the analysis tests: closed-form lobes whose
// right answers are known independently.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "shell/app_context.h"

namespace lobrix::testing {

inline constexpr double kPi = 3.14159265358979323846;

struct AnalysisFixture {
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx{ProgramFolder("/nonexistent"), dialogs, clock};

  AnalysisFixture() {
    ctx.test.SetLobeCount(2);
    ctx.test.lobes[0].name = "Intake #1";
    ctx.test.lobes[1].name = "Exhaust #1";
  }

  // Fills lobe `lobe` with points at degrees first, first + step, ... with
  // lift f(degree) written with six decimals.
  void Fill(int lobe, double first, double step, int count, const std::function<double(double)>& f) {
    LobeData& l = ctx.test.Lobe(lobe);
    l.SetPointCount(count);
    for (int i = 1; i <= count; ++i) {
      double d = first + step * (i - 1);
      l.Point(i).degree = Num(d);
      l.Point(i).lift = Num(f(d));
    }
  }

  static std::string Num(double v) {
    // Plain fixed text without locale: six decimals.
    long long scaled = std::llround(v * 1e6);
    std::string sign = scaled < 0 ? "-" : "";
    if (scaled < 0) scaled = -scaled;
    std::string frac = std::to_string(scaled % 1000000);
    frac.insert(0, 6 - frac.size(), '0');
    return sign + std::to_string(scaled / 1000000) + "." + frac;
  }
};

// A 1 - cos lobe: lift L/2 (1 - cos(2 pi (d - d0) / D)) for d0 <= d <= d0 + D
// (wheel degrees), 0 outside.
inline std::function<double(double)> CosLobe(double lift, double d0, double duration) {
  return [=](double d) {
    if (d < d0 || d > d0 + duration) return 0.0;
    return lift / 2 * (1 - std::cos(2 * kPi * (d - d0) / duration));
  };
}

// Wheel-degree width of a 1 - cos lobe at height h.
inline double CosDuration(double lift, double duration, double h) {
  double phase = std::acos(1 - 2 * h / lift);  // radians from the start
  return duration * (1 - phase / kPi);
}

}  // namespace lobrix::testing
