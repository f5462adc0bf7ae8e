// Connecting to a box and reading a given number of samples from it: the
// sample stream, stopped once it has handed over enough.
#pragma once

#include <vector>

#include "acquisition/sample_stream.h"

namespace lobrix {

class LinkSession : public LinkEngine {
 public:
  LinkSession(LinkState& state, SampleReaderSetup setup, LinkScaling scaling, int samplesWanted);
  // The stream's sink points into this object.
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  LinkStep Start(double now) override { return stream_.Start(now); }
  LinkStep OnBytes(std::string_view bytes, double now) override { return stream_.OnBytes(bytes, now); }
  LinkStep OnTimer(double now) override { return stream_.OnTimer(now); }
  LinkStep OnAnswer(Answer answer, double now) override { return stream_.OnAnswer(answer, now); }

  const std::vector<LinkSample>& Samples() const { return samples_; }
  // The encoder's counts restarted since the session began (a full handshake
  // or a box reset): an earlier TDC index no longer holds.
  bool IndexLost() const { return stream_.IndexLost(); }
  // Samples outside the protocol's ranges the box sent (not in Samples()).
  long long BadSamples() const { return stream_.BadSamples(); }

 private:
  int wanted_;
  std::vector<LinkSample> samples_;
  SampleStream stream_;
};

}  // namespace lobrix
