// The rules of the Test/Cam setup screen (frmTestOptions): which changes of
// the type of cam data are allowed, the cam advance worked out from the
// centerlines, the captions that follow the type of cam data, the limits
// the screen sets, and the checks made before it closes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "forms/input_screen.h"
#include "model/cam_test.h"
#include "model/test_facts.h"
#include "setup/preferences.h"

namespace lobrix {

// The controls of the screen in definition-file order: menu 3 items 0 to
// 28 and 35 to 38, then the cylinders to test, which has no definition.
InputScreen TestSetupScreen();
inline constexpr int kTestSetupScreen = 3;

// ---- Type of cam data -------------------------------------------------------

enum class TypeChangeEffect {
  Refused,         // the previous choice comes back
  Accepted,        // nothing more to do
  ReadingsErased,  // the hand readings were erased for lobes made from specs
  ReadingsToHand,  // the cam-file or electronic readings were rewritten as hand readings
};

// The user chose entry `to` (list text `toText`) while `from` was chosen.
// Asks or refuses as the pair requires; on Yes carries out the change's
// effect on the readings and stores the new type.
TypeChangeEffect ChangeDataType(CamTest& test, int from, int to, const std::string& toText, Dialogs& dialogs);

// Cam-file and electronic readings are in cam degrees, hand readings in
// degree-wheel degrees (two per cam degree).
void ConvertReadingsToHandDegrees(CamTest& test);

// ---- Cam advance -----------------------------------------------------------

struct AdvanceInput {
  std::string intakeCenterline;
  std::string exhaustCenterline;
  std::string advance;
  std::string advanceAtFocus;  // the advance text when its field got focus
  bool advanceEnabled = true;
  // The centerlines' own limits.
  float intakeMin = 0, intakeMax = 0, exhaustMin = 0, exhaustMax = 0;
};
struct AdvanceResult {
  std::string intakeCenterline;
  std::string exhaustCenterline;
  std::string advance;
  std::string warning;   // shown, and the advance field gets focus again
  bool changed = false;  // the three texts were worked out again
};
// Worked out whenever an item of the screen changes (lobes from specs).
AdvanceResult UpdateCamAdvance(const AdvanceInput& in);

// ---- Captions and limits ---------------------------------------------------

struct CamSpecCaptions {
  std::string duration;  // item 7
  std::string open;      // item 8
  std::string close;     // item 9
};
CamSpecCaptions CaptionsFor(DataType type, bool metric);

struct Limits {
  double min = 0;
  double max = 0;
};
// The cam timing value's limits for a TDC method (list index and text);
// nothing for methods without a timing value.
std::optional<Limits> CamTimingLimits(int method, const std::string& methodText, bool metric);
// TDC methods whose text starts with "USER" take no timing value.
bool IsUserTdcMethod(const std::string& methodText);
// The valve lash's maximum set by the screen: .04 inch or 3 mm.
double ValveLashMax(bool metric);

// ---- Closing ---------------------------------------------------------------

// Values remembered when the screen opens, for the checks at closing.
struct SetupSnapshot {
  std::string tdcMethod, camTiming, tdcExtra, camDesign;
  std::string camDesignName;
  bool followerInUse = false;
};
SetupSnapshot TakeSnapshot(const CamTest& test, const std::string& designName, bool followerInUse);

// The smoothing questions are asked once per program run.
struct SetupRunFlags {
  bool smoothingAdviceGiven = false;
  bool noSmoothingAdviceGiven = false;
};

struct CloseRequest {
  const SetupSnapshot& atOpen;
  std::string tdcMethodText;     // list text of the chosen TDC method
  std::string tdcMethodCaption;  // caption of item 35
  std::string camTimingCaption;  // caption of item 36
  std::string designName;        // the chosen cam design's name
  bool followerInUse = false;    // the chosen design uses the virtual follower
};

enum class CloseOutcome {
  Close,
  StayOpen,
  OpenFollowerDetails,  // stay open and show the virtual follower details
};

// The checks in order; the answers may change the test's specs (smoothing,
// the reloaded TDC values). `restoreDesign` is set when the cam design must
// go back to the one chosen at opening.
CloseOutcome CheckTestSetupClose(const CloseRequest& req, const Preferences& prefs, SetupRunFlags& flags, CamTest& test,
                                 Dialogs& dialogs, bool& restoreDesign);

// Cylinders to test held between 1 and the layout's cylinders.
void HoldCylindersToTest(CamTest& test);

}  // namespace lobrix
