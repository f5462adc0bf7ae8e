// The commands that draw (graph, print, card): Qt draws text only with a GUI
// application, and the command line needs no display for it.
#pragma once

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace lobrix::cli {

// A GUI application on the offscreen platform, unless one runs already
// (then nothing is made).
inline std::unique_ptr<QGuiApplication> HeadlessApplication() {
  if (QGuiApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "lobrix-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace lobrix::cli
