// The commands that draw (graph, print, card): Qt draws text only with a GUI
// application, and the command line needs no display for it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>

namespace lobrix::cli {

// Qt wants a runtime folder of the user's own and warns on standard error
// when XDG_RUNTIME_DIR does not name one (a cron job, a container, ssh
// without a login session). A batch run then gets a private folder in the
// temporary folder, as Qt would pick it, made without the warning.
inline void EnsureRuntimeFolder() {
  const char* given = std::getenv("XDG_RUNTIME_DIR");
  if (given && *given) return;
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/lobrix-runtime-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
  if ((st.st_mode & 0777) != 0700) ::chmod(folder.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// A GUI application on the offscreen platform, unless one runs already
// (then nothing is made).
inline std::unique_ptr<QGuiApplication> HeadlessApplication() {
  if (QGuiApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  EnsureRuntimeFolder();
  static int argc = 1;
  static char name[] = "lobrix-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace lobrix::cli
