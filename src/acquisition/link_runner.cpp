/*
 * Runs a LinkEngine to its end against a real port, clock and dialogs, blocking the caller. Each
 * step is carried out in a fixed order: discard, send, messages, then the end or a question. The
 * loop then feeds back to the engine whichever comes first, the wake time passing or bytes
 * arriving.
 */
#include "acquisition/link_runner.h"

#include <algorithm>

namespace lobrix {

LinkEnd RunLinkBlocking(LinkEngine& engine, SerialPort& port, Clock& clock, Dialogs& dialogs) {
  LinkStep step = engine.Start(clock.MonotonicSeconds());
  std::optional<double> wakeAt;
  for (;;) {
    if (step.discardInput) port.ReadAll();
    if (!step.send.empty()) port.Write(step.send);
    for (const auto& m : step.messages) dialogs.Message(m.text, m.title);
    // Messages are shown before the end is returned, so a final step can still tell the user
    // something.
    if (step.end != LinkEnd::Running) return step.end;
    if (step.question) {
      const LinkQuestion& q = *step.question;
      Answer a = dialogs.Question(q.text, q.title, q.buttons, q.defaultAnswer, q.icon);
      step = engine.OnAnswer(a, clock.MonotonicSeconds());
      continue;
    }
    wakeAt = step.wakeAt;
    for (;;) {
      double now = clock.MonotonicSeconds();
      if (wakeAt && now >= *wakeAt) {
        step = engine.OnTimer(now);
        break;
      }
      // Without a wake time the loop waits for bytes in one-second slices, and no single wait is
      // longer than a second.
      double span = wakeAt ? *wakeAt - now : 1.0;
      if (port.BytesWaiting() > 0 || port.WaitForInput(std::min(span, 1.0))) {
        std::string bytes = port.ReadAll();
        if (bytes.empty()) continue;
        step = engine.OnBytes(bytes, clock.MonotonicSeconds());
        break;
      }
    }
  }
}

}  // namespace lobrix
