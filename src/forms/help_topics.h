// The paged help: a topic number chooses the page files ("TEXT/<base><page>.txt")
// and how many pages the topic has.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/program_folder.h"
#include "forms/install_data.h"

namespace lobrix {

// Input screens that share the setup-screen help topic (570).
inline constexpr int kWheelInputScreen = 1;
inline constexpr int kTestSetupInputScreen = 3;
inline constexpr int kTesterSpecsInputScreen = 5;
// Tester Specs on the master values while a new test is set up.
inline constexpr int kMasterSpecsInputScreen = 6;

inline constexpr int kSetupScreensHelpTopic = 570;
inline constexpr int kPreferencesHelpTopic = 568;
inline constexpr int kMainScreenHelpTopic = 1000;
inline constexpr int kSaveHelpTopic = 400;
inline constexpr int kOpenHelpTopic = 500;
inline constexpr int kHistoryHelpTopic = 610;
// The Test History opened from the graph window.
inline constexpr int kGraphHistoryHelpTopic = 611;

struct HelpTopicPages {
  std::string base;  // "helpm", "helpi3-"
  int lastPage = 0;  // index of the last page
};

// The page files of `topic`; nullopt for a topic outside the table. Topic 570
// depends on the input screen last activated.
std::optional<HelpTopicPages> LookUpHelpTopic(int topic, int inputScreen);

// Every topic of the table, topic 570 once per input screen that has pages
// of its own: the pages the installation must carry.
struct HelpTopicKey {
  int topic = 0;
  int inputScreen = 0;
};
std::vector<HelpTopicKey> AllHelpTopics();

// "helpm2.txt"
std::string HelpPageFile(const HelpTopicPages& pages, int page);

// One page of help as the window shows it: a missing file gives an empty
// caption and text.
HelpText ReadHelpPage(const ProgramFolder& folder, const HelpTopicPages& pages, int page);

}  // namespace lobrix
