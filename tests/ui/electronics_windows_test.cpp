// The electronics windows over a pseudo-terminal that plays the far end of
// the cable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "acquisition/link_settings.h"
#include "base/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/acquisition/electronics_windows.h"

namespace lobrix {
namespace {

// The far end of a cable: a pseudo-terminal whose device is COM 1.
struct Cable {
  Cable() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::grantpt(master);
    ::unlockpt(master);
    device = ::ptsname(master);
  }
  ~Cable() { ::close(master); }
  // A paper clip: whatever comes out goes back in.
  void Echo() {
    char buf[256];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) (void)!::write(master, buf, static_cast<size_t>(n));
  }
  int master = -1;
  std::string device;
};

struct Bench {
  TempDir home;
  ScriptedDialogs dialogs;
  SystemClock clock;
  SpecTable specs;
  Cable cable;
  Bench() { SetDeviceOfComPort(ProgramFolder(home.Root()), 1, cable.device); }
  ui::ElectronicsParts Parts() { return {ProgramFolder(home.Root()), specs, dialogs, clock, {}}; }
};

template <typename Until, typename Each>
void Pump(double seconds, Until until, Each each) {
  QElapsedTimer t;
  t.start();
  while (static_cast<double>(t.elapsed()) < seconds * 1000 && !until()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    each();
    ::usleep(2000);
  }
}

TEST(ComPortTestWindow, PaperClipTalksCorrectly) {
  Bench b;
  ui::ComPortTestWindow w(b.Parts());
  w.show();
  w.TestButton()->click();
  EXPECT_TRUE(w.Testing());
  EXPECT_FALSE(w.TestButton()->isEnabled());
  Pump(
      8, [&] { return !w.Testing(); }, [&] { b.cable.Echo(); });
  ASSERT_FALSE(w.Testing());
  ASSERT_EQ(b.dialogs.Messages().size(), 1u);
  EXPECT_NE(b.dialogs.Messages()[0].find("Com port is talking correctly."), std::string::npos);
  EXPECT_TRUE(w.TestButton()->isEnabled());
  EXPECT_TRUE(w.isVisible());  // ready for another test
}

// Esc is Cancel wherever the focus is, the port list included.
TEST(ComPortTestWindow, EscClosesTheWindow) {
  Bench b;
  ui::ComPortTestWindow w(b.Parts());
  w.show();
  w.PortList()->setFocus();
  QTest::keyClick(w.PortList(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST(ComPortTestWindow, CancelDuringAWaitEndsAtOnceAndCloses) {
  Bench b;
  ui::ComPortTestWindow w(b.Parts());
  w.show();
  w.TestButton()->click();
  Pump(
      0.3, [] { return false; }, [] {});
  ASSERT_TRUE(w.Testing());
  w.CancelButton()->click();
  EXPECT_FALSE(w.Testing());
  EXPECT_FALSE(w.isVisible());
  // Nothing of the stopped test turns up later.
  Pump(
      3.5, [] { return false; }, [] {});
  EXPECT_TRUE(b.dialogs.Transcript().empty());
}

TEST(BootCheckRun, SaysWhenThePortCannotBeOpened) {
  Bench b;
  SetDeviceOfComPort(ProgramFolder(b.home.Root()), 1, b.home.Path("no-such-port"));
  QWidget owner;
  ui::StartBootCheck(&owner, b.Parts());
  Pump(
      1, [] { return false; }, [] {});
  ASSERT_EQ(b.dialogs.Messages().size(), 1u);
  EXPECT_EQ(b.dialogs.Messages()[0].rfind("Com Port 1 could not be opened: ", 0), 0u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace lobrix
