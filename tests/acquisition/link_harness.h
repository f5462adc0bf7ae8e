// Drives a link engine against a simulated box on a fake clock: every write
// goes to `peer`, whose answer arrives `replyDelay` seconds later.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/link_step.h"
#include "base/clock.h"
#include "base/scripted_dialogs.h"

namespace lobrix {

struct LinkHarness {
  FakeClock clock;
  ScriptedDialogs dialogs;
  std::function<std::string(const std::string&)> peer = [](const std::string&) { return std::string(); };
  double replyDelay = 0.01;
  std::vector<std::string> sent;
  std::vector<double> sentAt;

  struct Arrival {
    double at;
    std::string bytes;
  };
  std::deque<Arrival> incoming;

  // Bytes that arrive at `at` whatever was written.
  void Inject(double at, std::string bytes) { incoming.push_back({at, std::move(bytes)}); }
  double Now() { return clock.MonotonicSeconds(); }

  LinkEnd Run(LinkEngine& engine, double limitSeconds = 600) {
    double limit = Now() + limitSeconds;
    LinkStep step = engine.Start(Now());
    for (;;) {
      if (step.discardInput)
        while (!incoming.empty() && incoming.front().at <= Now()) incoming.pop_front();
      if (!step.send.empty()) {
        sent.push_back(step.send);
        sentAt.push_back(Now());
        std::string answer = peer(step.send);
        if (!answer.empty()) Inject(Now() + replyDelay, answer);
        std::stable_sort(incoming.begin(), incoming.end(),
                         [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
      }
      for (const auto& m : step.messages) dialogs.Message(m.text, m.title);
      if (step.end != LinkEnd::Running) return step.end;
      if (step.question) {
        Answer a = dialogs.Question(step.question->text, step.question->title, step.question->buttons,
                                    step.question->defaultAnswer, step.question->icon);
        step = engine.OnAnswer(a, Now());
        continue;
      }
      bool byteFirst = !incoming.empty() && (!step.wakeAt || incoming.front().at <= *step.wakeAt);
      if (!byteFirst && !step.wakeAt) return LinkEnd::Running;  // stuck: nothing will ever happen
      double at = byteFirst ? incoming.front().at : *step.wakeAt;
      if (at > limit) return LinkEnd::Running;
      if (at > Now()) clock.Advance(at - Now());
      if (byteFirst) {
        std::string bytes = incoming.front().bytes;
        incoming.pop_front();
        step = engine.OnBytes(bytes, Now());
      } else {
        step = engine.OnTimer(Now());
      }
    }
  }
};

// The frame marker of a sample reply and one sample's bytes.
inline const std::string kMarker("\xFF\xFF", 2);
inline const std::string kData("\x10\x27\x00\xE8\x03\x00", 6);

// A box that echoes each command, answers "RDE" with a frame, and gives its
// prompt.
inline std::string Box(const std::string& command) {
  std::string text = command.substr(0, command.size() - 1);
  if (text == "RDE") return "RDE" + kMarker + kData + kMarker + "> ";
  return text + "\r\n> ";
}

}  // namespace lobrix
