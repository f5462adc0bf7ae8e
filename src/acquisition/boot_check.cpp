/*
 * Runs the boot check as a LinkEngine, with phase_ routing each call. Start asks the operator to
 * power the box down, and a Yes opens a wait in which everything the box sends is kept as its boot
 * text. When that wait ends, the text is shown as a message, and a timer at the same instant then
 * sends a carriage return. The reply decides the verdict. A No ends the check Cancelled; every
 * other ending goes through Finish, which stores the verdict and ends Done.
 */
#include "acquisition/boot_check.h"

#include "acquisition/link_protocol.h"
#include "base/text.h"

namespace lobrix {
namespace {

// Time allowed after Yes to switch the box on before the wait ends empty.
constexpr double kPowerUpSeconds = 10;
constexpr double kQuietSeconds = 3;
constexpr size_t kBootTalking = 10;  // from here on, growth moves the deadline
// Boot text of this size ends the wait at once, even while the box is still talking.
constexpr size_t kBootLimit = 32000;
constexpr size_t kReplyEnough = 14;  // more than this ends the reply wait

}  // namespace

// Example: "A\0B\0" gives "A\r\nB\0", because a NUL in the first or last place is kept as it is.
std::string BootTextShown(std::string_view received) {
  std::string out;
  for (size_t i = 0; i < received.size(); ++i) {
    if (received[i] == '\0' && i > 0 && i + 1 < received.size())
      out += "\r\n";
    else
      out += received[i];
  }
  return out;
}

// Start leaves the phase at Asking, so only the answer to this question moves the check on; input
// already in the port is discarded before asking.
LinkStep BootCheck::Start(double) {
  std::string port = MessageNumber(port_);
  if (!openError_.empty())
    return Finish(BootVerdict::NotOpened, "Com Port" + port + " could not be opened: " + openError_);
  LinkStep step;
  step.discardInput = true;
  step.question = LinkQuestion{
      "This test lets you see what the Quadrel says when it 'boots up', which is handy for troubleshooting problems.  "
      "It consists of these steps:\r\n\r\n1)  Turn power off to the Quadrel.\r\n\r\n2)  Attach Quadrel cable to "
      "Quadrel and to Com Port" +
          port +
          ".\r\n\r\n3)  Click on Yes to clear this message.\r\n\r\n4)  Within 10 seconds of clicking on Yes, turn "
          "power "
          "On to Quadrel and wait about 10 seconds for the program to display the Quadrel's boot message.\r\n\r\nDo "
          "you want to continue?",
      "Continue Checking Boot Message?", QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning};
  return step;
}

LinkStep BootCheck::Wait() const {
  LinkStep step;
  step.wakeAt = deadline_;
  return step;
}

LinkStep BootCheck::OnAnswer(Answer answer, double now) {
  if (phase_ != Phase::Asking) return {};
  if (answer != Answer::Yes) {
    phase_ = Phase::Ended;
    verdict_ = BootVerdict::Declined;
    LinkStep step;
    step.end = LinkEnd::Cancelled;
    return step;
  }
  // lastSpan_ stays 10 unless at least kBootTalking bytes arrive, and it is reused as the length
  // of the reply wait.
  phase_ = Phase::BootWait;
  deadline_ = now + kPowerUpSeconds;
  lastSpan_ = kPowerUpSeconds;
  return Wait();
}

LinkStep BootCheck::OnBytes(std::string_view bytes, double now) {
  if (bytes.empty()) return Wait();
  if (phase_ == Phase::BootWait) {
    boot_.append(bytes);
    // Under 10 bytes the power-up deadline stands. From 10 bytes on, each new piece pushes the
    // deadline 3 seconds past its arrival, so the wait ends 3 seconds after the box goes quiet.
    if (boot_.size() >= kBootTalking) {
      deadline_ = now + kQuietSeconds;
      lastSpan_ = kQuietSeconds;
    }
    if (boot_.size() >= kBootLimit) return EndBootWait(now);
    return Wait();
  }
  if (phase_ == Phase::ReplyWait) {
    reply_.append(bytes);
    // A reply of 15 bytes or more ends the wait at once; a shorter one waits for 3 seconds of
    // quiet.
    deadline_ = now + kQuietSeconds;
    if (reply_.size() > kReplyEnough) return EndReplyWait();
    return Wait();
  }
  // Input that comes while a message is open waits for the next phase.
  if (phase_ == Phase::ReplyPending) AppendToReply(reply_, bytes);
  return phase_ == Phase::Ended ? LinkStep{} : Wait();
}

LinkStep BootCheck::OnTimer(double now) {
  if (phase_ == Phase::ReplyPending) {
    // The message has been read: ask the box for its prompt.
    phase_ = Phase::ReplyWait;
    // The reply wait is 3 seconds after a talking boot, or 10 when the boot text stayed under 10
    // bytes.
    deadline_ = now + lastSpan_;
    LinkStep step = Wait();
    step.send = "\r";
    return step;
  }
  // Asking and Ended answer timers with an empty step.
  if (phase_ != Phase::BootWait && phase_ != Phase::ReplyWait) return {};
  if (now < deadline_) return Wait();
  return phase_ == Phase::BootWait ? EndBootWait(now) : EndReplyWait();
}

LinkStep BootCheck::EndBootWait(double now) {
  std::string shown = BootTextShown(boot_);
  // Text made only of spaces, tabs and line ends counts as nothing received.
  if (Trim(shown).empty() || shown.find_first_not_of(" \t\r\n") == std::string::npos)
    return Finish(BootVerdict::NothingReceived,
                  "Nothing was received.  Check cable and power connections, and that you are connected to Com Port" +
                      MessageNumber(port_) + ".  If you are, there may be a problem with the Quadrel box itself.");
  phase_ = Phase::ReplyPending;
  // A deadline of now makes the next timer turn ReplyPending into the carriage return without
  // further delay.
  deadline_ = now;
  LinkStep step = Wait();
  step.messages.push_back({"Boot Up Message:\r\n\r\n" + shown +
                               "\r\n\r\nClick on 'OK' and the program will then check to see if the Quadrel responds "
                               "to simple commands.  (After clicking on 'OK', please wait about 3 seconds.)",
                           ""});
  return step;
}

LinkStep BootCheck::EndReplyWait() {
  // Any '>' anywhere in the reply counts as the prompt: "\r\n>" is Responding, while "ERR" is
  // Unexpected.
  BootVerdict v = reply_.empty()                          ? BootVerdict::NotResponding
                  : reply_.find('>') != std::string::npos ? BootVerdict::Responding
                                                          : BootVerdict::Unexpected;
  const char* middle = v == BootVerdict::NotResponding ? " does NOT seem to be responding"
                       : v == BootVerdict::Responding  ? " seems to be responding"
                                                       : " gave an unexpected response";
  return Finish(v, std::string("The Quadrel") + middle + " to simple commands.");
}

LinkStep BootCheck::Finish(BootVerdict verdict, std::string text) {
  phase_ = Phase::Ended;
  verdict_ = verdict;
  LinkStep step;
  step.messages.push_back({std::move(text), ""});
  step.end = LinkEnd::Done;
  return step;
}

}  // namespace lobrix
