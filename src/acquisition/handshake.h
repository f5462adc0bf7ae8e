// The Quadrel II start-up handshake and the port probe, as sans-I/O engines.
#pragma once

#include <string>

#include "acquisition/link_step.h"

namespace lobrix {

// The handshake state is named by the command whose reply it waits for.
enum class HandshakeState { AfterRf, AfterRde, AfterCdnnyy, AfterCann, AfterSs, AfterRs };

// A fresh box gets the full handshake (CDNNYY, CANN, SS 50, RS). A box that
// was initialised earlier in this run gets the short check (RF, RDE), which
// keeps its counters and so the TDC index.
class QuadrelHandshake : public LinkEngine {
 public:
  explicit QuadrelHandshake(bool boxInitialised) : shortCheck_(boxInitialised) {}

  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer answer, double now) override;

  // After Done: the box kept its counters (the short check passed without a
  // full handshake).
  bool IndexKept() const { return indexKept_; }
  HandshakeState State() const { return state_; }

 private:
  enum class Phase { Settling, Waiting, AskingNoResponse, AskingRefused, Ended };
  enum class ReplyKind { Empty, Retry, Accepted };

  LinkStep Send(HandshakeState next, double now);
  LinkStep Act(ReplyKind kind, const std::string& reply, double now);
  LinkStep Restart(double now) { return Send(HandshakeState::AfterCdnnyy, now); }
  LinkStep Wait() const;
  LinkStep End(LinkEnd end);

  bool shortCheck_;
  bool indexKept_ = false;
  Phase phase_ = Phase::Settling;
  HandshakeState state_ = HandshakeState::AfterCdnnyy;
  std::string reply_;
  double deadline_ = 0;
  double replyEnd_ = 0;  // the reply to the last command is over by then
  int failedPolls_ = 0;
  int refusedReplies_ = 0;
};

// `OpenQVXBench`: sends "RZ" and looks for the box's "Unknown" answer.
class QuadrelProbe : public LinkEngine {
 public:
  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer, double) override { return {}; }

  // After the engine ended: a box answered on this port.
  bool Found() const { return found_; }

 private:
  bool sent_ = false;
  bool found_ = false;
  std::string reply_;
  double deadline_ = 0;
  double replyEnd_ = 0;
  int failedPolls_ = 0;
};

}  // namespace lobrix
