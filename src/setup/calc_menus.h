// The behaviours of the calculation menus that need only the test and the
// installation data: lifter bore angles and cam layout (opened from the
// Test/Cam setup), the test time, the operator, copying or swapping lobes,
// and the angle-and-distance helper of the lifter details.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/program_folder.h"
#include "forms/calc_menu.h"
#include "model/cam_test.h"

namespace lobrix {

// ---- Menus 10 and 11: the layout details of the Test/Cam setup ----------------

struct LayoutMenuResult {
  // The cam design of the setup must switch to "Custom".
  bool switchToCustom = false;
  bool stored = false;
};

// `designName` is the setup's chosen cam design ("Custom" or a layout name).
std::unique_ptr<CalcBehaviour> MakeLayoutDetailsMenu(CalcMenuNumber number, CamTest& test, std::string designName,
                                                     LayoutMenuResult& result);

// ---- Menu 15: test time and date -------------------------------------------

inline constexpr int kFirstYear = 1980;
std::unique_ptr<CalcBehaviour> MakeTimeMenu(CamTest& test, Clock& clock);

// ---- Menu 16: operator -----------------------------------------------------

std::unique_ptr<CalcBehaviour> MakeOperatorMenu(CamTest& test, const ProgramFolder& folder);

// ---- Menu 35: copy or swap lobes ---------------------------------------------

inline constexpr const char* kElectronicsEditRefusal =
    "Editting not possible with cam profiles measured with Electronics.";
enum class LobeEdit { Swap, CopyIntakeToExhaust, CopyExhaustToIntake };
// Copies or swaps lobes 0 (intake) and 1 (exhaust), moving the readings
// that land on the other lobe by 2 x shift degrees; the lobe edits own it.
using LobeEditAction = std::function<void(CamTest& test, LobeEdit edit, double shift)>;
std::unique_ptr<CalcBehaviour> MakeEditMenu(CamTest& test, LobeEditAction apply);

// ---- Menus 40 to 42: angle and distance --------------------------------------

// Pair m (0 to 2) of the lifter details window receives the angle and the
// distance as shown.
using AngleDistanceTarget = std::function<void(int pair, const std::string& angle, const std::string& distance)>;
std::unique_ptr<CalcBehaviour> MakeAngleDistanceMenu(CalcMenuNumber number, AngleDistanceTarget target);

}  // namespace lobrix
