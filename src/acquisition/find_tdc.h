// The "Find TDC" mode of the degree-wheel screen: six steps for finding top
// dead centre with a degree wheel and a dial indicator (or a piston stop).
// Which step is under way, the two readings and their midpoint, and the
// questions the mode asks.
#pragma once

#include <array>
#include <string>

#include "base/dialogs.h"
#include "model/cam_test.h"
#include "model/test_facts.h"

namespace lobrix {

inline constexpr int kTdcSteps = 6;
inline constexpr int kTdcDone = 7;  // the current step once all six are done

// The spec each step fills, step 1 first.
SpecId TdcStepSpec(int step);

enum class FindTdcMethod { DialIndicator = 1, PistonStop = 2 };
// The second entry of the method list is the piston stop.
FindTdcMethod FindTdcMethodOf(const CamTest& test);

// What the wheel picture shows for a step.
enum class TdcArrows { None, Turn };

struct FindTdcState {
  int currentStep = 1;                    // the first step not done; 7 when all are
  std::array<bool, kTdcSteps> enabled{};  // steps up to the current one
  double btdcPoint = -1;                  // stored degrees, -1 when not known
  double atdcPoint = -1;
  double midpoint = -1;
  std::string midpointText;  // the reading to turn the crank to
  TdcArrows arrows = TdcArrows::None;
  double pointer = -1;  // where the picture points, -1 for nowhere
};
// `keptAsDone`: the settings were just kept on opening, which counts all
// six steps as done until the next change.
FindTdcState ComputeTdcState(const CamTest& test, WheelType type, bool keptAsDone = false);

// Switching between the two methods after one was chosen asks first; false
// keeps the previous method.
bool AllowMethodChange(int from, int to, Dialogs& dialogs);

// Opening Find TDC with a method already stored: Yes keeps the settings, No
// blanks steps 1 to 6, the operator and the comment. True when kept.
bool KeepPreviousTdcSettings(CamTest& test, Dialogs& dialogs);

// The main screen's Find TDC on a test measured with the electronics: the
// message shown instead of the screen.
std::string ElectronicsFindTdcMessage(const CamTest& test);

}  // namespace lobrix
