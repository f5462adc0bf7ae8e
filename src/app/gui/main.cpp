#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "base/clock.h"
#include "base/program_folder.h"
#include "core/app_context.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

namespace {

std::string ExePath(const char* argv0) {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0;
}

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::printf("Usage: lobrix [--home DIR] [TEST FILE]\n");
      return 0;
    }
    if (a == "--version") {
      std::printf("lobrix %s\n", LOBRIX_VERSION);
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

  QApplication app(argc, argv);
  QApplication::setApplicationName("Lobrix");
  QApplication::setOrganizationName("Lobrix");
  QApplication::setApplicationVersion(LOBRIX_VERSION);
  QApplication::setDesktopFileName("lobrix");

  std::string problem = lobrix::PopulateProgramFolder(home, lobrix::FindInstallationData(ExePath(argv[0])));
  if (!problem.empty()) {
    QMessageBox::critical(nullptr, "Lobrix", QString::fromStdString(problem));
    return 2;
  }

  lobrix::ui::QtDialogs dialogs;
  lobrix::SystemClock clock;
  lobrix::AppContext context(lobrix::ProgramFolder(home), dialogs, clock);
  lobrix::ui::MainWindow window(context);
  dialogs.SetParent(&window);
  window.show();
  return app.exec();
}
