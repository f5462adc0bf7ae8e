/*
 * Drives the link engines through LinkHarness, which passes each command an engine sends to a peer
 * function, hands the peer's reply back as incoming bytes, keeps a simulated clock for timers, and
 * answers dialogs from a script. The handshake, the box probe, SampleReader, LinkSession and
 * SampleStream are each run to their end, and the tests check the exact commands sent, in order,
 * along with the elapsed simulated time. Engines implement Start, OnBytes, OnTimer and OnAnswer,
 * so one engine can wrap another, as the Waker test does. Box serves as the peer for a box that
 * answers normally.
 */
#include <gtest/gtest.h>

#include "acquisition/handshake.h"
#include "acquisition/link_harness.h"
#include "acquisition/link_protocol.h"
#include "acquisition/link_session.h"
#include "acquisition/sample_reader.h"
#include "acquisition/sample_stream.h"

namespace lobrix {
namespace {

// "SS" stands for the set-speed command, which carries binary bytes and has its own builder; every
// other name goes through QuadrelCommand.
std::vector<std::string> Commands(std::initializer_list<const char*> texts) {
  std::vector<std::string> v;
  for (const char* t : texts) v.push_back(std::string(t) == "SS" ? QuadrelSetSpeedCommand() : QuadrelCommand(t));
  return v;
}

TEST(QuadrelHandshake, FreshBoxGetsTheFullHandshake) {
  LinkHarness h;
  h.peer = Box;
  // false means there was no earlier connection, so the full handshake runs and no cam timing
  // index is kept.
  QuadrelHandshake hs(false);
  EXPECT_EQ(h.Run(hs), LinkEnd::Done);
  EXPECT_EQ(h.sent, Commands({"CDNNYY", "CANN", "SS", "RS"}));
  // The expected string is built with an explicit length of five, so it keeps its embedded NUL,
  // which would cut a plain C string short.
  EXPECT_EQ(h.sent[2], std::string("SS\x32\x00\r", 5));
  EXPECT_FALSE(hs.IndexKept());
}

TEST(QuadrelHandshake, SecondConnectOnlyChecksAndKeepsTheIndex) {
  LinkHarness h;
  h.peer = Box;
  // true means the box was set up before, so RF and RDE only confirm that, and the cam timing
  // index between lobes is kept.
  QuadrelHandshake hs(true);
  EXPECT_EQ(h.Run(hs), LinkEnd::Done);
  EXPECT_EQ(h.sent, Commands({"RF", "RDE"}));
  EXPECT_TRUE(hs.IndexKept());
  EXPECT_TRUE(h.dialogs.Transcript().empty());
}

TEST(QuadrelHandshake, ResetBoxOnSecondConnectLosesTheIndex) {
  LinkHarness h;
  h.peer = [](const std::string& c) {
    // An RDE reply carrying kMarker is the reset signature; the handshake then falls back to the
    // full sequence and reports that the index is lost.
    if (c == QuadrelCommand("RDE")) return "RDE" + kMarker + "> ";
    return Box(c);
  };
  QuadrelHandshake hs(true);
  EXPECT_EQ(h.Run(hs), LinkEnd::Done);
  EXPECT_EQ(h.sent, Commands({"RF", "RDE", "CDNNYY", "CANN", "SS", "RS"}));
  EXPECT_FALSE(hs.IndexKept());
  ASSERT_EQ(h.dialogs.Messages().size(), 1u);
  EXPECT_EQ(h.dialogs.Messages()[0],
            "Quadrel has lost communications and must be reinitialized.  This means you yave lost your cam timing "
            "index between various lobes.");
}

TEST(QuadrelHandshake, SilentBoxAsksAfterTheSixthFailedPoll) {
  LinkHarness h;
  h.dialogs.ExpectQuestion("No response from Quadrel II.", Answer::No);
  QuadrelHandshake hs(false);
  double start = h.Now();
  EXPECT_EQ(h.Run(hs), LinkEnd::Failed);
  // Settling, then six waits of two seconds, each followed by a new request.
  EXPECT_NEAR(h.Now() - start, 0.1 + 6 * 2.0, 1e-9);
  // The same first command is sent once per poll, six times, before the question appears.
  EXPECT_EQ(h.sent, std::vector<std::string>(6, QuadrelCommand("CDNNYY")));
  ASSERT_EQ(h.dialogs.Transcript().size(), 1u);
  EXPECT_EQ(h.dialogs.Transcript()[0].title, "Try Again?");
  EXPECT_EQ(h.dialogs.Transcript()[0].text,
            "No response from Quadrel II.  Power down Quadrel for 2 seconds, power up for 5 seconds, then click on OK "
            "to try again.\r\n\r\nClick 'N' to stop trying to connect.");
}

TEST(QuadrelHandshake, YesAfterSilenceStartsOverAndConnectsWhenTheBoxWakes) {
  LinkHarness h;
  bool awake = false;
  // The box answers only after awake becomes true.
  h.peer = [&](const std::string& c) { return awake ? Box(c) : std::string(); };
  h.dialogs.ExpectQuestion("No response", Answer::Yes);
  QuadrelHandshake hs(false);
  // The user powers the box on while the question is open.
  struct Waker : LinkEngine {
    QuadrelHandshake& inner;
    bool& awake;
    Waker(QuadrelHandshake& i, bool& a) : inner(i), awake(a) {}
    LinkStep Start(double n) override { return inner.Start(n); }
    LinkStep OnBytes(std::string_view b, double n) override { return inner.OnBytes(b, n); }
    LinkStep OnTimer(double n) override { return inner.OnTimer(n); }
    LinkStep OnAnswer(Answer a, double n) override {
      // Setting awake before passing the answer on means the restarted handshake finds the box
      // answering.
      awake = true;
      return inner.OnAnswer(a, n);
    }
  } waker(hs, awake);
  EXPECT_EQ(h.Run(waker), LinkEnd::Done);
  // Only the last four commands are checked; the number of silent polls before the question is
  // covered by the test above.
  std::vector<std::string> tail(h.sent.end() - 4, h.sent.end());
  EXPECT_EQ(tail, Commands({"CDNNYY", "CANN", "SS", "RS"}));
}

TEST(QuadrelHandshake, RefusedRepliesAskToCheckTheCable) {
  LinkHarness h;
  // The peer echoes each command without its final character and adds " Unknown", so a box is
  // present but refuses everything; after six refused requests the handshake asks about the cable,
  // and No ends it with Failed.
  h.peer = [](const std::string& c) { return c.substr(0, c.size() - 1) + " Unknown\r\n> "; };
  h.dialogs.ExpectQuestion("Quadrel II not responding.  Check your serial cable connections.", Answer::No);
  QuadrelHandshake hs(false);
  EXPECT_EQ(h.Run(hs), LinkEnd::Failed);
  EXPECT_EQ(h.sent.size(), 6u);
  EXPECT_TRUE(h.dialogs.AllAnswered());
}

TEST(QuadrelHandshake, EmptyReplyToRsAsksAgain) {
  LinkHarness h;
  int rsSeen = 0;
  h.peer = [&](const std::string& c) {
    // Only the first RS gets an empty reply; the handshake sends RS once more and then completes.
    if (c == QuadrelCommand("RS") && rsSeen++ == 0) return std::string();
    return Box(c);
  };
  QuadrelHandshake hs(false);
  EXPECT_EQ(h.Run(hs), LinkEnd::Done);
  EXPECT_EQ(h.sent, Commands({"CDNNYY", "CANN", "SS", "RS", "RS"}));
}

TEST(QuadrelProbe, UnknownAnswerMeansABox) {
  struct Case {
    const char* label;
    std::string answer;
    bool found;
  } cases[] = {
      {"box", "RZ Unknown\r\n> ", true},
      {"echo only", "RZ\r\n> ", false},
      {"silent", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LinkHarness h;
    h.peer = [&](const std::string&) { return c.answer; };
    QuadrelProbe p;
    EXPECT_EQ(h.Run(p), LinkEnd::Done);
    EXPECT_EQ(p.Found(), c.found);
    EXPECT_EQ(h.sent, Commands({"RZ"}));
  }
}

TEST(SampleReader, SilentBoxIsAskedAgainThenTheUserCloses) {
  LinkHarness h;
  h.dialogs.ExpectQuestion("Electronics not responding on Com Port 3 .", Answer::No);
  TurnCounter turns;
  // The config gives the box type, the port number the message names (3) and kStandardWidth.
  SampleReader r({BoxType::Quadrel, 3, kStandardWidth}, turns);
  double start = h.Now();
  EXPECT_EQ(h.Run(r), LinkEnd::Failed);
  EXPECT_EQ(h.sent, Commands({"RDE", "RDE"}));
  // The two unanswered RDE requests and their waits add up to 6 simulated seconds before the
  // question; No ends the reader with Failed.
  EXPECT_NEAR(h.Now() - start, 6.0, 1e-9);
  EXPECT_EQ(h.dialogs.Transcript()[0].title, "Electronics Not Responding");
}

TEST(SampleReader, ResetSignatureAsksForAHandshake) {
  LinkHarness h;
  h.peer = [](const std::string&) { return "RDE" + kMarker + "> "; };
  TurnCounter turns;
  SampleReader r({BoxType::Quadrel, 1, kStandardWidth}, turns);
  EXPECT_EQ(h.Run(r), LinkEnd::Done);
  // A reset reply ends the reader normally but with no sample, and BoxWasReset tells the caller a
  // handshake is needed.
  EXPECT_TRUE(r.BoxWasReset());
  EXPECT_FALSE(r.Sample());
}

TEST(SampleReader, CamProExchangeAndItsSecondWaitLimit) {
  LinkHarness h;
  h.peer = [](const std::string& c) {
    // The first request gets two bytes back and the single-byte follow-up gets three; the test
    // expects these to give rotary 5 and linear 16.
    if (c == std::string("\x0B\x05\x01", 3)) return std::string("\x05\x00", 2);
    return std::string("\x10\x00\x00", 3);
  };
  TurnCounter turns;
  SampleReader r({BoxType::CamProPlus, 1, kStandardWidth}, turns);
  EXPECT_EQ(h.Run(r), LinkEnd::Done);
  EXPECT_EQ(h.sent, (std::vector<std::string>{std::string("\x0B\x05\x01", 3), "\x02"}));
  ASSERT_TRUE(r.Sample());
  EXPECT_EQ(r.Sample()->rotary, 5);
  EXPECT_EQ(r.Sample()->linear, 16);

  // A box that stops after the first two bytes times out in three seconds.
  LinkHarness silent;
  silent.peer = [](const std::string& c) {
    return c == std::string("\x0B\x05\x01", 3) ? std::string("\x05\x00", 2) : std::string();
  };
  silent.dialogs.ExpectQuestion("Electronics not responding", Answer::No);
  SampleReader r2({BoxType::CamProPlus, 1, kStandardWidth}, turns);
  double start = silent.Now();
  EXPECT_EQ(silent.Run(r2), LinkEnd::Failed);
  // Each of the two attempts takes 0.01 s plus the 3 s limit on the missing reply.
  EXPECT_NEAR(silent.Now() - start, 2 * (0.01 + 3.0), 1e-9);
}

TEST(LinkSession, ReconnectsAfterABoxResetAndScalesSamples) {
  LinkHarness h;
  int rde = 0;
  h.peer = [&](const std::string& c) {
    // The box is power-cycled after its second sample.
    if (c == QuadrelCommand("RDE") && ++rde >= 3 && rde <= 4) return "RDE" + kMarker + "> ";
    return Box(c);
  };
  LinkState state;
  // These factors turn the box's readings into degrees and lift; the first sample comes out as 360
  // degrees and 1.0 lift.
  LinkScaling scaling{0.036, 0.001, kStandardWidth};
  LinkSession s(state, {BoxType::Quadrel, 1, kStandardWidth}, scaling, 4);
  EXPECT_EQ(h.Run(s), LinkEnd::Done);
  EXPECT_TRUE(state.boxInitialised);
  ASSERT_EQ(s.Samples().size(), 4u);
  EXPECT_DOUBLE_EQ(s.Samples()[0].degrees, 360.0);
  EXPECT_DOUBLE_EQ(s.Samples()[0].lift, 1.0);
  // The first two RDE requests give samples, the third and fourth get the reset reply, and then
  // the session repeats the full handshake and reads the last two samples.
  std::vector<std::string> expected =
      Commands({"CDNNYY", "CANN", "SS", "RS", "RDE", "RDE", "RDE", "RDE", "CDNNYY", "CANN", "SS", "RS", "RDE", "RDE"});
  EXPECT_EQ(h.sent, expected);
}

// A sink that asks for a pause gets its next sample 0.1 s later, none lost.
TEST(SampleStream, PauseThenContinueDelaysTheNextRequest) {
  LinkHarness h;
  h.peer = [&](const std::string& c) { return Box(c); };
  LinkState state;
  std::vector<double> times;
  SampleStream s(state, {BoxType::Quadrel, 1, kStandardWidth}, {0.036, 0.001, kStandardWidth},
                 [&](const LinkSample&, double now) {
                   times.push_back(now);
                   // The sink asks for a pause after each of the first two samples and stops at
                   // the third.
                   return times.size() >= 3 ? StreamGo::Stop : StreamGo::PauseThenContinue;
                 });
  EXPECT_EQ(h.Run(s), LinkEnd::Done);
  ASSERT_EQ(times.size(), 3u);
  // Each gap is at least kSamplePause, and all three samples are counted, so pausing loses none.
  EXPECT_GE(times[1] - times[0], kSamplePause);
  EXPECT_GE(times[2] - times[1], kSamplePause);
  EXPECT_EQ(s.SamplesRead(), 3);
}

}  // namespace
}  // namespace lobrix
