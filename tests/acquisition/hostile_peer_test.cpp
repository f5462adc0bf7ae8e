// Boxes that misbehave: a peer that drips bytes without ever giving its
// prompt, one that floods the port, one whose every sample looks like a
// reset, one that sends counts no box can send. Every wait ends, every
// buffer stays bounded, and the user gets the link's own question.
#include <gtest/gtest.h>

#include "acquisition/handshake.h"
#include "acquisition/link_harness.h"
#include "acquisition/link_protocol.h"
#include "acquisition/link_session.h"
#include "acquisition/sample_stream.h"
#include "base/serial_port_posix.h"

namespace lobrix {
namespace {

// Bytes arriving on their own, `every` seconds apart, for `seconds`.
void Stream(LinkHarness& h, const std::string& bytes, double every, double seconds) {
  for (double t = 0.05; t < seconds; t += every) h.Inject(h.Now() + t, bytes);
}

TEST(HostilePeer, HandshakeWithADrippingOrFloodingPeerEndsInItsQuestion) {
  struct Case {
    const char* label;
    std::string bytes;
    double every;
    const char* question;
  };
  const std::vector<Case> cases = {
      {"one byte every 1.5 s, never the prompt", "x", 1.5, "No response from Quadrel II."},
      {"a flood without the prompt", std::string(4096, 'A'), 0.01, "Quadrel II not responding."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LinkHarness h;
    Stream(h, c.bytes, c.every, 300);
    h.dialogs.ExpectQuestion(c.question, Answer::No);
    QuadrelHandshake hs(false);
    const double start = h.Now();
    EXPECT_EQ(h.Run(hs, 300), LinkEnd::Failed);
    // Six replies of at most their overall time each.
    EXPECT_LE(h.Now() - start, 0.1 + 6 * kReplyOverallSeconds + 1e-9);
  }
}

TEST(HostilePeer, ProbeOfADrippingPeerEnds) {
  LinkHarness h;
  Stream(h, "x", 1.5, 300);
  QuadrelProbe probe;
  const double start = h.Now();
  EXPECT_EQ(h.Run(probe, 300), LinkEnd::Done);
  EXPECT_FALSE(probe.Found());
  EXPECT_LE(h.Now() - start, 0.1 + kReplyOverallSeconds + 6 * kHandshakeReplySeconds + 1e-9);
}

TEST(HostilePeer, BoxThatAlwaysLooksResetIsReportedAfterItsReconnections) {
  LinkHarness h;
  h.peer = [](const std::string& c) {
    if (c == QuadrelCommand("RDE")) return "RDE" + kMarker + "> ";
    return Box(c);
  };
  h.dialogs.ExpectQuestion("Electronics not responding on Com Port 1 .", Answer::No);
  LinkState state;
  LinkSession s(state, {BoxType::Quadrel, 1, kStandardWidth}, {0.036, 0.001, kStandardWidth}, 4);
  EXPECT_EQ(h.Run(s, 600), LinkEnd::Failed);
  EXPECT_TRUE(s.Samples().empty());
  int handshakes = 0;
  for (const auto& c : h.sent) handshakes += c == QuadrelCommand("CDNNYY");
  EXPECT_EQ(handshakes, 1 + kResetsBeforeAsking);
}

TEST(HostilePeer, CountsOutsideTheProtocolAreBadSamplesNotReadings) {
  // A Cam Pro Plus box answering every request with 'A's: rotary count
  // 16705, beyond the 0 to 3599 of a turn.
  LinkHarness h;
  h.peer = [](const std::string&) { return std::string(5, 'A'); };
  h.dialogs.ExpectQuestion("Electronics not responding on Com Port 1 .", Answer::No);
  LinkState state;
  LinkSession s(state, {BoxType::CamProPlus, 1, kStandardWidth}, {0.1, 0.001, kStandardWidth}, 10);
  EXPECT_EQ(h.Run(s, 600), LinkEnd::Failed);
  EXPECT_TRUE(s.Samples().empty());
  EXPECT_EQ(s.BadSamples(), kBadSamplesBeforeAsking + 1);

  // The last count of a turn is a reading.
  auto last = DecodeCamProReply(std::string("\x0F\x0E\x00\x00\x00", 5));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rotary, 3599);
  EXPECT_TRUE(last->inRange);
  auto past = DecodeCamProReply(std::string("\x10\x0E\x00\x00\x00", 5));
  ASSERT_TRUE(past);
  EXPECT_FALSE(past->inRange);
}

TEST(HostilePeer, ReadingADeviceThatNeverStopsTakesOneBufferAtATime) {
  PosixSerialPort port;
  ASSERT_EQ(port.Open("/dev/zero", ParseSerialSettings("9600,N,8,1")), "");
  EXPECT_EQ(port.ReadAll().size(), kReceiveBufferBytes);
  port.Close();

  std::string reply(kReplyBufferBytes - 1, 'x');
  AppendToReply(reply, "yyyy");
  EXPECT_EQ(reply.size(), kReplyBufferBytes);
}

}  // namespace
}  // namespace lobrix
