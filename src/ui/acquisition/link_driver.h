// Runs a link engine from the event loop: the port's readyRead and one
// single-shot timer feed it. No busy loop and no waiting loop of its own;
// deleting the driver (its window closed) ends everything it started.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "acquisition/link_step.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "ui/acquisition/qt_serial_port.h"

namespace lobrix::ui {

class LinkDriver : public QObject {
  Q_OBJECT
 public:
  LinkDriver(QtSerialPort& port, Clock& clock, Dialogs& dialogs, QObject* parent = nullptr);

  // Starts `engine`; `finished` is emitted once when it ends.
  void Run(std::unique_ptr<LinkEngine> engine);
  // Stops at once; `finished` is emitted with Cancelled.
  void Cancel();
  bool Running() const { return engine_ != nullptr; }
  LinkEngine* Engine() const { return engine_.get(); }

 signals:
  void finished(lobrix::LinkEnd end);

 private:
  void Apply(LinkStep step);
  void OnReadyRead();
  void OnTimer();
  void End(LinkEnd end);

  QtSerialPort& port_;
  Clock& clock_;
  Dialogs& dialogs_;
  std::unique_ptr<LinkEngine> engine_;
  // The finished engine stays readable until the next run.
  std::unique_ptr<LinkEngine> last_;
  QTimer timer_;
  // Set while a message or question is open: input waits in the port.
  bool asking_ = false;

 public:
  LinkEngine* LastEngine() const { return last_.get(); }
};

}  // namespace lobrix::ui
