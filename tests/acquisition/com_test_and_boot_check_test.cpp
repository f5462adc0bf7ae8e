/*
 * Drives the com port test and the boot check through LinkHarness. The harness runs a simulated
 * link: its peer function answers each write, Inject schedules bytes at a given time, Now reads
 * the simulated clock, and dialogs records messages and scripted answers. sent and sentAt record
 * each write and its time. The tests check the verdict, the exact dialog text, what was written
 * and when, and how long each wait lasted.
 */
#include <gtest/gtest.h>

#include "acquisition/boot_check.h"
#include "acquisition/com_port_test.h"
#include "acquisition/link_harness.h"

namespace lobrix {
namespace {

const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";

// Builds the expected message: a "Sent" block with the alphabet, a "Received" block with what came
// back, each quoted and padded with CR LF pairs, then the verdict.
std::string Verdict(const std::string& received, const std::string& verdict) {
  return "Sent to Com 2\r\n\r\n      \"" + kAlphabet + "\"\r\n\r\nReceived from Com 2\r\n\r\n      \"" + received +
         "\"\r\n\r\n" + verdict;
}

TEST(ComPortTest, VerdictsByWhatComesBack) {
  struct Case {
    const char* label;
    std::function<std::string(const std::string&)> peer;
    ComTestVerdict verdict;
    std::string message;
  } cases[] = {
      {"paper clip: echo", [](const std::string& s) { return s; }, ComTestVerdict::TalkingCorrectly,
       Verdict(kAlphabet,
               "Com port is talking correctly.\r\n\r\nTo double check, remove the paper clip and repeat test to check "
               "to see that the Com Port no longer 'talks correctly'.")},
      {"no clip: silent", [](const std::string&) { return std::string(); }, ComTestVerdict::NotResponding,
       Verdict(" ", "Com port NOT responding.  Check paper clip, cable, etc. and repeat.")},
      {"one byte dropped", [](const std::string& s) { return s.size() > 3 ? s.substr(0, 10) + s.substr(11) : s; },
       ComTestVerdict::Garbled,
       Verdict("abcdefghijlmnopqrstuvwxyz", "Com port NOT talking correctly or dropping characters.")},
      {"modem", [](const std::string& s) { return s == "AT\r" ? std::string("AT\r\r\nOK\r\n") : std::string(); },
       ComTestVerdict::Modem, "This port appears to be a Modem port and can not be used with this hardware."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LinkHarness h;
    h.peer = c.peer;
    ComPortTest t(2, "");
    EXPECT_EQ(h.Run(t), LinkEnd::Done);
    EXPECT_EQ(t.Verdict(), c.verdict);
    EXPECT_EQ(h.dialogs.Messages(), std::vector<std::string>{c.message});
    // A modem reply ends the test after one write; every other case writes twice.
    EXPECT_EQ(h.sent.size(), c.verdict == ComTestVerdict::Modem ? 1u : 2u);
  }
}

TEST(ComPortTest, ModemOkArrivingLateIsCaughtBySecondRead) {
  LinkHarness h;
  h.peer = [&](const std::string& s) {
    // "OK" arrives 0.15 s after the echo of AT and is still seen as a modem answer.
    if (s == "AT\r") h.Inject(h.Now() + 0.15, "\r\nOK\r\n");
    return s;  // echo first
  };
  ComPortTest t(1, "");
  h.Run(t);
  EXPECT_EQ(t.Verdict(), ComTestVerdict::Modem);
}

TEST(ComPortTest, LeftoversOfTheFirstPassAreNotTheAnswerOfTheSecond) {
  LinkHarness h;
  // A slow device: the echo of "AT" comes after the first pass read.
  h.peer = [&](const std::string& s) {
    // The echo of AT arrives 3.05 s later. The expected NotResponding shows these late bytes are
    // not taken as the answer to the alphabet.
    if (s == "AT\r") h.Inject(h.Now() + 3.05, "AT\r");
    return std::string();
  };
  ComPortTest t(2, "");
  h.Run(t);
  EXPECT_EQ(t.Verdict(), ComTestVerdict::NotResponding);
}

TEST(ComPortTest, PortThatCannotOpenSaysWhyAtOnce) {
  LinkHarness h;
  ComPortTest t(4, "/dev/ttyS3: Permission denied");
  double start = h.Now();
  EXPECT_EQ(h.Run(t), LinkEnd::Done);
  // No simulated time passes and nothing is written when the port could not be opened.
  EXPECT_EQ(h.Now(), start);
  EXPECT_EQ(t.Verdict(), ComTestVerdict::NotOpened);
  EXPECT_EQ(h.dialogs.Messages(),
            std::vector<std::string>{"Com port NOT responding.  Check paper clip, cable, etc. and repeat.\r\n\r\nCom "
                                     "Port 4 could not be opened: /dev/ttyS3: Permission denied"});
  EXPECT_TRUE(h.sent.empty());
}

TEST(BootCheck, ShowsTheBootMessageThenTheAnswerToCr) {
  LinkHarness h;
  h.dialogs.ExpectQuestion("Attach Quadrel cable to Quadrel and to Com Port 1.", Answer::Yes);
  h.peer = [](const std::string& s) { return s == "\r" ? std::string("\r\n> ") : std::string(); };
  // Power comes on four seconds after Yes; the message comes in two bursts.
  h.Inject(h.Now() + 4, std::string("Quadrel II\0v2.1", 15));
  h.Inject(h.Now() + 6, std::string("\0Ready\0", 7));
  BootCheck b(1, "");
  EXPECT_EQ(h.Run(b), LinkEnd::Done);
  EXPECT_EQ(b.Verdict(), BootVerdict::Responding);
  ASSERT_EQ(h.dialogs.Messages().size(), 2u);
  EXPECT_EQ(h.dialogs.Messages()[0],
            "Boot Up Message:\r\n\r\nQuadrel II\r\nv2.1\r\nReady" + std::string(1, '\0') +
                "\r\n\r\nClick on 'OK' and the program will then check to see if the Quadrel responds to simple "
                "commands.  (After clicking on 'OK', please wait about 3 seconds.)");
  EXPECT_EQ(h.dialogs.Messages()[1], "The Quadrel seems to be responding to simple commands.");
  // The only write is the CR sent after the boot text.
  EXPECT_EQ(h.sent, std::vector<std::string>{"\r"});
  EXPECT_EQ(h.dialogs.Transcript()[0].title, "Continue Checking Boot Message?");
  EXPECT_EQ(h.dialogs.Transcript()[0].icon, QuestionIcon::Warning);
}

TEST(BootCheck, Outcomes) {
  struct Case {
    const char* label;
    Answer answer;
    std::string boot;
    std::string reply;
    BootVerdict verdict;
    std::string lastMessage;
  } cases[] = {
      {"nothing", Answer::Yes, "", "", BootVerdict::NothingReceived,
       "Nothing was received.  Check cable and power connections, and that you are connected to Com Port 1.  If you "
       "are, there may be a problem with the Quadrel box itself."},
      {"silent after boot", Answer::Yes, "Quadrel II v2.1", "", BootVerdict::NotResponding,
       "The Quadrel does NOT seem to be responding to simple commands."},
      {"odd reply", Answer::Yes, "Quadrel II v2.1", "?? what", BootVerdict::Unexpected,
       "The Quadrel gave an unexpected response to simple commands."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LinkHarness h;
    h.dialogs.ExpectQuestion("", c.answer);
    h.peer = [&](const std::string&) { return c.reply; };
    // An empty boot string injects nothing, which gives NothingReceived.
    if (!c.boot.empty()) h.Inject(h.Now() + 2, c.boot);
    BootCheck b(1, "");
    EXPECT_EQ(h.Run(b), LinkEnd::Done);
    EXPECT_EQ(b.Verdict(), c.verdict);
    ASSERT_FALSE(h.dialogs.Messages().empty());
    EXPECT_EQ(h.dialogs.Messages().back(), c.lastMessage);
  }
}

// Answering No cancels before anything is shown. An unopened port still finishes with Done and a
// single message.
TEST(BootCheck, NoLeavesAtOnceAndAnUnopenedPortIsSaid) {
  LinkHarness h;
  h.dialogs.ExpectQuestion("", Answer::No);
  BootCheck b(1, "");
  EXPECT_EQ(h.Run(b), LinkEnd::Cancelled);
  EXPECT_TRUE(h.dialogs.Messages().empty());

  LinkHarness h2;
  BootCheck b2(3, "/dev/ttyS2: No such file or directory");
  EXPECT_EQ(h2.Run(b2), LinkEnd::Done);
  EXPECT_EQ(b2.Verdict(), BootVerdict::NotOpened);
  EXPECT_EQ(h2.dialogs.Messages(),
            std::vector<std::string>{"Com Port 3 could not be opened: /dev/ttyS2: No such file or directory"});
}

TEST(BootCheck, LongBootMessageInBurstsIsReadUntilItStops) {
  LinkHarness h;
  h.dialogs.ExpectQuestion("", Answer::Yes);
  double t0 = h.Now();
  // Bursts come every 2.5 s from 1 s, the last at 23.5 s. Each gap is under 3 s, so the wait keeps
  // going until 26.5 s.
  for (int i = 0; i < 10; ++i) h.Inject(t0 + 1 + 2.5 * i, "line " + std::to_string(i) + " of boot text\n");
  BootCheck b(1, "");
  h.Run(b);
  EXPECT_NE(b.BootMessage().find("line 9 of boot text"), std::string::npos);
  // The last burst came at 23.5 s; the wait ended three seconds later.
  ASSERT_EQ(h.sentAt.size(), 1u);
  EXPECT_NEAR(h.sentAt[0] - t0, 26.5, 1e-9);
}

TEST(BootCheck, WaitLengthsOfTheBootMessageAndTheReply) {
  // Times are seconds after Yes; the reply times after the CR.
  struct Case {
    const char* label;
    std::string boot;   // arrives 2 s after Yes
    std::string reply;  // the box's answer to the CR
    double crAt;
    double endAfterCr;
    BootVerdict verdict;
  } cases[] = {
      // Ten characters or more: the wait ends 3 s after the last growth, and
      // the silent reply is waited for 3 s.
      {"talkative box, silent reply", "Quadrel II v2.1", "", 5, 3, BootVerdict::NotResponding},
      // Fewer than ten never move the deadline: 10 s, then 10 s for the reply.
      {"short boot, silent reply", "Q2", "", 10, 10, BootVerdict::NotResponding},
      // One reply character is enough to cut the wait to 3 s after it.
      {"short boot, one reply character", "Q2", "?", 10, 3.01, BootVerdict::Unexpected},
      // More than fourteen end the wait at once.
      {"long reply", "Quadrel II v2.1", "Quadrel II v2.1 >", 5, 0.01, BootVerdict::Responding},
  };
  // Boot text arrives at 2 s. The 0.01 s offsets come from the reply arriving 0.01 s after the CR.
  // The 17-character long reply is over fourteen, so it ends the wait on arrival.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LinkHarness h;
    h.dialogs.ExpectQuestion("", Answer::Yes);
    h.peer = [&](const std::string&) { return c.reply; };
    double t0 = h.Now();
    h.Inject(t0 + 2, c.boot);
    BootCheck b(1, "");
    EXPECT_EQ(h.Run(b), LinkEnd::Done);
    ASSERT_EQ(h.sentAt.size(), 1u);
    EXPECT_NEAR(h.sentAt[0] - t0, c.crAt, 1e-9);
    EXPECT_NEAR(h.Now() - h.sentAt[0], c.endAfterCr, 1e-9);
    EXPECT_EQ(b.Verdict(), c.verdict);
  }
}

TEST(BootCheck, NulsOnlyInsideBecomeLineBreaks) {
  // Only NULs with text on both sides become CR LF; the leading and trailing NULs stay.
  EXPECT_EQ(BootTextShown(std::string("\0a\0b\0", 5)), std::string("\0a\r\nb\0", 6));
}

}  // namespace
}  // namespace lobrix
