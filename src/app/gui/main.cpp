/*
 * Starts the desktop program: it answers --help and --version, checks for a display, settles the
 * program folder and an optional test file, then runs the Qt event loop with the main window
 * disabled behind a splash. A speed count is taken soon after the loop starts, and start-up
 * follows the window's first activation or, failing that, a timer.
 */
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/wiring/standard_hooks.h"
#include "base/clock.h"
#include "base/program_folder.h"
#include "base/version.h"
#include "shell/app_context.h"
#include "shell/startup.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/startup_windows.h"

namespace {

std::string ExePath(const char* argv0) {
  char buf[4096];
  // readlink does not end the text with NUL, so the returned length builds the string; when it
  // fails, argv[0] is used.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0;
}

bool HasDisplay() {
  // Any non-empty QT_QPA_PLATFORM, such as an offscreen platform, counts as a display.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // --help and --version are checked before the display check, so they work without one.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::printf(
          "Usage: lobrix [--home DIR] [TEST FILE]\n\n"
          "Measures and analyses camshaft lobes.\n\n"
          "  TEST FILE    open this test instead of offering the last one\n"
          "  --home DIR   use DIR as the program folder (default: ~/.local/share/lobrix)\n"
          "  --help       show this help\n"
          "  --version    show the version\n");
      return 0;
    }
    if (a == "--version") {
      std::printf("lobrix %s\n", lobrix::ProgramVersion());
      return 0;
    }
  }
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "lobrix: no display found. Run it on a desktop, or without one as:\n"
                 "  xvfb-run -a lobrix\n");
    return 1;
  }
  std::string home = lobrix::TakeHomeArgument(args);
  if (home.empty()) home = lobrix::DefaultProgramFolder();
  std::string testFile;
  for (const auto& a : args) {
    if (!a.empty() && a[0] != '-') {
      std::error_code ec;
      // Made absolute now because the working directory changes to the program folder below; on an
      // error the path comes back empty and no test is opened.
      testFile = std::filesystem::absolute(a, ec).string();
      break;
    }
  }

  // Created before any message box, which needs a QApplication.
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lobrix");
  QApplication::setOrganizationName("Lobrix");
  QApplication::setApplicationVersion(lobrix::ProgramVersion());
  QApplication::setDesktopFileName("lobrix");
  QApplication::setWindowIcon(QIcon::fromTheme("lobrix"));

  std::string problem = lobrix::PrepareProgramFolder(home, lobrix::FindInstallationData(ExePath(argv[0])));
  if (!problem.empty()) {
    QMessageBox::critical(nullptr, "Lobrix", QString::fromStdString(problem));
    return 2;
  }
  // A missing test file is warned about and the program starts without one.
  if (!testFile.empty() && !std::filesystem::exists(testFile)) {
    QMessageBox::warning(nullptr, "Lobrix",
                         QString("The test file %1 was not found.").arg(QString::fromStdString(testFile)));
    testFile.clear();
  }

  // Relative paths kept in test files are relative to the program folder.
  QDir::setCurrent(QString::fromStdString(home));

  lobrix::ui::QtDialogs dialogs;
  lobrix::SystemClock clock;
  lobrix::AppContext context(lobrix::ProgramFolder(home), dialogs, clock);
  lobrix::ui::MainWindow window(context, lobrix::StandardTestFileHooks(), lobrix::StandardMainScreenHooks(), testFile);
  dialogs.SetParent(&window);

  // The splash stands 3 seconds; the main window waits disabled behind it
  // while the speed count is taken.
  auto* splash = new lobrix::ui::SplashWindow(3000);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  window.setEnabled(false);
  window.show();
  splash->show();
  splash->raise();
  // The lambdas capture window and context by reference; both live in main until app.exec returns.
  QObject::connect(splash, &lobrix::ui::SplashWindow::Closed, &window, [&window, &context] {
    QApplication::restoreOverrideCursor();
    window.setEnabled(true);
    window.raise();
    window.activateWindow();
    // Start-up runs on the first activation; a window manager that does
    // not activate the window still gets it started.
    QTimer::singleShot(300, &window, [&window, &context] {
      if (!context.run.startupDone) window.HandleActivation();
    });
  });
  // Runs once, 50 ms after the event loop starts, and stores the count in the context's run state.
  QTimer::singleShot(50, [&context] { context.run.speedCount = lobrix::MeasureSpeedCount(context.clock); });
  return app.exec();
}
