// The SerialPort port over QSerialPort, for windows: its readyRead signal
// feeds the link driver, so nothing waits in a loop.
#pragma once

#include <QSerialPort>

#include "base/serial_port.h"

namespace lobrix::ui {

class QtSerialPort : public SerialPort {
 public:
  std::string Open(const std::string& device, const SerialSettings& settings) override;
  bool IsOpen() const override { return port_.isOpen(); }
  bool Write(std::string_view bytes) override;
  int BytesWaiting() override;
  std::string ReadAll() override;
  bool WaitForInput(double seconds) override;
  void Close() override;

  QSerialPort& Device() { return port_; }

 private:
  QSerialPort port_;
};

}  // namespace lobrix::ui
