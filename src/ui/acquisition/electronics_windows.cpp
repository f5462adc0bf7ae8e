/*
 * Builds the Qt windows and the Troubleshoot Electronics menu: the COM-port loopback test, the
 * boot message check and the port-to-device table. The test window and the boot check each own a
 * serial port and a LinkDriver; they open the port, set the wait cursor and hand a check object to
 * the driver, whose finished signal closes the port and restores the cursor. Both first close the
 * main window's port through closeMainPort when that hook is set.
 */
#include "ui/acquisition/electronics_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "acquisition/boot_check.h"
#include "acquisition/com_port_test.h"
#include "acquisition/link_settings.h"
#include "base/text.h"
#include "ui/acquisition/link_driver.h"
#include "ui/acquisition/qt_serial_port.h"
#include "ui/qt_text.h"

namespace lobrix::ui {
namespace {

// The face of the cable's 9-socket connector with the paper clip in
// sockets 2 and 3.
class ConnectorPicture : public QWidget {
 public:
  explicit ConnectorPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(440, 230); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), cx = w / 2;
    QFontMetrics fm(font());
    p.drawText(QRectF(0, 0, w, 2 * fm.height() + 4), Qt::AlignCenter | Qt::TextWordWrap,
               "Bend a paper clip into a 'U' and insert the ends into socket 2 and 3 as shown below.");
    // The shell: a trapezoid, wider at the top row.
    const double rowGap = 34, pitch = 34, top = 2 * fm.height() + 4 + 38 + pitch / 2 + 8;
    QPainterPath shell;
    shell.moveTo(cx - 2.9 * pitch, top - 22);
    shell.lineTo(cx + 2.9 * pitch, top - 22);
    shell.lineTo(cx + 2.3 * pitch, top + rowGap + 22);
    shell.lineTo(cx - 2.3 * pitch, top + rowGap + 22);
    shell.closeSubpath();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(220, 220, 220));
    p.drawPath(shell);
    // Sockets 1 to 5 form the upper row centred on socket 3, and sockets 6 to 9 the lower row
    // centred between 7 and 8. Example: socket 6 sits at cx − 1.5 pitch, socket 9 at cx + 1.5
    // pitch.
    auto socket = [&](int n) {
      bool upper = n <= 5;
      double x = upper ? cx + (n - 3) * pitch : cx + (n - 7.5) * pitch;
      return QPointF(x, upper ? top : top + rowGap);
    };
    p.setBrush(Qt::white);
    for (int n = 1; n <= 9; ++n) {
      QPointF c = socket(n);
      p.drawEllipse(c, 8, 8);
      p.drawText(QRectF(c.x() - 10, c.y() - 8, 20, 16), Qt::AlignCenter, QString::number(n));
    }
    // The clip: a U from socket 2 to socket 3, bowing above the shell.
    QPointF a = socket(2), b = socket(3);
    QPainterPath clip;
    clip.moveTo(a);
    clip.lineTo(a.x(), top - 38);
    // The arc's square has the gap between sockets 2 and 3 as its side and is centred at height
    // top − 38, so sweeping 180 degrees clockwise from its left edge draws the upper half that
    // joins the two legs.
    clip.arcTo(QRectF(a.x(), top - 38 - (b.x() - a.x()) / 2, b.x() - a.x(), b.x() - a.x()), 180, -180);
    clip.lineTo(b);
    p.setPen(QPen(QColor(40, 60, 200), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, top + rowGap + 30, w, fm.height() + 4), Qt::AlignCenter, "Quadrel End of Cable");
  }
};

const char* kInstruction =
    "Disconnect cable from Quadrel II.  Install paper clip in end of cable as shown.  Then click on the button for the "
    "Com Port you are using to \"talk\" to the Quadrel (usually 1 or 2).  A message will appear saying if the port is "
    "working correctly or not.";

}  // namespace

ComPortTestWindow::ComPortTestWindow(ElectronicsParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)) {
  setObjectName("frmCkCom");
  setWindowTitle("Checking Com Port");
  // Made before the driver, which is given a reference to it.
  port_ = new QtSerialPort;
  driver_ = new LinkDriver(*port_, parts_.clock, parts_.dialogs, this);
  // However the driver ends, Finished puts the window back into its idle state.
  connect(driver_, &LinkDriver::finished, this, [this](LinkEnd) { Finished(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new ConnectorPicture(this));
  auto* instruction = new QLabel(kInstruction, this);
  instruction->setWordWrap(true);
  layout->addWidget(instruction);
  auto* row = new QHBoxLayout;
  ports_ = new QComboBox(this);
  ports_->setObjectName("cboPort");
  // RunTest and ShowPort turn the selected row back into a port number as currentIndex() + 1.
  for (int n = kFirstComPort; n <= kLastComPort; ++n) ports_->addItem(Q(ComPortEntry(n)));
  ports_->setCurrentIndex(0);
  test_ = new QPushButton("Test Com Port", this);
  test_->setObjectName("cmdTest");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("cmdCancel");
  row->addWidget(ports_);
  row->addWidget(test_);
  row->addStretch();
  row->addWidget(cancel_);
  layout->addLayout(row);
  connect(test_, &QPushButton::clicked, this, &ComPortTestWindow::RunTest);
  connect(cancel_, &QPushButton::clicked, this, &ComPortTestWindow::reject);
  // Esc is Cancel whichever control has the focus (the port list keeps it
  // for its own list otherwise).
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &ComPortTestWindow::reject);
}

ComPortTestWindow::~ComPortTestWindow() {
  // A test still running holds the wait cursor set in RunTest, so it is released here.
  if (Testing()) QApplication::restoreOverrideCursor();
  delete driver_;  // before the port it listens to
  delete port_;
}

bool ComPortTestWindow::Testing() const { return driver_ && driver_->Running(); }

void ComPortTestWindow::RunTest() {
  // A second click while a test runs is ignored.
  if (Testing()) return;
  if (parts_.closeMainPort) parts_.closeMainPort();
  int n = ports_->currentIndex() + 1;
  // An open failure is not reported here; its text goes to ComPortTest together with the port
  // number.
  std::string problem = port_->Open(DeviceOfComPort(parts_.folder, n), ParseSerialSettings(kComTestSettings));
  // The button stays off and the wait cursor stays on until the driver's finished signal reaches
  // Finished.
  test_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  driver_->Run(std::make_unique<ComPortTest>(n, problem));
}

void ComPortTestWindow::Finished() {
  QApplication::restoreOverrideCursor();
  port_->Close();
  test_->setEnabled(true);
}

void ComPortTestWindow::reject() {
  // Cancel stops a test at once and closes the window.
  if (Testing()) driver_->Cancel();
  port_->Close();
  QDialog::reject();
}

namespace {

// One boot check run: owns its port and driver, goes when the check ends.
class BootCheckRun : public QObject {
 public:
  // The driver is a child of this object and is given the member port by reference.
  BootCheckRun(QWidget* parent, ElectronicsParts parts) : QObject(parent), parts_(std::move(parts)) {
    driver_ = new LinkDriver(port_, parts_.clock, parts_.dialogs, this);
    // When the check ends, the run closes its port, releases the cursor and schedules its own
    // deletion, so nothing else has to free it.
    connect(driver_, &LinkDriver::finished, this, [this](LinkEnd) {
      port_.Close();
      QApplication::restoreOverrideCursor();
      deleteLater();
    });
  }
  ~BootCheckRun() override {
    // Deleted while a check runs, for example along with its parent, it still releases the wait
    // cursor set by Start.
    if (driver_->Running()) QApplication::restoreOverrideCursor();
    // Deleted here so the driver goes before the port member it refers to; as a child it would
    // otherwise be deleted only after the members are destroyed.
    delete driver_;
  }

  void Start() {
    if (parts_.closeMainPort) parts_.closeMainPort();
    // The port number comes from parts_.specs, not from a user choice, and the settings are fixed
    // at 9600 baud, no parity, 8 data bits, 1 stop bit.
    int n = TakeComPort(parts_.specs);
    std::string problem = port_.Open(DeviceOfComPort(parts_.folder, n), ParseSerialSettings("9600,N,8,1"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    driver_->Run(std::make_unique<BootCheck>(n, problem));
  }

 private:
  ElectronicsParts parts_;
  QtSerialPort port_;
  LinkDriver* driver_;
};

}  // namespace

void StartBootCheck(QWidget* parent, ElectronicsParts parts) {
  // The run is parented to parent and frees itself when the check finishes, so the pointer is not
  // kept.
  auto* run = new BootCheckRun(parent, std::move(parts));
  run->Start();
}

ComPortDevicesWindow::ComPortDevicesWindow(ProgramFolder folder, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), dialogs_(dialogs) {
  setObjectName("frmComDevices");
  setWindowTitle("COM Port Devices");
  auto* grid = new QGridLayout(this);
  ports_ = new QComboBox(this);
  for (int n = kFirstComPort; n <= kLastComPort; ++n) ports_->addItem(Q(ComPortEntry(n)));
  device_ = new QLineEdit(this);
  device_->setObjectName("txtDevice");
  device_->setMinimumWidth(260);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  auto* save = new QPushButton("Save", this);
  auto* close = new QPushButton("Close", this);
  grid->addWidget(new QLabel("Port:", this), 0, 0);
  grid->addWidget(ports_, 0, 1);
  grid->addWidget(new QLabel("Device:", this), 1, 0);
  grid->addWidget(device_, 1, 1);
  grid->addWidget(note_, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(close);
  grid->addLayout(buttons, 3, 0, 1, 2);
  // Changing the port shows its stored device; the constructor calls ShowPort once for the first
  // row.
  connect(ports_, &QComboBox::currentIndexChanged, this, &ComPortDevicesWindow::ShowPort);
  connect(save, &QPushButton::clicked, this, &ComPortDevicesWindow::Save);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  ShowPort();
}

void ComPortDevicesWindow::ShowPort() {
  int n = ports_->currentIndex() + 1;
  // The device is read back from the folder each time, so text that was typed but not saved is
  // lost when the port changes.
  device_->setText(Q(DeviceOfComPort(folder_, n)));
  note_->setText(Q("The device this computer uses for Com Port" + MessageNumber(n) +
                   " (standard: " + DefaultDeviceOfComPort(n) +
                   "). A USB adapter is usually /dev/ttyUSB0 or /dev/ttyACM0; lobrix-boxsim prints its own."));
}

void ComPortDevicesWindow::Save() {
  int n = ports_->currentIndex() + 1;
  // The typed text, passed through CrLf, is stored for port n; a problem is shown, and ShowPort
  // then displays what the folder holds.
  std::string problem = SetDeviceOfComPort(folder_, n, CrLf(device_->text()));
  if (!problem.empty()) dialogs_.Message(problem, "COM Port Devices");
  ShowPort();
}

void AddElectronicsMenu(QMenuBar* bar, ElectronicsParts parts) {
  // A Help menu found by its object name is reused; otherwise one is added, so the entries always
  // go under a menu named mnuHelp.
  QMenu* help = bar->findChild<QMenu*>("mnuHelp");
  if (!help) {
    help = bar->addMenu("&Help");
    help->setObjectName("mnuHelp");
  }
  QMenu* menu = help->addMenu("Troubleshoot Electronics");
  menu->setObjectName("mnuTroubleshoot");
  QWidget* owner = bar->window();
  QAction* test = menu->addAction("Test Com Ports");
  test->setObjectName("mnuTestComPorts");
  // Each click makes a new window that is deleted on close; open() shows it window-modal, and
  // raise and activateWindow bring it to the front.
  QObject::connect(test, &QAction::triggered, owner, [owner, parts] {
    auto* w = new ComPortTestWindow(parts, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->open();
    w->raise();
    w->activateWindow();
  });
  QAction* boot = menu->addAction("Check Boot Up Message");
  boot->setObjectName("mnuBootCheck");
  // The boot check has no window; each click starts a run that frees itself.
  QObject::connect(boot, &QAction::triggered, owner, [owner, parts] { StartBootCheck(owner, parts); });
  QAction* devices = menu->addAction("COM Port Devices...");
  devices->setObjectName("mnuComDevices");
  QObject::connect(devices, &QAction::triggered, owner, [owner, parts] {
    auto* w = new ComPortDevicesWindow(parts.folder, parts.dialogs, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->open();
  });
}

}  // namespace lobrix::ui
