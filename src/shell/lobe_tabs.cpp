/*
 * Builds the main screen's lobe tab strip, its one-line summary of the current lobe and the
 * information frame beside it. When the test has more lobes than kMaxTabs, screen.firstTabLobe is
 * the first lobe the strip shows. LobeTabs and ClickTab both count from it, and
 * KeepCurrentTabVisible moves it after the current lobe changes.
 */
#include "shell/lobe_tabs.h"

#include <algorithm>

#include "model/lobe_naming.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

// Spec text that SpecTable counts as blank is shown as an empty string.
std::string SpecShown(const CamTest& test, SpecId id) {
  const std::string& v = test.Spec(id);
  return SpecTable::IsBlankText(v) ? std::string() : v;
}

}  // namespace

// ---- Tabs ---------------------------------------------------------------

void NameHandLobes(CamTest& test) {
  // Indexes the first two names and the first two lobes, so the test must hold at least two lobes.
  std::vector<std::string> names = HandLobeNames(test);
  test.Lobe(0).name = names[0];
  test.Lobe(1).name = names[1];
}

void KeepCurrentTabVisible(MainScreenState& screen, const CamTest& test) {
  if (test.lobeCount <= kMaxTabs) {
    screen.firstTabLobe = 0;
    return;
  }
  // Moving left past the strip makes the current lobe the first tab. Moving too far right shifts
  // the strip: current 20 with first 0 gives first 4, so the current lobe is tab 16.
  if (test.currentLobe < screen.firstTabLobe) screen.firstTabLobe = test.currentLobe;
  if (test.currentLobe - screen.firstTabLobe > 15) screen.firstTabLobe = std::max(test.currentLobe - 16, 0);
}

bool ShowTabNavigation(const CamTest& test) { return test.lobeCount > kMaxTabs; }

// Takes the name of the last lobe, so the test must have at least one lobe.
std::string LastLobeButtonCaption(const CamTest& test) { return ">| " + test.Lobe(test.lobeCount - 1).name; }

std::vector<LobeTab> LobeTabs(const CamTest& test, const MainScreenState& screen) {
  std::vector<LobeTab> tabs;
  // With more lobes than kMaxTabs the strip shows kMaxTabs + 1 tabs from firstTabLobe; the loop
  // also stops at the last lobe.
  int count = test.lobeCount > kMaxTabs ? kMaxTabs + 1 : test.lobeCount;
  int first = test.lobeCount > kMaxTabs ? screen.firstTabLobe : 0;
  for (int i = 0; i < count && first + i < test.lobeCount; ++i) {
    LobeTab t;
    t.lobe = first + i;
    t.caption = test.Lobe(t.lobe).name;
    t.intake = IsIntakeName(t.caption);
    t.current = t.lobe == test.currentLobe;
    tabs.push_back(t);
  }
  return tabs;
}

void ClickTab(CamTest& test, MainScreenState& screen, int tabIndex) {
  // The tab index counts from the strip's first lobe, the same base LobeTabs uses; then the strip
  // is moved to keep the new lobe in view.
  int first = test.lobeCount > kMaxTabs ? screen.firstTabLobe : 0;
  test.SetCurrentLobe(first + tabIndex);
  KeepCurrentTabVisible(screen, test);
}

// ---- Summary line and information frame --------------------------------

std::vector<SummaryItem> SummaryLine(const LobeSummary& s) {
  std::vector<SummaryItem> items;
  // A lobe whose lift and centerline are both blank gets no summary line at all. If either one is
  // present, other blank values still appear as empty items.
  if (s[LobeSummary::LobeLift].empty() && s[LobeSummary::CenterLine].empty()) return items;
  struct Def {
    const char* label;
    LobeSummary::Index index;
    const char* tip;
    const char* help;
  };
  static const Def kDefs[] = {
      {"Lift", LobeSummary::LobeLift, "Maximum lobe lift for this cam lobe.",
       "Help:  Maximum lobe lift for this cam lobe."},
      {"C/L", LobeSummary::CenterLine, "Lobe Centerline for this cam lobe.",
       "Help:  Lobe Centerline for this cam lobe."},
      {"Dur", LobeSummary::Duration, "Lobe Duration at .050'' for this cam lobe.",
       "Help:  Lobe Duration at .050'' for this cam lobe."},
      {"Open", LobeSummary::Open, "Opening event at .050'' for this cam lobe.",
       "Help:  Opening event at .050'' for this cam lobe."},
      {"Close", LobeSummary::Close, "Closing event at .050'' for this cam lobe.",
       "Help:  Closing event at .050'' for this cam lobe."},
      {"Area", LobeSummary::LobeArea, "Lobe Area in Inch x Deg for this cam lobe.",
       "Help:  Lobe Area in Inch x Deg for this cam lobe."},
      {"PkOpen", LobeSummary::OpenAccel, "Peak acceleration on the opening ramp for this cam lobe.",
       "Help:  Peak acceleration on the opening ramp for this cam lobe."},
      {"PkNose", LobeSummary::NoseAccel, "Peak acceleration over the nose for this cam lobe.",
       "Help:  Peak acceleration over the nose for this cam lobe."},
      {"PkClose", LobeSummary::CloseAccel, "Peak acceleration on the closing ramp for this cam lobe.",
       "Help:  Peak acceleration on the closing ramp for this cam lobe."},
      {"Runout", LobeSummary::Runout, "Runnout for this cam lobe.", "Help:  Runnout for this cam lobe."},
      {"MinDia", LobeSummary::MinFlatDia, "Minimum Flat Tappet follower diameter required for this cam lobe.",
       "Help:  Minimum Flat Tappet diameter required for this cam lobe."},
  };
  for (const auto& d : kDefs) {
    const std::string& v = s[d.index];
    // A value of nine or more characters drops its whole item, label included, rather than being
    // cut short.
    if (v.size() >= 9) continue;
    items.push_back({std::string(d.label) + ": ", v, d.tip, d.help});
  }
  return items;
}

InfoFrame BuildInfoFrame(const AppContext& ctx) {
  const CamTest& test = ctx.test;
  InfoFrame f;
  f.timeDate = test.testTime + "  " + test.testDate;
  const LobeData& lobe = test.Current();
  LobeKind kind = KindOfLobe(lobe);
  // Rocker ratio and valve lash are read for the current lobe's kind. A lifter that is not solid
  // shows "Hyd." instead of a lash.
  f.valveTrain = SpecShown(test, ForKind(kRockerRatio, kind)) + "  /  " +
                 (IsSolidLifter(test) ? SpecShown(test, ForKind(kValveLash, kind)) : std::string("Hyd."));
  f.camNumber = SpecShown(test, kCamNumber);
  // The cam number can be edited in the frame only when the DirectCamNumber preference item is 0.
  f.camNumberEditable = ctx.prefs.Item(Preferences::DirectCamNumber) == 0;
  f.operatorName = SpecShown(test, kOperator);
  f.comments = test.comments;
  return f;
}

}  // namespace lobrix
