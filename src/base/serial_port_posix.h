// A SerialPort over a POSIX terminal device (a serial port, a USB adapter or
// a pseudo-terminal), for callers without an event loop.
#pragma once

#include "base/serial_port.h"

namespace lobrix {

class PosixSerialPort : public SerialPort {
 public:
  PosixSerialPort() = default;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;
  ~PosixSerialPort() override { Close(); }

  std::string Open(const std::string& device, const SerialSettings& settings) override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Write(std::string_view bytes) override;
  int BytesWaiting() override;
  std::string ReadAll() override;
  bool WaitForInput(double seconds) override;
  void Close() override;

 private:
  int fd_ = -1;
};

}  // namespace lobrix
