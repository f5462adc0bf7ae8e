// The com port test: with a paper clip joining transmit and receive at the
// cable's end, what goes out must come back. A modem on the port answers
// "AT" with "OK" and is told apart.
#pragma once

#include <string>

#include "acquisition/link_step.h"

namespace lobrix {

inline constexpr const char* kComTestSettings = "9600,N,8,1";
inline constexpr const char* kComTestAlphabet = "abcdefghijklmnopqrstuvwxyz";

enum class ComTestVerdict { None, Modem, NotResponding, TalkingCorrectly, Garbled, NotOpened };

// "Com Port 1" ... "Com Port 20", the entries of the port list.
std::string ComPortEntry(int port);

class ComPortTest : public LinkEngine {
 public:
  // `openError`: why the port could not be opened, empty when it is open.
  ComPortTest(int comPort, std::string openError) : port_(comPort), openError_(std::move(openError)) {}

  LinkStep Start(double now) override;
  LinkStep OnBytes(std::string_view bytes, double now) override;
  LinkStep OnTimer(double now) override;
  LinkStep OnAnswer(Answer, double) override { return {}; }

  ComTestVerdict Verdict() const { return verdict_; }
  // The text of the verdict message (also shown as the step's message).
  const std::string& Report() const { return report_; }

 private:
  enum class Phase { Waiting, Pausing, SecondRead, Ended };
  LinkStep Pass(int pass, double now);
  LinkStep Wait() const;
  LinkStep AfterRead(double now);
  LinkStep Finish(ComTestVerdict verdict, std::string text);

  int port_;
  std::string openError_;
  int pass_ = 1;
  size_t expected_ = 0;
  Phase phase_ = Phase::Waiting;
  std::string first_, second_;
  double deadline_ = 0;
  ComTestVerdict verdict_ = ComTestVerdict::None;
  std::string report_;
};

}  // namespace lobrix
