/*
 * Implements the SerialPort calls over one QSerialPort: Open closes any earlier device, opens the
 * new one by name and applies the settings, and the read, write and wait calls answer empty, false
 * or zero while the port is closed.
 */
#include "ui/acquisition/qt_serial_port.h"

#include <cmath>

namespace lobrix::ui {

std::string QtSerialPort::Open(const std::string& device, const SerialSettings& s) {
  Close();
  port_.setPortName(QString::fromStdString(device));
  if (!port_.open(QIODevice::ReadWrite)) {
    // Failure is reported as text naming the device; an empty string means the port is open.
    std::string why = device + ": " + port_.errorString().toStdString();
    port_.clearError();
    return why;
  }
  // A pseudo-terminal refuses some of these; the port works without them.
  port_.setBaudRate(s.baud);
  port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits));
  port_.setParity(s.parity == Parity::Even  ? QSerialPort::EvenParity
                  : s.parity == Parity::Odd ? QSerialPort::OddParity
                                            : QSerialPort::NoParity);
  port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  // A read buffer size of 0 lets QSerialPort buffer incoming bytes without limit.
  port_.setReadBufferSize(0);
  port_.clearError();
  return {};
}

bool QtSerialPort::Write(std::string_view bytes) {
  if (!port_.isOpen()) return false;
  // True only when the whole of `bytes` was taken by the port.
  return port_.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

int QtSerialPort::BytesWaiting() { return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0; }

std::string QtSerialPort::ReadAll() {
  if (!port_.isOpen()) return {};
  // At most kReceiveBufferBytes per call; the rest waits for the next read.
  QByteArray b = port_.read(static_cast<qint64>(kReceiveBufferBytes));
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

bool QtSerialPort::WaitForInput(double seconds) {
  if (!port_.isOpen()) return false;
  // Returns at once if bytes are already buffered; 0.0015 s rounds up to a 2 ms wait.
  return port_.bytesAvailable() > 0 || port_.waitForReadyRead(static_cast<int>(std::ceil(seconds * 1000)));
}

void QtSerialPort::Close() {
  if (port_.isOpen()) port_.close();
}

}  // namespace lobrix::ui
