#include "forms/help_topics.h"

#include <gtest/gtest.h>

namespace lobrix {
namespace {

TEST(HelpTopics, TopicChoosesPageFilesAndLastPage) {
  struct Case {
    int topic;
    int inputScreen;
    const char* firstFile;
    const char* lastFile;
  };
  const Case cases[] = {
      {1000, 0, "helpm0.txt", "helpm3.txt"},    {568, 0, "helppf0.txt", "helppf5.txt"},
      {570, 3, "helpi3-0.txt", "helpi3-4.txt"}, {570, 5, "helpi5-0.txt", "helpi5-1.txt"},
      {570, 1, "helpi1-0.txt", "helpi1-6.txt"}, {611, 0, "hlphstg0.txt", "hlphstg2.txt"},
      {370, 0, "helpdg0.txt", "helpdg0.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    auto pages = LookUpHelpTopic(c.topic, c.inputScreen);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(HelpPageFile(*pages, 0), c.firstFile);
    EXPECT_EQ(HelpPageFile(*pages, pages->lastPage), c.lastFile);
  }
}

TEST(HelpTopics, TopicOutsideTheTableOpensNothing) {
  EXPECT_FALSE(LookUpHelpTopic(1, 0).has_value());
  EXPECT_FALSE(LookUpHelpTopic(570, 2).has_value());  // no input screen 2
}

}  // namespace
}  // namespace lobrix
