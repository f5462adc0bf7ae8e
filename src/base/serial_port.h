// The SerialPort port: what the program needs of a serial line. The
// protocol engines above it never touch a port; drivers feed them the bytes
// a port delivers and write the bytes they ask for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lobrix {

enum class Parity { None, Even, Odd };

// A settings text such as "9600,N,8,1".
struct SerialSettings {
  int baud = 9600;
  Parity parity = Parity::None;
  int dataBits = 8;
  int stopBits = 1;
};

// Reads "9600,N,8,1"; a field that cannot be read keeps its default.
SerialSettings ParseSerialSettings(std::string_view text);

inline constexpr size_t kReceiveBufferBytes = 4096;

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens `device` with `settings`; returns an empty text on success, else
  // the system's description of why it failed. Settings a device refuses (a
  // pseudo-terminal has no baud rate or modem lines) are not a failure.
  virtual std::string Open(const std::string& device, const SerialSettings& settings) = 0;
  virtual bool IsOpen() const = 0;
  // Returns false when the bytes could not all be handed to the device.
  virtual bool Write(std::string_view bytes) = 0;
  virtual int BytesWaiting() = 0;
  // What is waiting, at most the link's receive buffer (kReceiveBufferBytes):
  // a device that never stops sending is read a buffer at a time.
  virtual std::string ReadAll() = 0;
  // Blocks until input is waiting or `seconds` have passed; true when input
  // is waiting. Only batch callers block; windows use their event loop.
  virtual bool WaitForInput(double seconds) = 0;
  virtual void Close() = 0;
};

}  // namespace lobrix
