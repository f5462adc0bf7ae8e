// The lobe tabs above the grid, the summary line of the current lobe and
// the test information frame.
#pragma once

#include <string>
#include <vector>

#include "shell/app_context.h"

namespace lobrix {

inline constexpr int kMaxTabs = 16;

struct LobeTab {
  std::string caption;
  int lobe = 0;
  bool intake = false;
  bool current = false;
};

// Hand tests name their two lobes after the tab captions.
void NameHandLobes(CamTest& test);
// Moves `firstTabLobe` so the current lobe is among the tabs shown.
void KeepCurrentTabVisible(MainScreenState& screen, const CamTest& test);
std::vector<LobeTab> LobeTabs(const CamTest& test, const MainScreenState& screen);
bool ShowTabNavigation(const CamTest& test);
// Caption of the "last lobe" navigation button.
std::string LastLobeButtonCaption(const CamTest& test);
void ClickTab(CamTest& test, MainScreenState& screen, int tabIndex);

// ---- Summary line and information frame --------------------------------

struct SummaryItem {
  std::string label;
  std::string value;
  std::string tip;   // tool tip
  std::string help;  // text for the help line
};
// The summary line, empty when the summary has neither a lift nor a
// centerline. Entries of 9 characters or more are left out.
std::vector<SummaryItem> SummaryLine(const LobeSummary& summary);

struct InfoFrame {
  std::string timeDate;
  std::string valveTrain;
  std::string camNumber;
  bool camNumberEditable = false;
  std::string operatorName;
  std::string comments;
};
InfoFrame BuildInfoFrame(const AppContext& ctx);

}  // namespace lobrix
