/*
 * Drives the Quadrel II start-up and the port probe as engines that never touch the port. Each
 * call takes the time and any new bytes or answer, and returns a LinkStep saying what to discard,
 * send, show or ask, and when to wake next. QuadrelHandshake settles first, then sends one command
 * at a time: OnBytes gathers the reply until its prompt or the buffer limit, OnTimer counts silent
 * waits, and both hand the outcome to Act, which picks the next command from the state. Repeated
 * silence or refusal becomes a question, and OnAnswer either retries or ends. QuadrelProbe sends a
 * single RZ and records whether the answer holds "Unknown".
 */
#include "acquisition/handshake.h"

#include <algorithm>

#include "acquisition/link_protocol.h"

namespace lobrix {
namespace {

// Input left over from before is dropped; the box gets a moment to settle.
constexpr double kSettleSeconds = 0.1;

// Gives the text of the command each state awaits a reply to. It serves both as the command sent
// and as the echo IsReplyAccepted checks.
const char* CommandText(HandshakeState s) {
  switch (s) {
    case HandshakeState::AfterRf: return "RF";
    case HandshakeState::AfterRde: return "RDE";
    case HandshakeState::AfterCdnnyy: return "CDNNYY";
    case HandshakeState::AfterCann: return "CANN";
    case HandshakeState::AfterSs: return "SS";
    case HandshakeState::AfterRs: return "RS";
  }
  return "";
}

LinkQuestion NoResponseQuestion() {
  return {
      "No response from Quadrel II.  Power down Quadrel for 2 seconds, power up for 5 seconds, then click on OK "
      "to try again.\r\n\r\nClick 'N' to stop trying to connect.",
      "Try Again?", QuestionButtons::YesNo, Answer::Yes};
}

LinkQuestion RefusedQuestion() {
  return {
      "Quadrel II not responding.  Check your serial cable connections.  Restart your computer and the Quadrel II "
      "(power both down, then power back up) and try again.",
      "Try Again?", QuestionButtons::YesNo, Answer::Yes};
}

const char* kLostCommunications =
    "Quadrel has lost communications and must be reinitialized.  This means you yave lost your cam timing index "
    "between various lobes.";

}  // namespace

// Nothing is sent yet: the settle timer brings OnTimer in the Settling phase, which sends state_.
// The short check begins with RF, the full handshake with CDNNYY.
LinkStep QuadrelHandshake::Start(double now) {
  phase_ = Phase::Settling;
  state_ = shortCheck_ ? HandshakeState::AfterRf : HandshakeState::AfterCdnnyy;
  deadline_ = now + kSettleSeconds;
  LinkStep step;
  step.discardInput = true;
  step.wakeAt = deadline_;
  return step;
}

// Every send clears the reply and resets both clocks: deadline_ is the wait for the next bytes,
// and replyEnd_ is the hard limit for the whole reply. SS goes out with its binary argument, every
// other state as plain command text.
LinkStep QuadrelHandshake::Send(HandshakeState next, double now) {
  state_ = next;
  phase_ = Phase::Waiting;
  reply_.clear();
  deadline_ = now + kHandshakeReplySeconds;
  replyEnd_ = now + kReplyOverallSeconds;
  LinkStep step;
  step.send = next == HandshakeState::AfterSs ? QuadrelSetSpeedCommand() : QuadrelCommand(CommandText(next));
  step.wakeAt = deadline_;
  return step;
}

LinkStep QuadrelHandshake::Wait() const { return WaitUntil(deadline_); }

LinkStep QuadrelHandshake::End(LinkEnd end) {
  phase_ = Phase::Ended;
  LinkStep step;
  step.end = end;
  return step;
}

LinkStep QuadrelHandshake::OnBytes(std::string_view bytes, double now) {
  // While settling, bytes are ignored and the settle timer is kept; once ended, or while a
  // question is open, they give an empty step.
  if (phase_ != Phase::Waiting) return phase_ == Phase::Settling ? Wait() : LinkStep{};
  AppendToReply(reply_, bytes);
  // A reply that fills the receive buffer without its prompt is garbage:
  // refused like a wrong one.
  const bool overflowing = reply_.size() >= kReplyBufferBytes;
  if (!overflowing && !IsReplyComplete(reply_)) {
    // The box is still talking, but not past the reply's end.
    deadline_ = std::min(now + kHandshakeReplySeconds, replyEnd_);
    return Wait();
  }
  // A moved-from string has unspecified contents, so reply_ is cleared explicitly.
  std::string reply = std::move(reply_);
  reply_.clear();
  if (overflowing || !IsReplyAccepted(reply, CommandText(state_))) {
    // The sixth refused reply since the last Yes to the refusal question asks the user, and
    // earlier ones act like an empty reply. An accepted reply resets failedPolls_ but not this
    // count.
    if (++refusedReplies_ > kPollsBeforeAsking) {
      phase_ = Phase::AskingRefused;
      LinkStep step;
      step.question = RefusedQuestion();
      return step;
    }
    return Act(ReplyKind::Empty, reply, now);
  }
  failedPolls_ = 0;
  return Act(ReplyKind::Accepted, reply, now);
}

LinkStep QuadrelHandshake::OnTimer(double now) {
  // The settle timer ends by sending the first command; while waiting, a timer before the deadline
  // just waits again, since OnBytes may have moved the deadline.
  if (phase_ == Phase::Settling) return Send(state_, now);
  if (phase_ != Phase::Waiting) return {};
  if (now < deadline_) return Wait();
  // Each expired wait is a failed poll: the sixth asks the user, and earlier ones act like an
  // empty reply.
  if (++failedPolls_ > kPollsBeforeAsking) {
    phase_ = Phase::AskingNoResponse;
    LinkStep step;
    step.question = NoResponseQuestion();
    return step;
  }
  return Act(ReplyKind::Empty, {}, now);
}

LinkStep QuadrelHandshake::OnAnswer(Answer answer, double now) {
  bool noResponse = phase_ == Phase::AskingNoResponse;
  if (!noResponse && phase_ != Phase::AskingRefused) return {};
  // No to either question: nothing is recorded with a box that is not ready.
  if (answer != Answer::Yes) return End(LinkEnd::Failed);
  // Yes clears only the counter that led to the question, and Act then sees a Retry.
  if (noResponse)
    failedPolls_ = 0;
  else
    refusedReplies_ = 0;
  return Act(ReplyKind::Retry, {}, now);
}

LinkStep QuadrelHandshake::Act(ReplyKind kind, const std::string& reply, double now) {
  using S = HandshakeState;
  // In the full handshake an empty reply resends the same command, and Retry restarts from CDNNYY,
  // which for CDNNYY itself is a plain resend. Any outcome for RF, even silence, moves on to RDE.
  switch (state_) {
    case S::AfterCdnnyy: return Send(kind == ReplyKind::Accepted ? S::AfterCann : S::AfterCdnnyy, now);
    case S::AfterCann:
      if (kind == ReplyKind::Retry) return Restart(now);
      return Send(kind == ReplyKind::Accepted ? S::AfterSs : S::AfterCann, now);
    case S::AfterSs:
      if (kind == ReplyKind::Retry) return Restart(now);
      return Send(kind == ReplyKind::Accepted ? S::AfterRs : S::AfterSs, now);
    case S::AfterRs:
      // An empty or refused reply to "RS" is asked again, like the steps before.
      if (kind == ReplyKind::Retry) return Restart(now);
      if (kind == ReplyKind::Empty) return Send(S::AfterRs, now);
      // A full handshake reinitialises the box, so the index is not kept.
      indexKept_ = false;
      return End(LinkEnd::Done);
    case S::AfterRf: return Send(S::AfterRde, now);
    case S::AfterRde: {
      if (kind == ReplyKind::Empty) return Send(S::AfterRf, now);
      // A reset signature means the box lost its counters, so the full handshake runs and the user
      // is told the index is gone.
      if (kind == ReplyKind::Retry || IsShortResetReply(reply)) {
        LinkStep step = Restart(now);
        step.messages.push_back({kLostCommunications, ""});
        return step;
      }
      indexKept_ = true;
      return End(LinkEnd::Done);
    }
  }
  return End(LinkEnd::Failed);
}

LinkStep QuadrelProbe::Start(double now) {
  // Waits 0.1 s like the handshake's settle; replyEnd_ set here is replaced once RZ goes out.
  deadline_ = now + 0.1;
  replyEnd_ = deadline_ + kReplyOverallSeconds;
  LinkStep step;
  step.discardInput = true;
  step.wakeAt = deadline_;
  return step;
}

LinkStep QuadrelProbe::OnBytes(std::string_view bytes, double now) {
  LinkStep step;
  // Bytes before RZ is sent are stale, so only the wake time is kept.
  if (!sent_) {
    step.wakeAt = deadline_;
    return step;
  }
  AppendToReply(reply_, bytes);
  if (IsReplyComplete(reply_) || reply_.size() >= kReplyBufferBytes) {
    // A buffer filled without a prompt ends the probe as not found.
    found_ = IsReplyComplete(reply_) && reply_.find("Unknown") != std::string::npos;
    step.end = LinkEnd::Done;
    return step;
  }
  deadline_ = std::min(now + kHandshakeReplySeconds, replyEnd_);
  step.wakeAt = deadline_;
  return step;
}

LinkStep QuadrelProbe::OnTimer(double now) {
  LinkStep step;
  if (!sent_) {
    sent_ = true;
    step.send = QuadrelCommand("RZ");
    replyEnd_ = now + kReplyOverallSeconds;
  } else if (now >= deadline_ && ++failedPolls_ > kPollsBeforeAsking) {
    found_ = reply_.find("Unknown") != std::string::npos;
    step.end = LinkEnd::Done;
    return step;
  }
  deadline_ = now + kHandshakeReplySeconds;
  step.wakeAt = deadline_;
  return step;
}

}  // namespace lobrix
