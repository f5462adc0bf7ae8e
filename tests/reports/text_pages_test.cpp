// The text viewer's printed pages: the header of each page and a long text
// running on over several pages.
#include "reports/text_pages.h"

#include <gtest/gtest.h>

namespace lobrix {
namespace {

TEST(TextPages, HeaderLinesLineUpTheRightColumn) {
  const TextPrintHeader header{"Ace Cam Grinding", "12-13-26", "Small block 292 intake ground.QVX", "9:05:07 pm",
                               "Analysis Report"};
  const auto lines = TextPageHeader(header, 2, 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Ace Cam Grinding" + std::string(45, ' ') + "12-13-26");
  // The test name is cut to 23 characters.
  EXPECT_EQ(lines[1], "Test: Small block 292 intake" + std::string(33, ' ') + "Time: 9:05:07 pm");
  EXPECT_EQ(lines[2], "Analysis Report" + std::string(46, ' ') + "Page 2 of 3");
  for (const auto& line : lines) EXPECT_EQ(line.find_first_not_of(' ', 61), 61u) << line;
}

TEST(TextPages, ClockTimeIsTwelveHour) {
  struct Case {
    int h, m, s;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, "12:00:00 am"}, {9, 5, 7, "9:05:07 am"}, {12, 30, 59, "12:30:59 pm"}, {23, 59, 1, "11:59:01 pm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ClockTimeText(c.h, c.m, c.s), c.text);
  }
}

TEST(TextPages, LongTextRunsOnOverPagesAndLongLinesWrap) {
  std::string text;
  for (int i = 1; i <= 25; ++i) text += "line " + std::to_string(i) + "\r\n";
  auto pages = PaginateText(text, 10, 80);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].front(), "line 1");
  EXPECT_EQ(pages[1].front(), "line 11");
  EXPECT_EQ(pages[2].size(), 5u);
  EXPECT_EQ(pages[2].back(), "line 25");

  // Mixed line ends, an empty line kept, a long line wrapped at a blank and
  // a word longer than the page cut hard.
  pages = PaginateText("alpha beta gamma\rdelta\n\nabcdefghijk", 20, 10);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"alpha beta", "gamma", "delta", "", "abcdefghij", "k"}));

  // An empty text still prints one page.
  EXPECT_EQ(PaginateText("", 10, 80).size(), 1u);
}

}  // namespace
}  // namespace lobrix
