// The degree-wheel screen (frmWheel) in its generate mode: the screen's
// controls over menu 1, the first reading read back from a lobe, the
// preview of the readings and the generated degree column; and the
// operator list the screen keeps.
#pragma once

#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "forms/input_screen.h"
#include "model/cam_test.h"
#include "model/test_facts.h"

namespace lobrix {

// Definition files: TEXT/help4.txt, and TEXT/help42.txt for finding TDC
// with the second method.
inline constexpr int kWheelScreen = 4;
inline constexpr int kWheelScreenSecondMethod = 42;

enum class WheelMode { Generate, FindTdc };

// The 13 controls of menu 1 in definition order. The comment is free text
// and the operator a typed name, whatever their kind in the table says.
InputScreen WheelScreen(int definition = kWheelScreen);

// The ATDC reading of finding TDC is 270 to 359 on a 0-360 wheel and 0 to 90
// on the others, whatever the definition file says.
void SetAtdcLimits(InputScreen& screen, WheelType type);

// The step list of the screen when its list file gives none.
std::vector<std::string> DefaultStepEntries();
// Degrees of a step-list entry; 0 when nothing (or no number) is chosen.
double StepOfChoice(const std::vector<std::string>& stepEntries, int choice);
// Duration of an estimated-duration index.
inline double DurationOfIndex(int index) { return 150.0 + 10.0 * index; }
inline constexpr int kDefaultDurationIndex = 10;  // 250 degrees

// The side of the first reading (spec (1, 1)).
enum class WheelSide { None = -1, BeforeTdc = 0, AfterTdc = 1, BeforeBdc = 2, AfterBdc = 3 };
// The side a reading text names on a quadrant wheel ("40 BTDC"); a reading
// at TDC or BDC names none.
WheelSide SideOfQuadrantText(const std::string& reading);
// The side list: four entries on a quadrant wheel, two on the 0-180-0
// wheel, none on the 0-360 wheel. `current` is kept when it fits.
std::vector<std::string> SideEntries(WheelType type, const std::vector<std::string>& current);

// Opening in generate mode: the step and the wheel type come from the
// Test/Cam setup and the first reading, its side, the step and the
// duration are read back from the current lobe's degree column.
void OpenGenerateMode(CamTest& test, const std::vector<std::string>& stepEntries);

// The readings the screen's entries describe, in stored (crank) degrees on
// the wheel as read.
struct WheelPreview {
  bool blank = true;
  double start = 0;     // x, rounded to the step
  double step = 0;      // s
  double end = 0;       // e, rounded to the step
  double duration = 0;  // d
  std::string text;     // "40 btdc, 38 btdc, 36 btdc ... 30 abdc"
};
WheelPreview ComputePreview(const CamTest& test, const std::vector<std::string>& stepEntries);

// The degree values a column gets. A cam wheel doubles start and step and
// ends 2d on; the first lobe moves a start above 339 down a turn, end and
// all, so the column keeps the span of the preview. Never more than a lobe
// holds.
struct ColumnPlan {
  std::vector<double> degrees;
  bool capped = false;  // cut at the 421 points a lobe holds
};
ColumnPlan PlanColumn(const WheelPreview& preview, bool wheelOnCam, bool firstLobe);

enum class GenerateOutcome {
  Generated,
  NotEnough,  // the preview is blank: the message was shown
  Declined,   // No to the re-generate or erase question
};
struct GenerateResult {
  GenerateOutcome outcome = GenerateOutcome::Declined;
  int points = 0;
  int erased = 0;  // points dropped past the new count
  bool rampNote = false;
  bool capped = false;
};
// OK in generate mode: asks before re-indexing and before erasing, writes
// the degree column of the current lobe (lifts stay beside their new
// degrees) and marks the test changed. Every refusal leaves the lobe as it
// was.
GenerateResult GenerateColumn(CamTest& test, const std::vector<std::string>& stepEntries, Dialogs& dialogs);

// The operator list "operator.qvx": its non-blank lines for the drop-down,
// and the name put first (the same name in other case is dropped) through a
// temporary file. Empty on success, else what failed (the old file stays).
std::vector<std::string> OperatorEntries(const ProgramFolder& folder);
[[nodiscard]] std::string StoreOperator(const ProgramFolder& folder, const std::string& name);

// The labels of the wheel picture, clockwise from the top every 45 degrees.
std::vector<std::string> WheelPictureLabels(WheelType type);

}  // namespace lobrix
