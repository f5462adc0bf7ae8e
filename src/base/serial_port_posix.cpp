#include "base/serial_port_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace lobrix {
namespace {

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

// Raw mode with the settings asked for. A pseudo-terminal ignores the speed
// and a device may refuse some of it; neither stops the port from working.
void ApplySettings(int fd, const SerialSettings& s) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return;
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
  if (s.parity != Parity::None) t.c_cflag |= PARENB;
  if (s.parity == Parity::Odd) t.c_cflag |= PARODD;
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  // Parity errors come through as they are, never replaced.
  t.c_iflag &= ~static_cast<tcflag_t>(PARMRK | INPCK | IXON | IXOFF);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, SpeedOf(s.baud));
  ::cfsetospeed(&t, SpeedOf(s.baud));
  ::tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

std::string PosixSerialPort::Open(const std::string& device, const SerialSettings& settings) {
  Close();
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return device + ": " + std::strerror(errno);
  fd_ = fd;
  ApplySettings(fd_, settings);
  return {};
}

bool PosixSerialPort::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  size_t done = 0;
  int stalls = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    // A full output buffer drains at the line's speed; give up after a second.
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 100) <= 0 && ++stalls > 10) return false;
  }
  return true;
}

int PosixSerialPort::BytesWaiting() {
  if (fd_ < 0) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0) return 0;
  return n;
}

std::string PosixSerialPort::ReadAll() {
  std::string out;
  if (fd_ < 0) return out;
  char buf[kReceiveBufferBytes];
  while (out.size() < kReceiveBufferBytes) {
    ssize_t n = ::read(fd_, buf, kReceiveBufferBytes - out.size());
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more waiting, or the other end went away
  }
  return out;
}

bool PosixSerialPort::WaitForInput(double seconds) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  int ms = seconds <= 0 ? 0 : static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0));
  int r = ::poll(&p, 1, ms);
  if (r <= 0) return false;
  if ((p.revents & POLLIN) && BytesWaiting() > 0) return true;
  // A pseudo-terminal whose other end is closed reports a hang-up at once;
  // sleep out the wait so a caller's loop does not spin.
  if (ms > 0) ::poll(nullptr, 0, ms);
  return false;
}

void PosixSerialPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace lobrix
