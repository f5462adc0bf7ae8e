// Samples one after another for as long as the recording window is open:
// the handshake when the box needs one, then sample after sample, each
// handed to a sink as soon as it is read, with a new handshake whenever the
// box shows it was reset.
#pragma once

#include <functional>
#include <memory>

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

// After a sample: ask for the next one, stop, or ask for it after a pause
// of `kSamplePause` seconds.
enum class StreamGo { Continue, Stop, PauseThenContinue };
inline constexpr double kSamplePause = 0.1;

class SampleStream : public LinkEngine {
 public:
  using Sink = std::function<StreamGo(const LinkSample&, double now)>;
  // While `hold` says so, no sample is asked for (a dialog of the window is
  // open, or a run is being turned into a lobe).
  using Hold = std::function<bool()>;

  SampleStream(LinkState& state, SampleReaderSetup setup, LinkScaling scaling, Sink sink, Hold hold = {})
      : state_(state), setup_(setup), scaling_(scaling), sink_(std::move(sink)), hold_(std::move(hold)) {}

  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer answer, double now) override;

  // The box restarted its counts (a full handshake): a TDC index is lost.
  bool IndexLost() const { return indexLost_; }
  long long SamplesRead() const { return samplesRead_; }
  // Samples whose counts lay outside the protocol's ranges: not handed on.
  long long BadSamples() const { return badSamples_; }

 private:
  LinkStep Connect(double now);
  LinkStep NextSample(double now);
  LinkStep Follow(LinkStep step, double now);
  LinkStep AskNotResponding();

  LinkState& state_;
  SampleReaderSetup setup_;
  LinkScaling scaling_;
  Sink sink_;
  Hold hold_;
  std::unique_ptr<LinkEngine> current_;
  bool connecting_ = false;
  bool holding_ = false;
  bool indexLost_ = false;
  long long samplesRead_ = 0;
  long long badSamples_ = 0;
  // A box that only ever seems reset, or only sends garbage, is not
  // reconnected or asked again for ever: after a few in a row the user is
  // asked whether to go on.
  int resetsInRow_ = 0;
  int badInRow_ = 0;
  bool asking_ = false;
};

// Reconnections after a reset, and garbage samples, tolerated in a row
// before the user is asked.
inline constexpr int kResetsBeforeAsking = 3;
inline constexpr int kBadSamplesBeforeAsking = 5;

}  // namespace lobrix
