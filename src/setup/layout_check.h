// The check of a cam layout before it is kept: every character of the
// firing order and of the lobe and journal order must make sense for the
// layout, every cylinder must fire, and every lobe of every cylinder must
// sit somewhere along the cam.
#pragma once

#include <string>

namespace lobrix {

enum class ArrangementChoice { AsSetBelow = 0, IntakeOnly = 1, ExhaustOnly = 2, OneOfEach = 3 };

struct LayoutCheckInput {
  int cylinders = 1;  // N
  int arrangement = 0;
  int intakesPerCylinder = 1;   // 1 to 3
  int exhaustsPerCylinder = 1;  // 1 to 3
  std::string firingOrder;      // upper-cased by the check
  std::string layoutText;       // upper-cased by the check
  std::string firingOrderCaption;
  std::string layoutTextCaption;
};

struct LayoutCheckResult {
  std::string message;      // the first fault found; empty when the layout passes
  std::string firingOrder;  // the texts as stored: in capitals
  std::string layoutText;
  bool Ok() const { return message.empty(); }
};

// "Firing Order is missing Cyl #n.  You must fix ..." for cylinder n.
std::string MissingCylinderMessage(int cylinder);

LayoutCheckResult CheckCamLayout(const LayoutCheckInput& in);

// Shown after any fault of the check.
inline constexpr const char* kLayoutHelpHint =
    "Click on the 'Help' button at the bottom of this screen for more info on proper inputs on this screen.";

// "1st", "2nd", "3rd", "4th", ... after the last digit only ("11st").
std::string PositionSuffix(int position);

}  // namespace lobrix
