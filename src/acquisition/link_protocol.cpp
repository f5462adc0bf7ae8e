/*
 * Builds Quadrel commands, judges replies and decodes sample replies from both boxes into signed
 * counts. Replies are collected with AppendToReply, checked for their prompt, then decoded.
 * TurnCounter is the one stateful part: it keeps a running rotary count for the Cam Pro Plus
 * across turns.
 */
#include "acquisition/link_protocol.h"

#include "base/text.h"

namespace lobrix {

std::string QuadrelCommand(std::string_view text) { return std::string(text) + '\r'; }

std::string QuadrelSetSpeedCommand() { return std::string("SS\x32\x00\r", 5); }

bool IsReplyComplete(std::string_view reply) { return reply.find("> ") != std::string_view::npos; }

bool IsReplyAccepted(std::string_view reply, std::string_view commandText) {
  return StartsWith(reply, commandText) && reply.find("Unknown") == std::string_view::npos;
}

bool BeginsWithResetSignature(std::string_view reply) {
  // StartsWith guarantees at least three bytes, so substr(3, 2) never starts past the end; a
  // shorter tail simply fails the compare.
  return StartsWith(reply, "RDE") && reply.substr(3, 2) == kFrameMarker;
}

bool IsShortResetReply(std::string_view reply) {
  return reply.size() <= 10 && BeginsWithResetSignature(reply) && reply.find('>') != std::string_view::npos;
}

namespace {

long long Byte(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

void AddRawTriple(std::string& text, std::string_view bytes) {
  for (char c : bytes) text += "   " + MessageNumber(static_cast<unsigned char>(c));
}

}  // namespace

void AppendToReply(std::string& reply, std::string_view bytes) {
  // Bytes past the limit are dropped, so a reply never grows beyond kReplyBufferBytes.
  if (reply.size() < kReplyBufferBytes) reply.append(bytes.substr(0, kReplyBufferBytes - reply.size()));
}

std::optional<RawSample> DecodeQuadrelReply(std::string_view reply, LinearWidth width) {
  // The data is taken after the first marker, and the closing marker is checked at a fixed offset,
  // so marker bytes inside the data do no harm.
  size_t start = reply.find(kFrameMarker);
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view data = reply.substr(start + kFrameMarker.size());
  if (data.size() < kFrameDataLength + kFrameMarker.size()) return std::nullopt;
  if (data.substr(kFrameDataLength, kFrameMarker.size()) != kFrameMarker) return std::nullopt;
  RawSample s;
  // Rotary is three bytes, low byte first; above 16300000 it is made negative by subtracting 2^24,
  // so 16777215 becomes -1.
  s.rotary = Byte(data, 0) + 256 * Byte(data, 1) + 65536 * Byte(data, 2);
  s.linear = Byte(data, 3) + 256 * Byte(data, 4) + width.weight * Byte(data, 5);
  if (s.rotary > 16300000) s.rotary -= 16777216;
  // With kStandardWidth, a raw linear count over 95500 becomes raw − 1110016.
  if (s.linear > width.wrapThreshold) s.linear -= width.wrapSpan;
  AddRawTriple(s.rawText, data.substr(0, kFrameDataLength));
  return s;
}

std::optional<RawSample> DecodeCamProReply(std::string_view reply) {
  if (reply.size() < 5) return std::nullopt;
  RawSample s;
  s.rotary = Byte(reply, 0) + 256 * Byte(reply, 1);
  // A count of 3600 or more cannot lie within one turn, so the sample is marked as garbage.
  s.inRange = s.rotary < kCamProCountsPerTurn;
  s.linear = Byte(reply, 2) + 256 * Byte(reply, 3) + 65536 * Byte(reply, 4);
  if (s.linear > 10000000) s.linear -= 16777216;
  AddRawTriple(s.rawText, reply.substr(0, 5));
  return s;
}

// Example: 3500 then 100 adds a turn and gives 3700, and 100 then 3500 takes one away. The first
// sample and the one right after a correction are not compared.
long long TurnCounter::Apply(long long r) {
  bool corrected = false;
  if (previous_ >= 0 && !correctedLast_) {
    if (previous_ > 3000 && r <= 599) {
      turns_ += 3600;
      corrected = true;
    } else if (previous_ <= 599 && r > 3000) {
      turns_ -= 3600;
      corrected = true;
    }
  }
  correctedLast_ = corrected;
  previous_ = r;
  return r + turns_;
}

}  // namespace lobrix
