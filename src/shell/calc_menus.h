// The calculation menus as the program opens them: the graph and report
// menus, and one place that gives every menu its behaviour with the parts of
// the application context it uses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/make_output.h"
#include "forms/calc_menu.h"
#include "interchange/cam_file_writer.h"
#include "setup/calc_menus.h"
#include "shell/app_context.h"

namespace lobrix {

// ---- Cylinder list of the graph and report menus -----------------------------

inline constexpr int kMaxListedCylinders = 5;
inline constexpr const char* kOnlyFiveCylinders = "Only 5 cylinders allowed.";
struct CylinderListResult {
  std::string text;  // the numbers kept, joined with ", "
  bool tooMany = false;
};
// Pieces split at commas, each read as a whole number and kept when it lies
// in 1..cylinders; a sixth or later piece is dropped.
CylinderListResult NormaliseCylinderList(const std::string& typed, int cylinders);

// ---- Graph and report choices --------------------------------------------------

// The list indexes of the configuration file's graph and report groups
// become the choices MakeOutput reads.
void ApplyOutputChoices(const Configuration& config, OutputChoices& choices);

// The first lobe of a report or graph: the first cylinder chosen, paired
// layouts holding two lobes per cylinder.
int FirstOutputLobe(const CamTest& test, int cylinderChoice, const std::string& cylinderList);

// ---- Every menu ------------------------------------------------------------------

// Where the menus hand their result on.
struct CalcMenuHooks {
  // Menu 1: the graph window.
  std::function<void()> openGraph;
  // Menu 2: the report table made, with the report type.
  std::function<void(const OutputSeries&, const std::string&)> showReport;
  // Menu 2 on a "Cam Card" type.
  std::function<void()> openCamCard;
  // Menu 19: the number for the New Test screen.
  std::function<void(const std::string&)> assignNumber;
  // Menus 40 to 42: the lifter details window's fields.
  AngleDistanceTarget angleDistance;
  // Menus 10 and 11: the setup's cam design and what the menu did.
  std::string designName;
  LayoutMenuResult layoutResult;
  // Menu 65: the cam file became the current test (saved in the library).
  std::function<void()> camFileRead;
};

// The cam-file request kept in the configuration as six texts: the file
// type, base name, folder, companion files, not smoothed and lobe to use.
CamFileRequest SavedCamFileRequest(const Configuration& config);
void StoreCamFileRequest(const CamFileRequest& request, Configuration& config);

// Menu 20's "Browse", "Find Pistora Pro": the folder for cam files of the
// engine program when it is installed where its versions put it (said
// first); nothing after saying it was not found.
std::optional<std::string> FindPistoraPro(Dialogs& dialogs, const std::function<bool(const std::string&)>& exists);

// Menu 35 through the lobe edits: the lobe that receives is read 2 x shift
// degrees earlier (intake to exhaust) or later.
void ApplyLobeEdit(CamTest& test, LobeEdit edit, double shift);

std::unique_ptr<CalcBehaviour> MakeCalcBehaviour(AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks);

// A session for `number`, its file read from the program folder.
std::unique_ptr<CalcMenuSession> OpenCalcMenu(AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks);

// The Edit menu's copy and swap is refused for electronic tests (after the
// message); true when the menu may open.
bool MayEditLobes(const CamTest& test, Dialogs& dialogs);

}  // namespace lobrix
