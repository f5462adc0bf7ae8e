#include "forms/help_topics.h"

#include <gtest/gtest.h>

#include "base/text_file.h"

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
  EXPECT_FALSE(LookUpHelpTopic(999, 0).has_value());
  EXPECT_FALSE(LookUpHelpTopic(570, 2).has_value());  // no input screen 2
}

// The installation carries every page the table names, each with a title
// and a text, written with CR LF like the other installation files.
TEST(HelpTopics, EveryPageTheTableNamesIsInstalled) {
  const ProgramFolder install{LOBRIX_INSTALL_DATA};
  for (const HelpTopicKey& key : AllHelpTopics()) {
    const auto found = LookUpHelpTopic(key.topic, key.inputScreen);
    ASSERT_TRUE(found.has_value()) << key.topic;
    const HelpTopicPages& pages = *found;
    for (int page = 0; page <= pages.lastPage; ++page) {
      const std::string file = HelpPageFile(pages, page);
      SCOPED_TRACE(file);
      auto bytes = ReadFileBytes(install.Path("TEXT/" + file));
      ASSERT_TRUE(bytes.has_value());
      for (size_t i = bytes->find('\n'); i != std::string::npos; i = bytes->find('\n', i + 1))
        EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "byte " << i;
      EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
      const HelpText text = ReadHelpPage(install, pages, page);
      EXPECT_FALSE(text.title.empty());
      EXPECT_FALSE(text.text.empty());
      // A page explains the controls of its part of the window, what they
      // do to the test and the keys: never a single sentence.
      size_t words = 0;
      bool inWord = false;
      for (char ch : text.text) {
        const bool letter = ch != ' ' && ch != '\r' && ch != '\n';
        if (letter && !inWord) ++words;
        inWord = letter;
      }
      EXPECT_GE(words, 30u) << text.text;
    }
  }
}

}  // namespace
}  // namespace lobrix
