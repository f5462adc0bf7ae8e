// Connecting to a box and reading samples from it: the handshake when the
// box needs one, then sample after sample, with a new handshake whenever the
// box shows it was reset.
#pragma once

#include <memory>
#include <vector>

#include "acquisition/link_protocol.h"
#include "acquisition/link_settings.h"
#include "acquisition/link_step.h"
#include "acquisition/sample_reader.h"

namespace lobrix {

// What the link keeps for the life of the program.
struct LinkState {
  bool boxInitialised = false;
  TurnCounter turns;
};

struct LinkSample {
  RawSample raw;
  double degrees = 0;
  double lift = 0;
};

class LinkSession : public LinkEngine {
 public:
  LinkSession(LinkState& state, SampleReaderSetup setup, LinkScaling scaling, int samplesWanted)
      : state_(state), setup_(setup), scaling_(scaling), wanted_(samplesWanted) {}

  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer answer, double now) override;

  const std::vector<LinkSample>& Samples() const { return samples_; }
  // The encoder's counts restarted since the session began (a full handshake
  // or a box reset): an earlier TDC index no longer holds.
  bool IndexLost() const { return indexLost_; }

 private:
  LinkStep Connect(double now);
  LinkStep NextSample(double now);
  LinkStep Follow(LinkStep step, double now);

  LinkState& state_;
  SampleReaderSetup setup_;
  LinkScaling scaling_;
  int wanted_;
  std::unique_ptr<LinkEngine> current_;
  bool connecting_ = false;
  bool indexLost_ = false;
  std::vector<LinkSample> samples_;
};

}  // namespace lobrix
