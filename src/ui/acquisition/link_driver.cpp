/*
 * Drives a LinkEngine from Qt events: Run hands it the start time, port input and one single-shot
 * timer call it back, and each LinkStep it returns goes through Apply, which discards or sends
 * bytes, shows dialogs, feeds answers back and sets the next wake-up. A step's end value or Cancel
 * ends the engine; End moves it to last_ and emits finished.
 */
#include "ui/acquisition/link_driver.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace lobrix::ui {

LinkDriver::LinkDriver(QtSerialPort& port, Clock& clock, Dialogs& dialogs, QObject* parent)
    : QObject(parent), port_(port), clock_(clock), dialogs_(dialogs) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &LinkDriver::OnTimer);
  connect(&port_.Device(), &QSerialPort::readyRead, this, &LinkDriver::OnReadyRead);
}

void LinkDriver::Run(std::unique_ptr<LinkEngine> engine) {
  engine_ = std::move(engine);
  Apply(engine_->Start(clock_.MonotonicSeconds()));
}

void LinkDriver::Cancel() {
  if (!engine_) return;
  End(LinkEnd::Cancelled);
}

void LinkDriver::End(LinkEnd end) {
  timer_.stop();
  last_ = std::move(engine_);
  emit finished(end);
}

void LinkDriver::Apply(LinkStep step) {
  // A dialog runs its own event loop, in which this driver may be deleted or Cancel called; self
  // and engine_ are checked after each one.
  QPointer<LinkDriver> self(this);
  for (;;) {
    if (!engine_) return;
    if (step.discardInput) port_.ReadAll();
    if (!step.send.empty()) port_.Write(step.send);
    if (!step.messages.empty() || step.question) {
      asking_ = true;
      timer_.stop();
      for (const auto& m : step.messages) {
        dialogs_.Message(m.text, m.title);
        if (!self || !engine_) return;  // closed meanwhile
      }
      std::optional<Answer> answer;
      // A question is asked only of a step that keeps the engine running, and its answer yields
      // the next step, handled by the same loop.
      if (step.question && step.end == LinkEnd::Running) {
        const LinkQuestion& q = *step.question;
        answer = dialogs_.Question(q.text, q.title, q.buttons, q.defaultAnswer, q.icon);
        if (!self || !engine_) return;
      }
      asking_ = false;
      if (answer) {
        step = engine_->OnAnswer(*answer, clock_.MonotonicSeconds());
        continue;
      }
    }
    if (step.end != LinkEnd::Running) {
      End(step.end);
      return;
    }
    if (step.wakeAt) {
      // wakeAt is a monotonic time in seconds: 0.25 s ahead gives 250 ms, a time already past
      // gives 0 ms, and the wait is capped at one hour.
      double ms = std::max(0.0, (*step.wakeAt - clock_.MonotonicSeconds()) * 1000.0);
      timer_.start(static_cast<int>(std::ceil(std::min(ms, 3600000.0))));
    } else {
      timer_.stop();
    }
    // Input that came while a dialog was open.
    if (port_.BytesWaiting() > 0) QTimer::singleShot(0, this, &LinkDriver::OnReadyRead);
    return;
  }
}

void LinkDriver::OnReadyRead() {
  if (!engine_ || asking_) return;
  std::string bytes = port_.ReadAll();
  if (bytes.empty()) return;
  Apply(engine_->OnBytes(bytes, clock_.MonotonicSeconds()));
}

void LinkDriver::OnTimer() {
  if (!engine_ || asking_) return;
  Apply(engine_->OnTimer(clock_.MonotonicSeconds()));
}

}  // namespace lobrix::ui
