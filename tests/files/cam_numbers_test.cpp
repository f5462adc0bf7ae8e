/*
 * Checks cam-number increments and the record list kept in the program folder, which AddCamNumber
 * writes and ReadCamNumbers reads back. An increment adds one to the run of trailing digits,
 * keeping its width, and appends "1" when there are none. The list holds the newest record first
 * and is read back as whole five-line records.
 */
#include "files/cam_numbers.h"

#include <gtest/gtest.h>

#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

TEST(CamNumbers, IncrementKeepsWidthCarriesAndAppendsWhenNoDigits) {
  struct Case {
    const char* in;
    const char* out;
    size_t trailingDigits;
  };
  // Worked case: the last run of digits increments, carrying through the run and widening only
  // when every digit is 9 ("X9" to "X10"); digits earlier in the text are left alone ("A1B2" to
  // "A1B3").
  const Case cases[] = {
      {"AB0099", "AB0100", 4},
      {"AB99", "AB100", 2},
      {"ABC", "ABC1", 0},
      {"", "1", 0},
      {"X9", "X10", 1},
      {"0009", "0010", 4},
      {"A1B2", "A1B3", 1},
      // 29 letters and "99" would make 32 characters: the text before the
      // digits gives up its last character.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC99", "ABCDEFGHIJKLMNOPQRSTUVWXYZAB100", 2},
      // A run longer than any integer type still carries.
      {"N99999999999999999999", "N100000000000000000000", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(IncrementCamNumber(c.in), c.out);
    EXPECT_EQ(TrailingDigitCount(c.in), c.trailingDigits);
  }
}

TEST(CamNumbers, NewRecordGoesFirstAndAtMostAHundredOlderOnesFollow) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  EXPECT_FALSE(ReadCamNumbers(folder).has_value());

  // 102 records, AB1000 to AB1101, are added oldest first.
  for (int i = 0; i < 102; ++i) {
    const std::string n = "AB" + std::to_string(1000 + i);
    ASSERT_EQ(AddCamNumber(folder, {n, "test" + std::to_string(i), "My-Tests", "1:05 pm", "12/13/2026"}), "");
  }
  auto records = ReadCamNumbers(folder);
  ASSERT_TRUE(records.has_value());
  // Only the newest record and the hundred before it are kept, so AB1000 is dropped and AB1001 is
  // last.
  ASSERT_EQ(records->size(), 101u);
  EXPECT_EQ(records->front().camNumber, "AB1101");
  EXPECT_EQ(records->front().testName, "test101");
  EXPECT_EQ(records->front().folder, "My-Tests");
  EXPECT_EQ(records->front().time, "1:05 pm");
  EXPECT_EQ(records->front().date, "12/13/2026");
  EXPECT_EQ(records->back().camNumber, "AB1001");
}

TEST(CamNumbers, RecordCutShortAtTheEndIsDropped) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  // Seven lines hold one full five-line record and two lines of a second; the partial record is
  // not returned.
  ASSERT_EQ(WriteLinesAtomic(dir.Path("headnum.qvx"), {"A1", "t", "f", "1:00 am", "01/01/2026", "A0", "t0"}), "");
  auto records = ReadCamNumbers(folder);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ(records->front().camNumber, "A1");
}

}  // namespace
}  // namespace lobrix
