/*
 * Builds the sample stream with a sink that keeps each sample and tells the stream to stop once
 * samplesWanted have been kept.
 */
#include "acquisition/link_session.h"

namespace lobrix {

LinkSession::LinkSession(LinkState& state, SampleReaderSetup setup, LinkScaling scaling, int samplesWanted)
    : wanted_(samplesWanted), stream_(state, setup, scaling, [this](const LinkSample& sample, double) {
        samples_.push_back(sample);
        return static_cast<int>(samples_.size()) >= wanted_ ? StreamGo::Stop : StreamGo::Continue;
      }) {}

}  // namespace lobrix
