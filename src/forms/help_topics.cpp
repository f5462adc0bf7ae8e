/*
 * Maps a help topic number to the base name of its page files and the index of its last page. Most
 * topics come from a fixed table. Topic 570 is shared by the setup screens and instead builds its
 * base from the input screen number, with a page count chosen per screen. AllHelpTopics lists
 * every key this lookup answers, and HelpPageFile and ReadHelpPage turn a base and a page index
 * into a file name and its parsed text.
 */
#include "forms/help_topics.h"

#include <array>

namespace lobrix {

namespace {

struct TopicRow {
  int topic;
  const char* base;
  int pages;
};

// Each entry gives a page count, and the lookup returns that count minus one as the last page
// index; the first entry matching a topic wins.
constexpr std::array kTopics{
    TopicRow{1000, "helpm", 4},  TopicRow{900, "helpo", 2},   TopicRow{800, "helpg", 9},   TopicRow{100, "helpc", 2},
    TopicRow{370, "helpdg", 1},  TopicRow{371, "helptdc", 2}, TopicRow{400, "helps", 4},   TopicRow{500, "helpr", 4},
    TopicRow{510, "helpfc", 2},  TopicRow{550, "helpi", 4},   TopicRow{566, "helpeg", 1},  TopicRow{567, "helppc", 3},
    TopicRow{568, "helppf", 6},  TopicRow{571, "helpcl", 3},  TopicRow{572, "helpnwt", 5}, TopicRow{580, "helpv", 2},
    TopicRow{581, "helplb", 2},  TopicRow{582, "helpgm", 3},  TopicRow{584, "helprm", 3},  TopicRow{586, "helphdn", 2},
    TopicRow{587, "helpcor", 2}, TopicRow{588, "helptim", 1}, TopicRow{589, "helpopr", 1}, TopicRow{590, "helpSN", 1},
    TopicRow{591, "helpedt", 1}, TopicRow{593, "helpcdr", 2}, TopicRow{610, "hlphstt", 3}, TopicRow{611, "hlphstg", 3},
};

// Pages of the shared setup-screen topic per input screen.
int SetupScreenPages(int inputScreen) {
  // Screen 4 has pages without a named constant; screen 2 and every other screen get 0, which the
  // lookup treats as having no topic.
  switch (inputScreen) {
    case 1: return 7;
    case 3:
    case 4: return 5;
    case 5:
    case 6: return 2;
    default: return 0;
  }
}

}  // namespace

std::optional<HelpTopicPages> LookUpHelpTopic(int topic, int inputScreen) {
  if (topic == kSetupScreensHelpTopic) {
    const int pages = SetupScreenPages(inputScreen);
    if (pages == 0) return std::nullopt;
    // Input screen 3 gives base "helpi3-" with 5 pages, so the last page index is 4.
    return HelpTopicPages{"helpi" + std::to_string(inputScreen) + "-", pages - 1};
  }
  for (const TopicRow& row : kTopics) {
    if (row.topic == topic) return HelpTopicPages{row.base, row.pages - 1};
  }
  return std::nullopt;
}

std::vector<HelpTopicKey> AllHelpTopics() {
  std::vector<HelpTopicKey> all;
  for (const TopicRow& row : kTopics) all.push_back({row.topic, 0});
  // This adds screens 1, 3, 4, 5 and 6; screen 2 has no pages and is skipped. Table topics carry
  // input screen 0.
  for (int screen = 1; screen <= 6; ++screen) {
    if (SetupScreenPages(screen) > 0) all.push_back({kSetupScreensHelpTopic, screen});
  }
  return all;
}

std::string HelpPageFile(const HelpTopicPages& pages, int page) { return pages.base + std::to_string(page) + ".txt"; }

HelpText ReadHelpPage(const ProgramFolder& folder, const HelpTopicPages& pages, int page) {
  // A page file that cannot be read shows as an empty caption and text.
  return ReadHelpText(folder, HelpPageFile(pages, page)).value_or(HelpText{});
}

}  // namespace lobrix
