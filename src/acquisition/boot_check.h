// The boot check: shows what the box sends when it powers up, then whether
// it answers a carriage return with its prompt.
#pragma once

#include <string>

#include "acquisition/link_step.h"

namespace lobrix {

enum class BootVerdict { None, NotOpened, Declined, NothingReceived, Responding, NotResponding, Unexpected };

// NUL characters inside the text (not the first or the last) become CR LF.
std::string BootTextShown(std::string_view received);

class BootCheck : public LinkEngine {
 public:
  BootCheck(int comPort, std::string openError) : port_(comPort), openError_(std::move(openError)) {}

  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer answer, double now) override;

  BootVerdict Verdict() const { return verdict_; }
  const std::string& BootMessage() const { return boot_; }

 private:
  enum class Phase { Asking, BootWait, ReplyPending, ReplyWait, Ended };
  LinkStep Wait() const;
  LinkStep EndBootWait(double now);
  LinkStep EndReplyWait();
  LinkStep Finish(BootVerdict verdict, std::string text);

  int port_;
  std::string openError_;
  Phase phase_ = Phase::Asking;
  std::string boot_;
  std::string reply_;
  double deadline_ = 0;
  double lastSpan_ = 10;
  BootVerdict verdict_ = BootVerdict::None;
};

}  // namespace lobrix
