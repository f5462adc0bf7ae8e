/*
 * Connects the Help menu's commands to the document helpers. Parts bundles the run's viewer paths,
 * the manual-hint flag, the dialogs and an opener. Each command falls back to a local
 * DesktopOpener when the caller passes none. DesktopOpener starts programs detached with one
 * argument, and hands PDFs and addresses to the desktop only after xdg-mime names a default
 * handler. Its methods return an empty string on success and a message otherwise. ManualFolders
 * lists where manuals may lie, and ShowPlainText is the modal read-only fallback for the readme.
 */
#include "ui/help/help_menu_actions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/acquisition/electronics_windows.h"
#include "ui/help/about_window.h"
#include "ui/qt_text.h"

namespace lobrix::ui {
namespace {

HelpDocumentParts Parts(AppContext& ctx, DocumentOpener& opener) {
  return {ctx.run.viewerPaths, ctx.run.manualHintShown, ctx.dialogs, opener};
}

// The local desktop opener is always constructed but is used only when `opener` is null.
void OpenManualKind(AppContext& ctx, DocumentOpener* opener, ManualKind kind) {
  DesktopOpener desktop;
  OpenManual(Parts(ctx, opener ? *opener : desktop), kind, ManualFolders(ctx.folder));
}

}  // namespace

std::string DesktopOpener::StartProgram(const std::string& program, const std::string& argument) {
  QString path = QString::fromStdString(program);
  QFileInfo info(path);
  // An absolute path must name an executable file, while a bare name is looked up on PATH. If
  // either check fails, the message is returned before any start is tried.
  if (info.isAbsolute() ? !info.isExecutable() : QStandardPaths::findExecutable(path).isEmpty())
    return "The program was not found or cannot be run.";
  QProcess process;
  process.setProgram(path);
  process.setArguments({QString::fromStdString(argument)});
  // A detached program keeps running after this QProcess goes out of scope. A failed start returns
  // Qt's error text, and a successful one returns an empty string.
  if (!process.startDetached()) return process.errorString().toStdString();
  return {};
}

namespace {

// Whether the desktop has a program for `mimeType`: the handing over itself
// reports success even when nothing can show the document (the helper's
// complaint goes to the terminal only), so the handler is asked for first.
// Empty when there is one, else the reason there is none.
std::string DesktopHandlerProblem(const QString& mimeType, const char* what) {
  QProcess query;
  query.start("xdg-mime", {"query", "default", mimeType});
  if (!query.waitForStarted(3000))
    return std::string("The desktop's program chooser (xdg-mime) could not be run: ") +
           query.errorString().toStdString() + ".";
  query.waitForFinished(5000);
  // A crash, a non-zero exit or an empty answer all count as no default handler. Any printed
  // handler name counts as one.
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
      query.readAllStandardOutput().trimmed().isEmpty())
    return std::string("No program is set up to open ") + what + " (" + mimeType.toStdString() + ").";
  return {};
}

}  // namespace

std::string DesktopOpener::OpenFile(const std::string& path) {
  // Only the PDF handler is checked, whatever the file's extension. If none is set, the result is
  // "No program is set up to open PDF documents (application/pdf)."
  std::string problem = DesktopHandlerProblem("application/pdf", "PDF documents");
  if (!problem.empty()) return problem;
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
    return "The desktop has no program set up for this kind of document.";
  return {};
}

std::string DesktopOpener::OpenAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address));
  // The handler is looked up for the address's own scheme, so an https address is checked as
  // x-scheme-handler/https.
  std::string problem = DesktopHandlerProblem("x-scheme-handler/" + url.scheme(), "web pages");
  if (!problem.empty()) return problem;
  if (!QDesktopServices::openUrl(url)) return "The desktop has no web browser set up.";
  return {};
}

std::vector<std::string> ManualFolders(const ProgramFolder& folder) {
  std::string exe = QCoreApplication::applicationFilePath().toStdString();
  std::string installed = FindInstallationData(exe);
  std::vector<std::string> folders;
  // Folders are listed best first. When FindInstallationData returns empty for this executable,
  // the installation entry is skipped and two folders remain.
  if (!installed.empty()) folders.push_back(installed + "/TEXT");
  folders.push_back(folder.Path("TEXT"));
  folders.push_back(QCoreApplication::applicationDirPath().toStdString() + "/manuals");
  return folders;
}

void OpenUserManual(QWidget*, AppContext& ctx, DocumentOpener* opener) {
  OpenManualKind(ctx, opener, ManualKind::UserGuide);
}

void OpenNewFeatures(QWidget*, AppContext& ctx, DocumentOpener* opener) {
  OpenManualKind(ctx, opener, ManualKind::NewFeatures);
}

void ShowReadme(QWidget* parent, AppContext& ctx, const ShowTextFunction& show) {
  // The qualified name reaches the outer namespace's ShowReadme, not this function of the same
  // name.
  lobrix::ShowReadme(ctx.folder, ctx.dialogs, [&](const std::string& text, const std::string& name) {
    if (show)
      show(text, name);
    else
      ShowPlainText(parent, text, name);
  });
}

void OpenWebSite(QWidget*, AppContext& ctx, DocumentOpener* opener) {
  DesktopOpener desktop;
  OpenWebPage(Parts(ctx, opener ? *opener : desktop), kMakerWebSite);
}

void ShowAbout(QWidget* parent) {
  // exec runs a modal loop, so the stack-held window stays alive until it is closed.
  AboutWindow about(parent);
  about.exec();
}

void CheckBootUpMessage(QWidget* parent, AppContext& ctx, std::function<void()> closeMainPort) {
  // The port closer is moved into the boot-check arguments, together with the folder, the test
  // specs, the dialogs and the clock from the context.
  StartBootCheck(parent, {ctx.folder, ctx.test.specs, ctx.dialogs, ctx.clock, std::move(closeMainPort)});
}

void ShowPlainText(QWidget* parent, const std::string& text, const std::string& documentName) {
  QDialog window(parent);
  window.setObjectName("frmPlainText");
  window.setWindowTitle(Q(documentName));
  auto* column = new QVBoxLayout(&window);
  auto* box = new QPlainTextEdit(Q(text), &window);
  box->setObjectName("txtText");
  box->setReadOnly(true);
  // The system's fixed-width font keeps text laid out in columns aligned.
  box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  column->addWidget(box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
  // The Close button emits rejected, which ends exec. The layout, text box and buttons are
  // children of the stack dialog and go with it.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  column->addWidget(buttons);
  window.resize(640, 480);
  window.exec();
}

}  // namespace lobrix::ui
