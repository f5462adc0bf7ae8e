/*
 * Decodes box replies into counts. A Quadrel sample reply is the "RDE" echo, a two-byte 0xFF
 * marker, six data bytes, the marker again and the prompt, and it is refused unless the closing
 * marker follows the data. Further tests cover command acceptance, the short reset reply, the
 * five-byte Cam Pro reply, and TurnCounter, which carries rotary counts on past each turn.
 */
#include <gtest/gtest.h>

#include "acquisition/link_protocol.h"

namespace lobrix {
namespace {

// Each int becomes one char, so 0xFF stays a single byte.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

std::string Frame(std::initializer_list<int> data) {
  return "RDE" + Bytes({0xFF, 0xFF}) + Bytes(data) + Bytes({0xFF, 0xFF}) + "> ";
}

// Counts are little-endian: 0x10 0x27 0x00 gives 10000, and FF FF FF gives -1. At the standard
// width the third linear byte weighs 4096, so 0x17 gives 94208. 0x18 gives 98304 less 1110016, the
// all-0xFF value plus one, which is -1011712. The wide width weighs that byte 65536 and subtracts
// 16777216 when it wraps.
TEST(QuadrelDecode, CountsFromDataBytes) {
  struct Case {
    const char* label;
    std::string reply;
    LinearWidth width;
    long long rotary, linear;
  } cases[] = {
      {"plain counts", Frame({0x10, 0x27, 0x00, 0xE8, 0x03, 0x00}), kStandardWidth, 10000, 1000},
      {"rotary FF FF FF is -1, data holds FF FF", Frame({0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00}), kStandardWidth, -1, 5},
      {"linear third byte 0x17 does not wrap", Frame({0, 0, 0, 0, 0, 0x17}), kStandardWidth, 0, 94208},
      {"linear third byte 0x18 wraps", Frame({0, 0, 0, 0, 0, 0x18}), kStandardWidth, 0, -1011712},
      {"linear FF FF FF is -1", Frame({0, 0, 0, 0xFF, 0xFF, 0xFF}), kStandardWidth, 0, -1},
      {"linear just below zero", Frame({0, 0, 0, 0xF6, 0xFF, 0xFF}), kStandardWidth, 0, -10},
      {"wide mode: -1", Frame({0, 0, 0, 0xFF, 0xFF, 0xFF}), kWideWidth, 0, -1},
      {"wide mode: large positive", Frame({0, 0, 0, 0x40, 0x42, 0x0F}), kWideWidth, 0, 1000000 - 16777216},
      {"wide mode below threshold", Frame({0, 0, 0, 0xA0, 0x86, 0x01}), kWideWidth, 0, 100000},
      {"noise before the echo", Bytes({0x00, 0x41}) + Frame({1, 0, 0, 2, 0, 0}), kStandardWidth, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = DecodeQuadrelReply(c.reply, c.width);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->rotary, c.rotary);
    EXPECT_EQ(s->linear, c.linear);
  }
}

// No reply here has six data bytes followed by the closing marker. The reset reply puts the prompt
// straight after the opening marker; the others end early, put prompt bytes in the marker's place,
// or carry no marker at all.
TEST(QuadrelDecode, RefusesAFrameWithoutItsClosingMarker) {
  struct Case {
    const char* label;
    std::string reply;
  } cases[] = {
      {"reset signature", "RDE" + Bytes({0xFF, 0xFF}) + "> "},
      {"data cut short", "RDE" + Bytes({0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 0xFF})},
      {"wrong closing bytes", "RDE" + Bytes({0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 0x3E, 0x20})},
      {"no marker", "RDE> "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(DecodeQuadrelReply(c.reply, kStandardWidth).has_value());
  }
}

TEST(QuadrelDecode, RawTextHoldsEachByteWithItsBlank) {
  auto s = DecodeQuadrelReply(Frame({1, 255, 0, 16, 0, 2}), kStandardWidth);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rawText, "    1    255    0    16    0    2");
}

// Acceptance needs the bare echo followed by CRLF and the prompt; text after the echo or a byte
// before it refuses the reply.
TEST(QuadrelReplies, AcceptanceAndResetSignature) {
  EXPECT_TRUE(IsReplyAccepted("CDNNYY\r\n> ", "CDNNYY"));
  EXPECT_FALSE(IsReplyAccepted("CDNNYY Unknown\r\n> ", "CDNNYY"));
  EXPECT_FALSE(IsReplyAccepted("XCANN\r\n> ", "CANN"));
  EXPECT_TRUE(IsReplyAccepted(Bytes({'S', 'S', 0x32, 0}) + "\r\n> ", "SS"));
  EXPECT_TRUE(IsShortResetReply("RDE" + Bytes({0xFF, 0xFF}) + "> "));
  EXPECT_FALSE(IsShortResetReply(Frame({1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(QuadrelSetSpeedCommand(), Bytes({'S', 'S', 0x32, 0x00, 0x0D}));
}

// 0x0E 0x0E gives 14 + 14 × 256 = 3598, and four bytes are refused. In these cases a jump from
// near a turn's end to near its start adds 3600 (3590 then 5 gives 3605), and the reverse jump
// subtracts it. Other jumps, even large ones, pass with the offset unchanged.
TEST(CamProDecode, LinearCountsAndTurns) {
  auto s = DecodeCamProReply(Bytes({0x0E, 0x0E, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rotary, 3598);
  EXPECT_EQ(s->linear, -1);
  EXPECT_FALSE(DecodeCamProReply(Bytes({1, 2, 3, 4})));

  struct Case {
    const char* label;
    std::vector<long long> in, out;
  } cases[] = {
      {"one turn forward", {3590, 5}, {3590, 3605}},
      {"one turn back", {5, 3590}, {5, -10}},
      {"two turns forward", {3590, 5, 1800, 3590, 10}, {3590, 3605, 5400, 7190, 7210}},
      {"no correction right after one", {3590, 5, 3100}, {3590, 3605, 6700}},
      {"middle of the turn never corrects", {1000, 2000, 3000, 600}, {1000, 2000, 3000, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TurnCounter t;
    std::vector<long long> got;
    for (long long r : c.in) got.push_back(t.Apply(r));
    EXPECT_EQ(got, c.out);
  }
}

}  // namespace
}  // namespace lobrix
