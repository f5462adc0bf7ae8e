/*
 * Runs the loopback test as a LinkEngine in two passes. Pass 1 sends "AT\r" and looks for an "OK"
 * in any case, which only a modem adds. Without one, pass 2 sends the alphabet, and the verdict
 * compares what came back with it exactly. Each pass waits up to 3 seconds for its expected byte
 * count, then reads on through short pauses so late bytes are kept. Finish stores the verdict and
 * report and ends the run Done.
 */
#include "acquisition/com_port_test.h"

#include "acquisition/link_protocol.h"
#include "base/text.h"

namespace lobrix {
namespace {

// Longest wait per pass for the expected bytes.
constexpr double kPassSeconds = 3.0;
// What is still on its way after the wait has ended.
constexpr double kPauseSeconds = 0.1;

const char* kModem = "This port appears to be a Modem port and can not be used with this hardware.";
const char* kNotResponding = "Com port NOT responding.  Check paper clip, cable, etc. and repeat.";
const char* kTalking =
    "Com port is talking correctly.\r\n\r\nTo double check, remove the paper clip and repeat test to check to see "
    "that the Com Port no longer 'talks correctly'.";
const char* kGarbled = "Com port NOT talking correctly or dropping characters.";

// The match ignores case, so "ok" and "Ok" count too.
bool HasOk(const std::string& s) { return ToUpperAscii(s).find("OK") != std::string::npos; }

}  // namespace

std::string ComPortEntry(int port) { return "Com Port " + MessageNumber(port); }

LinkStep ComPortTest::Start(double now) {
  if (!openError_.empty()) {
    // A port that cannot be opened would only end as "not responding"; say
    // why instead.
    return Finish(ComTestVerdict::NotOpened, std::string(kNotResponding) + "\r\n\r\nCom Port" + MessageNumber(port_) +
                                                 " could not be opened: " + openError_);
  }
  return Pass(1, now);
}

LinkStep ComPortTest::Pass(int pass, double now) {
  pass_ = pass;
  phase_ = Phase::Waiting;
  first_.clear();
  second_.clear();
  deadline_ = now + kPassSeconds;
  LinkStep step;
  // Whatever an earlier pass left in the port is not this pass's answer.
  step.discardInput = true;
  step.send = pass == 1 ? std::string("AT\r") : std::string(kComTestAlphabet);
  // The pass moves to its pause after 2 bytes for "AT\r", or 26 for the alphabet; bytes that
  // arrive later still join first_ during the pause.
  expected_ = pass == 1 ? 2 : 26;
  step.wakeAt = deadline_;
  return step;
}

LinkStep ComPortTest::Wait() const { return WaitUntil(deadline_); }

LinkStep ComPortTest::OnBytes(std::string_view bytes, double now) {
  switch (phase_) {
    case Phase::Waiting:
      AppendToReply(first_, bytes);
      // Reaching the count ends the wait early, and the pause still collects bytes for 0.1 s more.
      if (first_.size() >= expected_) {
        phase_ = Phase::Pausing;
        deadline_ = now + kPauseSeconds;
      }
      return Wait();
    case Phase::Pausing: AppendToReply(first_, bytes); return Wait();
    case Phase::SecondRead: AppendToReply(second_, bytes); return Wait();
    case Phase::Ended: break;
  }
  return {};
}

LinkStep ComPortTest::OnTimer(double now) {
  if (phase_ == Phase::Ended) return {};
  // A wait that times out short of the count still pauses before reading, so a slow or silent port
  // gets the same late-byte window.
  if (now < deadline_) return Wait();
  if (phase_ == Phase::Waiting) {
    phase_ = Phase::Pausing;
    deadline_ = now + kPauseSeconds;
    return Wait();
  }
  return AfterRead(now);
}

LinkStep ComPortTest::AfterRead(double now) {
  if (pass_ == 1) {
    if (phase_ == Phase::Pausing) {
      // A modem may still be sending its "OK" after the echo: read once more.
      phase_ = Phase::SecondRead;
      deadline_ = now + kPauseSeconds;
      return Wait();
    }
    // Only pass 1 has a second read. An "OK" in either read means a modem, which ends the test
    // before the alphabet is sent.
    if (HasOk(first_) || HasOk(second_)) return Finish(ComTestVerdict::Modem, kModem);
    return Pass(2, now);
  }
  const std::string sent = kComTestAlphabet;
  std::string received = first_;
  // Pass 2 looks only at first_: the exact alphabet passes, while "abdefg" or the alphabet
  // followed by extra bytes is Garbled.
  ComTestVerdict verdict = received.empty()   ? ComTestVerdict::NotResponding
                           : received == sent ? ComTestVerdict::TalkingCorrectly
                                              : ComTestVerdict::Garbled;
  // A single space keeps the quotes around an empty reply from closing on each other.
  std::string shown = received.empty() ? " " : received;
  std::string text = "Sent to Com" + MessageNumber(port_) + "\r\n\r\n      \"" + sent + "\"\r\n\r\nReceived from Com" +
                     MessageNumber(port_) + "\r\n\r\n      \"" + shown + "\"\r\n\r\n" +
                     (verdict == ComTestVerdict::NotResponding      ? kNotResponding
                      : verdict == ComTestVerdict::TalkingCorrectly ? kTalking
                                                                    : kGarbled);
  return Finish(verdict, text);
}

LinkStep ComPortTest::Finish(ComTestVerdict verdict, std::string text) {
  phase_ = Phase::Ended;
  verdict_ = verdict;
  report_ = std::move(text);
  LinkStep step;
  step.messages.push_back({report_, ""});
  step.end = LinkEnd::Done;
  return step;
}

}  // namespace lobrix
