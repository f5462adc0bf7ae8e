/*
 * Reads one sample as a small state machine. Start and Request send the request and set a
 * deadline. OnBytes gathers the reply and decodes it. OnTimer repeats a timed-out request once,
 * then either reports a Quadrel reset or asks the user. OnAnswer starts over or fails. For the Cam
 * Pro Plus the exchange has two parts: the first two reply bytes are answered with a second
 * command, and only then is the whole reply decoded. An event that arrives in the wrong phase gets
 * a default LinkStep. The caller's TurnCounter carries rotary turns from one reader to the next.
 */
#include "acquisition/sample_reader.h"

#include "base/text.h"

namespace lobrix {

// The default button is No, so closing the dialog without a choice counts as giving up.
LinkQuestion ElectronicsNotRespondingQuestion(int comPort) {
  return {
      "Electronics not responding on Com Port" + MessageNumber(comPort) +
          " .\r\n\r\nBe sure the serial cable is connected to both the Electronics Interface and your computer, and "
          "the Interface is turned on.  If these were OK, then turn interface Off and then On to 'reset' the "
          "interface.\r\n\r\nTo test the com port, select 'No' below.  Then click on 'Help' at the top of the Main "
          "Screen, then select 'Test Com Ports'.\r\n\r\nTo try a different com port, select 'No' below.  Then click "
          "on 'Encoder' at the top of the Main Screen to set the Com Port number.\r\n\r\nDo you want to try connect "
          "again?\r\n\r\n(Select No to close this screen.)",
      "Electronics Not Responding", QuestionButtons::YesNo, Answer::No};
}

LinkStep SampleReader::Start(double now) {
  // Clearing the count gives a fresh reader its one repeat, because Request itself leaves the
  // count alone.
  timeouts_ = 0;
  return Request(now);
}

LinkStep SampleReader::Request(double now) {
  phase_ = Phase::Requesting;
  // Bytes from a request that timed out are dropped, so they are never decoded with the next
  // reply.
  reply_.clear();
  deadline_ = now + kSampleReplySeconds;
  LinkStep step;
  step.send = setup_.box == BoxType::CamProPlus ? std::string("\x0B\x05\x01", 3) : QuadrelCommand("RDE");
  step.wakeAt = deadline_;
  return step;
}

LinkStep SampleReader::Wait() const { return WaitUntil(deadline_); }

LinkStep SampleReader::OnBytes(std::string_view bytes, double now) {
  // Phases Asking and Ended ignore late bytes.
  if (phase_ != Phase::Requesting && phase_ != Phase::CamProSecond) return {};
  AppendToReply(reply_, bytes);
  LinkStep step;
  if (setup_.box == BoxType::Quadrel) {
    // The whole reply gathered so far is decoded again on each arrival, and an incomplete reply
    // keeps the same deadline.
    sample_ = DecodeQuadrelReply(reply_, setup_.width);
    if (!sample_) return Wait();
  } else if (phase_ == Phase::Requesting) {
    // The second command goes out only after at least two reply bytes have arrived.
    if (reply_.size() < 2) return Wait();
    // The second half of the exchange gets its own three seconds.
    phase_ = Phase::CamProSecond;
    deadline_ = now + kSampleReplySeconds;
    step.send = std::string(1, '\x02');
    step.wakeAt = deadline_;
    return step;
  } else {
    sample_ = DecodeCamProReply(reply_);
    if (!sample_) return Wait();
    // A count outside the turn is garbage: it must not move the turn counter.
    if (sample_->inRange) sample_->rotary = turns_.Apply(sample_->rotary);
  }
  phase_ = Phase::Ended;
  step.end = LinkEnd::Done;
  return step;
}

LinkStep SampleReader::OnTimer(double now) {
  if (phase_ != Phase::Requesting && phase_ != Phase::CamProSecond) return {};
  if (now < deadline_) return Wait();
  // The first timeout brings timeouts_ to 1 and repeats the request; the second brings it to 2 and
  // falls through.
  if (++timeouts_ < 2) return Request(now);
  LinkStep step;
  // Done without a sample means callers must check BoxWasReset before dereferencing Sample.
  if (setup_.box == BoxType::Quadrel && BeginsWithResetSignature(reply_)) {
    boxReset_ = true;
    phase_ = Phase::Ended;
    step.end = LinkEnd::Done;
    return step;
  }
  phase_ = Phase::Asking;
  step.question = ElectronicsNotRespondingQuestion(setup_.comPort);
  return step;
}

LinkStep SampleReader::OnAnswer(Answer answer, double now) {
  if (phase_ != Phase::Asking) return {};
  if (answer == Answer::Yes) {
    // A Yes grants the request and its one repeat again.
    timeouts_ = 0;
    return Request(now);
  }
  phase_ = Phase::Ended;
  LinkStep step;
  step.end = LinkEnd::Failed;
  return step;
}

}  // namespace lobrix
