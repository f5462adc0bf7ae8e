#include "acquisition/link_session.h"

#include "acquisition/handshake.h"

namespace lobrix {

LinkStep LinkSession::Start(double now) {
  if (setup_.box == BoxType::CamProPlus) return NextSample(now);
  return Connect(now);
}

LinkStep LinkSession::Connect(double now) {
  connecting_ = true;
  current_ = std::make_unique<QuadrelHandshake>(state_.boxInitialised);
  return Follow(current_->Start(now), now);
}

LinkStep LinkSession::NextSample(double now) {
  connecting_ = false;
  current_ = std::make_unique<SampleReader>(setup_, state_.turns);
  return Follow(current_->Start(now), now);
}

LinkStep LinkSession::OnBytes(std::string_view bytes, double now) {
  if (!current_) return {};
  return Follow(current_->OnBytes(bytes, now), now);
}

LinkStep LinkSession::OnTimer(double now) {
  if (!current_) return {};
  return Follow(current_->OnTimer(now), now);
}

LinkStep LinkSession::OnAnswer(Answer answer, double now) {
  if (!current_) return {};
  return Follow(current_->OnAnswer(answer, now), now);
}

// Moves on when the current engine has ended, keeping what its last step
// still has to write or show.
LinkStep LinkSession::Follow(LinkStep step, double now) {
  if (step.end == LinkEnd::Running) return step;
  if (step.end != LinkEnd::Done) {
    current_.reset();
    return step;
  }
  LinkStep next;
  if (connecting_) {
    auto* h = static_cast<QuadrelHandshake*>(current_.get());
    if (!h->IndexKept()) indexLost_ = true;
    state_.boxInitialised = true;
    next = NextSample(now);
  } else {
    auto* r = static_cast<SampleReader*>(current_.get());
    if (r->BoxWasReset()) {
      state_.boxInitialised = false;
      next = Connect(now);
    } else {
      const RawSample& raw = *r->Sample();
      samples_.push_back({raw, scaling_.degreesPerCount * static_cast<double>(raw.rotary),
                          scaling_.liftPerCount * static_cast<double>(raw.linear)});
      if (static_cast<int>(samples_.size()) >= wanted_) {
        current_.reset();
        return step;
      }
      next = NextSample(now);
    }
  }
  step.messages.insert(step.messages.end(), next.messages.begin(), next.messages.end());
  next.messages = std::move(step.messages);
  next.send = step.send + next.send;
  return next;
}

}  // namespace lobrix
