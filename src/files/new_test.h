// Starting a new test: the rules of the "Starting a New Test" window. A new
// test is made from the current one as a pattern; everything here works on
// a copy, so the current test changes only once the new one is complete.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/program_folder.h"
#include "model/cam_test.h"
#include "setup/cam_layouts.h"
#include "setup/preferences.h"

namespace lobrix {

// The master encoder specs ("\stdbench.qvx"): the ten values of menu 5 a new
// test takes over.
inline constexpr int kMasterEncoderValues = 10;
using MasterEncoderSpecs = std::array<std::string, kMasterEncoderValues>;
// nullopt when no encoder specs have been saved yet; missing lines are blank.
std::optional<MasterEncoderSpecs> ReadMasterEncoderSpecs(const ProgramFolder& folder);

inline constexpr const char* kNoEncoderSpecsMessage =
    "You can NOT start a New Test until you enter your Encoder Specs.";
inline constexpr const char* kDefaultLayoutText = "J-I1-E1-J";

// The choices of the "Specs for Electronics" frame; list indexes are -1
// while nothing is chosen.
struct ElectronicsChoice {
  int camDesign = -1;
  std::string camDesignName;  // the entry chosen ("Custom" is the first)
  int tdcMethod = -1;
  std::string tdcMethodText;
  std::string camTiming;
  std::string tdcExtra;
  int cylinders = -1;  // 0 "All", else that many
};

// The cam timing value a TDC method offers: 110 for a method about the
// centerline, 0 for one about the opening, .1 inch or 2.5 mm at TDC; empty
// for the others.
std::string DefaultCamTiming(const std::string& tdcMethodText, bool metric);

enum class ElectronicsField { None, CamTiming };
struct ChoiceCheck {
  std::string message;  // empty when the choices may start a test
  ElectronicsField focus = ElectronicsField::None;
};
// The frame's checks: every list chosen, the cam timing value in its range.
ChoiceCheck CheckElectronicsChoice(const ElectronicsChoice& choice, bool metric);

// The refusal of "EXAMPLES" as the folder of a new or saved test; the
// advice to add a folder when `onlyExamples` (no other folder to choose).
std::string ExamplesRefusal(const std::string& term, bool onlyExamples);
// The folder a new test is offered: the current one, except "My-Tests"
// instead of "EXAMPLES".
std::string DefaultNewTestFolder(const std::string& currentFolder);

// The summary line of the kept setup.
std::string SetupSummaryLine(const CamTest& test, bool testLoaded);

enum class KeepSetup { Keep, Blank };

// What the window hands over when "Start New Test" is pressed.
struct NewTestRequest {
  std::string subFolder;
  std::string fileName;
  std::string camNumber;
  std::string operatorName;
  std::string grind;
  std::string comments;
  KeepSetup setup = KeepSetup::Keep;
  bool electronics = false;
  ElectronicsChoice choice;
};

// What else the new test takes: the time and date it starts, the master
// encoder specs and the layout of the chosen cam design.
struct NewTestInputs {
  std::string time;  // "h:mm am/pm"
  std::string date;  // "mm/dd/yyyy"
  std::optional<MasterEncoderSpecs> encoder;
  const LayoutRecord* layout = nullptr;  // nullptr: keep the test's layout
};

struct NewTestBuild {
  CamTest test;
  int defaultsFilled = 0;          // blank critical settings filled with defaults
  bool assumedByHand = false;      // the type of cam data was not set
  bool keepTdcIndexAsked = false;  // the TDC index question applies
};

// Fills blank critical settings with their defaults; returns how many.
int FillCriticalDefaults(CamTest& test, bool metric);
// Points each lobe of a new test starts with: 2 for a "User Entered" step,
// else the whole part of 180 divided by the step.
int NewTestPointCount(const CamTest& test);

// Assembles the new test from `current` (which is not changed).
NewTestBuild BuildNewTest(const CamTest& current, const NewTestRequest& request, const NewTestInputs& inputs,
                          const Preferences& prefs);

// The messages of a new test's steps.
std::string DefaultsFilledMessage(int count);
inline constexpr const char* kAssumedByHandMessage =
    "You have not set the 'Type of Cam Data' in the 'Test/Cam Setup' screen, so the 'Type of Cam Data' of 'Measure "
    "by Hand' will be assumed.";

}  // namespace lobrix
