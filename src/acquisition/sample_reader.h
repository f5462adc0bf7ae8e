// Reading one sample from either box, with the recovery rules of a
// recording run: a request that times out is repeated once; then a box that
// shows it was reset is reported for a new handshake, and a silent one
// makes the user choose between trying again and closing.
#pragma once

#include <optional>
#include <string>

#include "acquisition/link_protocol.h"
#include "acquisition/link_step.h"

namespace lobrix {

struct SampleReaderSetup {
  BoxType box = BoxType::Quadrel;
  int comPort = 1;  // for the message only
  LinearWidth width = kStandardWidth;
};

class SampleReader : public LinkEngine {
 public:
  // `turns` counts Cam Pro Plus turns across samples; it must outlive the
  // reader.
  SampleReader(SampleReaderSetup setup, TurnCounter& turns) : setup_(setup), turns_(turns) {}

  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer answer, double now) override;

  // After Done: the sample, or nothing when the box was reset and needs the
  // full handshake before reading goes on.
  const std::optional<RawSample>& Sample() const { return sample_; }
  bool BoxWasReset() const { return boxReset_; }

 private:
  enum class Phase { Requesting, CamProSecond, Asking, Ended };
  LinkStep Request(double now);
  LinkStep Wait() const;

  SampleReaderSetup setup_;
  TurnCounter& turns_;
  Phase phase_ = Phase::Requesting;
  std::string reply_;
  double deadline_ = 0;
  int timeouts_ = 0;
  std::optional<RawSample> sample_;
  bool boxReset_ = false;
};

// The question asked when no sample comes after a repeated request.
LinkQuestion ElectronicsNotRespondingQuestion(int comPort);

}  // namespace lobrix
