// What a sans-I/O link engine asks of its driver after each input. Engines
// take bytes, clock ticks and answers; they never touch a port, a clock or a
// window, so tests drive them with byte strings and a fake clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"

namespace lobrix {

struct LinkMessage {
  std::string text;
  std::string title;
};

struct LinkQuestion {
  std::string text;
  std::string title;
  QuestionButtons buttons = QuestionButtons::YesNo;
  Answer defaultAnswer = Answer::Yes;
  QuestionIcon icon = QuestionIcon::Question;
};

enum class LinkEnd {
  Running,
  Done,      // the engine reached its goal
  Failed,    // the engine gave up (the user said No, or a required reply never came)
  Cancelled  // the user stopped it
};

struct LinkStep {
  // Input that was waiting before this step is of no interest: drop it
  // before writing `send`.
  bool discardInput = false;
  std::string send;
  // Call OnTimer at this monotonic time unless another input comes first
  // and replaces the timer. No value: no timer.
  std::optional<double> wakeAt;
  // Shown in order before the question, if any.
  std::vector<LinkMessage> messages;
  // Ask it and pass the answer to OnAnswer; no other input is fed meanwhile.
  std::optional<LinkQuestion> question;
  LinkEnd end = LinkEnd::Running;
};

// A step that only waits: the engine's timer stays set for `deadline`.
inline LinkStep WaitUntil(double deadline) {
  LinkStep step;
  step.wakeAt = deadline;
  return step;
}

// One engine at a time runs over a port. After every call the driver acts
// on the returned step; a step that neither asks, waits nor ends waits for
// bytes only.
class LinkEngine {
 public:
  virtual ~LinkEngine() = default;
  virtual LinkStep Start(double now) = 0;
  virtual LinkStep OnBytes(std::string_view bytes, double now) = 0;
  virtual LinkStep OnTimer(double now) = 0;
  virtual LinkStep OnAnswer(Answer answer, double now) = 0;
};

}  // namespace lobrix
