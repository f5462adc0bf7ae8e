// The byte level of both interface boxes: commands, reply checks and the
// decoding of sample replies. Pure functions, no state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lobrix {

enum class BoxType { Quadrel, CamProPlus };

// The two bytes that enclose the data of a Quadrel sample reply.
inline constexpr std::string_view kFrameMarker{"\xFF\xFF", 2};
inline constexpr int kFrameDataLength = 6;
inline constexpr std::string_view kQuadrelSettings = "9600,N,8,1";
inline constexpr std::string_view kCamProSettings = "19200,N,8,1";
inline constexpr double kHandshakeReplySeconds = 2.0;
inline constexpr double kSampleReplySeconds = 3.0;
// However long a box keeps sending, a reply is over this long after its
// command, and holds at most what the link's receive buffer holds.
inline constexpr double kReplyOverallSeconds = 6.0;
inline constexpr size_t kReplyBufferBytes = 4096;
// Counts of the Cam Pro Plus rotary encoder within one turn.
inline constexpr long long kCamProCountsPerTurn = 3600;
// Failed polls (or refused replies) tolerated before the user is asked.
inline constexpr int kPollsBeforeAsking = 5;

// A Quadrel command as sent: the text and one carriage return. "SS" carries
// the value 50 as two bytes, low byte first, before its carriage return.
std::string QuadrelCommand(std::string_view text);
std::string QuadrelSetSpeedCommand();

// A reply is complete when it holds the prompt "> ".
bool IsReplyComplete(std::string_view reply);
// Accepted: begins with the command as sent (its text only; for "SS" the two
// letters) and has no "Unknown" in it.
bool IsReplyAccepted(std::string_view reply, std::string_view commandText);
// What a box that was reset answers to "RDE": the echo and a bare marker.
bool BeginsWithResetSignature(std::string_view reply);
// The short check's sign of a reset box: at most 10 characters, the reset
// signature and a ">".
bool IsShortResetReply(std::string_view reply);

// Weight of the third linear data byte and the wrap that turns counts that
// ran below zero into small negative ones.
struct LinearWidth {
  long long weight = 4096;
  long long wrapThreshold = 95500;
  long long wrapSpan = 1110016;
};
inline constexpr LinearWidth kStandardWidth{4096, 95500, 1110016};
inline constexpr LinearWidth kWideWidth{65536, 995500, 16777216};

struct RawSample {
  long long rotary = 0;
  long long linear = 0;
  // The data bytes as the raw sample file holds them: "   " and the number
  // with its leading blank, for each byte.
  std::string rawText;
  // The counts lie within the ranges the protocol allows; a sample outside
  // them is garbage, never a reading.
  bool inRange = true;
};

// `reply` with as much of `bytes` appended as the receive buffer holds.
void AppendToReply(std::string& reply, std::string_view bytes);

// The six data bytes after the first frame marker, accepted only when the
// closing marker follows them (the data itself may hold FF FF). Nothing when
// the reply holds no such frame.
std::optional<RawSample> DecodeQuadrelReply(std::string_view reply, LinearWidth width);

// The five bytes of a Cam Pro Plus reply; `rotary` is the count within the
// turn (0 to 3599), before turn counting.
std::optional<RawSample> DecodeCamProReply(std::string_view reply);

// Cam Pro Plus rotary counts restart at every turn; this adds whole turns
// when the count passes its ends.
class TurnCounter {
 public:
  long long Apply(long long countInTurn);
  void Reset() { *this = TurnCounter(); }

 private:
  long long turns_ = 0;
  long long previous_ = -1;  // none yet
  bool correctedLast_ = false;
};

}  // namespace lobrix
