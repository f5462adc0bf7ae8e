// The Help menu's document commands, for the main window's menu bar: the
// manuals, the readme, the web site, About and the boot check. Each takes
// the window to stand over and the run's context.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/app_context.h"
#include "shell/help_documents.h"

class QWidget;

namespace lobrix::ui {

// Shows a text in the text viewer under a document name.
using ShowTextFunction = std::function<void(const std::string& text, const std::string& documentName)>;

// Starts programs with an argument list (QProcess, never a shell) and hands
// files and addresses to the desktop's default handler (QDesktopServices).
class DesktopOpener : public DocumentOpener {
 public:
  std::string StartProgram(const std::string& program, const std::string& argument) override;
  std::string OpenFile(const std::string& path) override;
  std::string OpenAddress(const std::string& address) override;
};

// The TEXT folders that may hold the manuals, best first: the installation
// data of this program (current after an update), the program folder's, and
// the manuals built beside a program run from its build tree.
std::vector<std::string> ManualFolders(const ProgramFolder& folder);

// "Display User's Manual" and "Display Version 3.2's New Features". The
// opener defaults to the desktop's.
void OpenUserManual(QWidget* parent, AppContext& ctx, DocumentOpener* opener = nullptr);
void OpenNewFeatures(QWidget* parent, AppContext& ctx, DocumentOpener* opener = nullptr);

// "Display Readme.doc File": the readme in `show` (the text viewer); with no
// `show`, in a plain read-only window of its own.
void ShowReadme(QWidget* parent, AppContext& ctx, const ShowTextFunction& show = {});

// "Tervane on the Web".
void OpenWebSite(QWidget* parent, AppContext& ctx, DocumentOpener* opener = nullptr);

// "About Lobrix" and "Other Tervane Products": the About window, modal.
void ShowAbout(QWidget* parent);

// "Check Boot Up Message" over the current test's COM port. `closeMainPort`
// closes the main window's own port first, when it has one open.
void CheckBootUpMessage(QWidget* parent, AppContext& ctx, std::function<void()> closeMainPort = {});

// A plain read-only text window with Close, for texts when no viewer is given.
void ShowPlainText(QWidget* parent, const std::string& text, const std::string& documentName);

}  // namespace lobrix::ui
