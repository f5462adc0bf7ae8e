/*
 * Tests the number and text helpers: reading a leading number, formatting with digit patterns,
 * writing numbers for messages and files, rounding, ignoring the locale, trimming, and comparing
 * without regard to case.
 */
#include <gtest/gtest.h>
#include <clocale>
#include <cmath>

#include "base/text.h"

namespace lobrix {
namespace {

TEST(LeadingNumber, ReadsTheNumericPrefix) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5abc", 12.5}, {"abc", 0}, {" .25", 0.25},      {"-.407", -0.407}, {"", 0},  {"  -3", -3},    {"+7", 7},
      {"1.5E2", 150},    {"2e", 2},  {"1D3", 1000},       {".", 0},          {"-", 0}, {"45 ATDC", 45}, {"12.", 12},
      {"0.050\r", 0.05}, {"\t9", 9}, {"1e999", HUGE_VAL}, {"1e-999", 0},
  };
  // A number may follow blanks or a tab and may take a sign, a point with no leading digits, and
  // an E or D exponent, so "1D3" reads as 1000. An exponent with no digits is ignored, so "2e"
  // reads as 2. Text with no digits reads as 0. Overflow gives HUGE_VAL and underflow gives 0.
  for (const auto& c : cases) EXPECT_EQ(ParseLeadingNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(StartsWithNumber(" .5x"));
  EXPECT_FALSE(StartsWithNumber("x1"));
  // A sign and a point with no digit after them, as in "-.", do not start a number.
  EXPECT_FALSE(StartsWithNumber("-."));
}

TEST(FormatPattern, DigitPatterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {0.05, "#.000", ".050"},
      {12, "###0.#", "12."},
      {12.25, "###0.#", "12.3"},
      {-0.407, "#.000", "-.407"},
      {-0.4066, "##.000", "-.407"},
      {3.14159, "####0.0", "3.1"},
      {0, "####0.0", "0.0"},
      {1.5, "##.000##", "1.500"},
      {1.23456, "##.000##", "1.23456"},
      {1.2345678, "##.000##", "1.23457"},
      {0.4, "#.0000", ".4000"},
      {2.5, "###0.000##", "2.500"},
      {123.456, "###", "123"},
      {0.4, "###", ""},
      {0, "###", ""},
      {99.5, "###", "100"},
      {1234.5678, "####.000", "1234.568"},
      {-0.0001, "####.000", ".000"},
      {2.675, "#.00", "2.68"},
      {1.005, "#.00", "1.01"},
      {-2.5, "###", "-3"},
      {0.5, "0", "1"},
      {12345.6, "##", "12346"},
  };
  // A '0' forces a digit, while a '#' prints one only when needed, so .05 with "#.000" loses its
  // leading zero. Halves round away from zero in decimal, so 1.005 becomes 1.01 and -2.5 becomes
  // -3. A result of zero with only '#' places prints nothing, and -0.0001 loses its sign. Integer
  // digits beyond the pattern are still printed: 12345.6 with "##" gives "12346".
  for (const auto& c : cases)
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
}

TEST(NumbersInText, LeadingAndTrailingBlanks) {
  struct Case {
    double value;
    const char* message;
    const char* file;
  } cases[] = {
      {3, " 3", " 3 "},
      {-2.5, "-2.5", "-2.5 "},
      {0.5, " .5", " .5 "},
      {0, " 0", " 0 "},
      {-0.25, "-.25", "-.25 "},
      {100, " 100", " 100 "},
      {1.0 / 3, " .333333333333333", " .333333333333333 "},
      {1e20, " 1E+20", " 1E+20 "},
  };
  // A message number has a blank where a plus sign would go, no leading zero, and up to 15
  // significant digits or an E form. A file number adds a trailing blank.
  for (const auto& c : cases) {
    EXPECT_EQ(MessageNumber(c.value), c.message);
    EXPECT_EQ(FileNumber(c.value), c.file);
  }
  EXPECT_EQ(FileCount(3), " 3 ");
  EXPECT_EQ(MessageNumber(static_cast<float>(0.1), 7), " .1");
  EXPECT_EQ(ShortNumber(1.50), "1.5");
}

TEST(Rounding, HalfToEvenAndFloor) {
  struct Case {
    double value;
    long long even, floor;
  } cases[] = {{0.5, 0, 0}, {1.5, 2, 1}, {2.5, 2, 2}, {-0.5, 0, -1}, {-1.5, -2, -2}, {2.4, 2, 2}, {-2.6, -3, -3}};
  // Half-to-even sends 0.5 and 2.5 down to 0 and 2 but 1.5 up to 2. Flooring goes toward minus
  // infinity, so -0.5 gives -1.
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
    EXPECT_EQ(FloorInt(c.value), c.floor) << c.value;
  }
  // Values read from damaged files saturate instead of overflowing.
  EXPECT_EQ(RoundHalfEven(HUGE_VAL), 9200000000000000000LL);
  EXPECT_EQ(FloorInt(-HUGE_VAL), -9200000000000000000LL);
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(RoundDecimal(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(RoundDecimal(-2.675, 2), -2.68);
}

// Numbers are written and read with "." whatever the locale says.
TEST(Locale, CommaDecimalLocaleIsIgnored) {
  // The locale is saved here and put back at the end. A failed EXPECT does not stop the case, so
  // the restore still runs.
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not available here";
  EXPECT_EQ(FormatPattern(1234.5678, "####.000"), "1234.568");
  EXPECT_EQ(MessageNumber(2.5), " 2.5");
  EXPECT_EQ(ParseLeadingNumber("2.5"), 2.5);
  // The comma ends the number, so "2,5" reads as 2.
  EXPECT_EQ(ParseLeadingNumber("2,5"), 2);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextHelpers, TrimAndCase) {
  EXPECT_EQ(Trim("  a b \t"), "a b");
  EXPECT_TRUE(EqualsIgnoreCase("Abc", "aBC"));
  EXPECT_FALSE(EqualsIgnoreCase("Abc", "Abd"));
}

}  // namespace
}  // namespace lobrix
