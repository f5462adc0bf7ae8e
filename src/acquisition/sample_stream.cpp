/*
 * Chains child engines into a recording run. A QuadrelHandshake runs when connecting, then one
 * SampleReader per sample, and every event is forwarded to the child in current_. Follow decides
 * what happens when a child is done: a handshake leads to a sample, a reset leads to reconnecting,
 * an out-of-range sample is counted and read again, and a good sample is scaled and handed to the
 * sink. Counts of resets and bad samples in a row lead to the stream's own not-responding
 * question, which OnAnswer handles. A hold, or a sink's pause, leaves current_ empty and lets the
 * timer bring the next request.
 */
#include "acquisition/sample_stream.h"

#include "acquisition/handshake.h"

namespace lobrix {
namespace {

// Seconds between checks of the hold while no sample is being asked for.
constexpr double kHoldPoll = 0.05;

}  // namespace

LinkStep SampleStream::Start(double now) {
  // The Cam Pro Plus is read without a handshake; the Quadrel connects first.
  if (setup_.box == BoxType::CamProPlus) return NextSample(now);
  return Connect(now);
}

LinkStep SampleStream::Connect(double now) {
  connecting_ = true;
  // After the handshake succeeds, Follow sets state_.boxInitialised, so later handshakes are made
  // with it true until a reset clears it.
  current_ = std::make_unique<QuadrelHandshake>(state_.boxInitialised);
  return Follow(current_->Start(now), now);
}

LinkStep SampleStream::NextSample(double now) {
  connecting_ = false;
  // While the hold is on, no child runs and each timer tick calls NextSample again to check the
  // hold.
  if (hold_ && hold_()) {
    current_.reset();
    holding_ = true;
    return WaitUntil(now + kHoldPoll);
  }
  holding_ = false;
  current_ = std::make_unique<SampleReader>(setup_, state_.turns);
  return Follow(current_->Start(now), now);
}

LinkStep SampleStream::OnBytes(std::string_view bytes, double now) {
  // Bytes that arrive during a hold only keep the poll going.
  if (!current_) return holding_ ? WaitUntil(now + kHoldPoll) : LinkStep{};
  return Follow(current_->OnBytes(bytes, now), now);
}

LinkStep SampleStream::OnTimer(double now) {
  if (holding_) return NextSample(now);
  if (!current_) return {};
  return Follow(current_->OnTimer(now), now);
}

LinkStep SampleStream::OnAnswer(Answer answer, double now) {
  // asking_ marks the stream's own question, which takes precedence over forwarding to a child.
  if (asking_) {
    asking_ = false;
    if (answer != Answer::Yes) {
      current_.reset();
      LinkStep step;
      step.end = LinkEnd::Failed;
      return step;
    }
    // A nonzero reset count means the question came from resets, so the box needs a handshake.
    // Otherwise it came from bad samples and reading simply goes on. Both counts restart from
    // zero.
    const bool reconnect = resetsInRow_ > 0;
    resetsInRow_ = 0;
    badInRow_ = 0;
    return reconnect ? Connect(now) : NextSample(now);
  }
  if (!current_) return {};
  return Follow(current_->OnAnswer(answer, now), now);
}

LinkStep SampleStream::AskNotResponding() {
  current_.reset();
  asking_ = true;
  LinkStep step;
  step.question = ElectronicsNotRespondingQuestion(setup_.comPort);
  return step;
}

LinkStep SampleStream::Follow(LinkStep step, double now) {
  // A step that is neither Running nor Done ends the stream: the child is dropped and its step is
  // passed up unchanged.
  if (step.end == LinkEnd::Running) return step;
  if (step.end != LinkEnd::Done) {
    current_.reset();
    return step;
  }
  LinkStep next;
  if (connecting_) {
    // The cast holds because connecting_ is true only between Connect and the next NextSample,
    // while current_ is the handshake.
    auto* h = static_cast<QuadrelHandshake*>(current_.get());
    if (!h->IndexKept()) indexLost_ = true;
    state_.boxInitialised = true;
    next = NextSample(now);
  } else {
    auto* r = static_cast<SampleReader*>(current_.get());
    if (r->BoxWasReset()) {
      state_.boxInitialised = false;
      // With kResetsBeforeAsking at 3, resets one to three reconnect and the fourth in a row asks.
      next = ++resetsInRow_ > kResetsBeforeAsking ? AskNotResponding() : Connect(now);
    } else if (!r->Sample()->inRange) {
      ++badSamples_;
      // With kBadSamplesBeforeAsking at 5, the sixth bad sample in a row asks; a bad sample leaves
      // resetsInRow_ as it is.
      next = ++badInRow_ > kBadSamplesBeforeAsking ? AskNotResponding() : NextSample(now);
    } else {
      resetsInRow_ = 0;
      badInRow_ = 0;
      const RawSample& raw = *r->Sample();
      ++samplesRead_;
      LinkSample sample{raw, scaling_.degreesPerCount * static_cast<double>(raw.rotary),
                        scaling_.liftPerCount * static_cast<double>(raw.linear)};
      const StreamGo go = sink_(sample, now);
      // Stop returns the reader's Done step, so the stream ends as Done with that step's messages
      // and bytes.
      if (go == StreamGo::Stop) {
        current_.reset();
        return step;
      }
      if (go == StreamGo::PauseThenContinue) {
        // The timer brings the next request, as after a hold.
        current_.reset();
        holding_ = true;
        next = WaitUntil(now + kSamplePause);
      } else {
        next = NextSample(now);
      }
    }
  }
  // The finished child's messages come before those of the next step, and its bytes are sent
  // before the next request's.
  step.messages.insert(step.messages.end(), next.messages.begin(), next.messages.end());
  next.messages = std::move(step.messages);
  next.send = step.send + next.send;
  return next;
}

}  // namespace lobrix
