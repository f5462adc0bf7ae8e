// The Help menu's document commands and the About window, with a recording
// opener in place of the desktop.
#include "ui/help/help_menu_actions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "acquisition/link_settings.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"
#include "ui/help/about_window.h"

namespace lobrix {
namespace {

// Stands in for the desktop. Each call appends one line that starts with "program ", "file " or
// "address ", then returns an empty string, which the callers take as success. The desktop test
// shows a failure coming back as a reason text.
struct RecordingOpener : DocumentOpener {
  std::vector<std::string> started;  // "program argument", "file path", "address ..."
  std::string StartProgram(const std::string& program, const std::string& argument) override {
    started.push_back("program " + program + " " + argument);
    return {};
  }
  std::string OpenFile(const std::string& path) override {
    started.push_back("file " + path);
    return {};
  }
  std::string OpenAddress(const std::string& address) override {
    started.push_back("address " + address);
    return {};
  }
};

// Members are built in declaration order. home, dialogs and clock must come before ctx, which uses
// home.Root() and keeps the other two.
struct Session {
  TempDir home;
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx{ProgramFolder(home.Root()), dialogs, clock};
  RecordingOpener opener;
  // Parent folders are made first because the relative path may name a folder that does not exist
  // yet. A failed ASSERT here only returns from Put, and the test goes on.
  void Put(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(home.Path(relative)).parent_path());
    ASSERT_EQ(WriteFileAtomic(home.Path(relative), bytes), "");
  }
};

// For example, "file /x/TEXT/CamSupp.pdf" ends with "/CamSupp.pdf". The size check keeps the start
// offset from going below zero.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(HelpMenuActions, ManualsFromTheProgramFoldersTextAndTheHintOnce) {
  Session r;
  r.Put("TEXT/CamSupp.pdf", "%PDF-1.4\n");
  r.Put("TEXT/CamMan4.pdf", "%PDF-1.4\n");
  // No viewer is remembered yet, so New Features opens its PDF as a plain file. After a viewer
  // path is set, the user manual starts that program with the PDF path as its argument.
  ui::OpenNewFeatures(nullptr, r.ctx, &r.opener);
  r.ctx.run.viewerPaths.viewer = "/usr/bin/my-viewer";
  ui::OpenUserManual(nullptr, r.ctx, &r.opener);
  ASSERT_EQ(r.opener.started.size(), 2u);
  EXPECT_EQ(r.opener.started[0].rfind("file ", 0), 0u);
  EXPECT_TRUE(EndsWith(r.opener.started[0], "/CamSupp.pdf")) << r.opener.started[0];
  EXPECT_EQ(r.opener.started[1].rfind("program /usr/bin/my-viewer ", 0), 0u);
  EXPECT_TRUE(EndsWith(r.opener.started[1], "/CamMan4.pdf")) << r.opener.started[1];
  // Across both commands only one message appears. The manual hint is shown once and then marked
  // as shown.
  EXPECT_EQ(r.dialogs.Messages().size(), 1u);
  EXPECT_TRUE(r.ctx.run.manualHintShown);
}

// The desktop hands a document to its helper, which fails on its own when
// nothing can show it: a desktop with no PDF viewer and no browser is said
// to have none, not taken as started.
TEST(DesktopOpener, NoViewerOrBrowserSetUpIsAFailureWithItsReason) {
  TempDir bin;
  const std::string dir = bin.Path("bin");
  std::filesystem::create_directories(dir);
  // Writes a shell script with owner read, write and run rights, so the fake helpers on PATH are
  // the ones that run.
  auto script = [&](const char* name, const char* body) {
    const std::string path = dir + "/" + name;
    ASSERT_EQ(WriteFileAtomic(path, std::string("#!/bin/sh\n") + body + "\n"), "");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  };
  // xdg-open exits with 3, and xdg-mime succeeds while printing nothing. The opener then reports
  // the missing program for the MIME type instead of claiming a start.
  script("xdg-open", "exit 3");  // "no method available for opening"
  script("xdg-mime", "exit 0");  // no default program for the type
  const QByteArray path = qgetenv("PATH");
  const QByteArray browser = qgetenv("BROWSER");
  // The fake folder goes first on PATH, and BROWSER is removed so no browser variable can stand
  // in. Both are restored before the results are checked. If BROWSER was empty or unset before, it
  // stays unset.
  qputenv("PATH", QByteArray::fromStdString(dir) + ":/usr/bin:/bin");
  qunsetenv("BROWSER");
  ui::DesktopOpener opener;
  const std::string file = opener.OpenFile(bin.Path("CamMan4.pdf"));
  const std::string web = opener.OpenAddress("https://www.tervane.example/lobrix");
  qputenv("PATH", path);
  if (!browser.isEmpty()) qputenv("BROWSER", browser);
  EXPECT_EQ(file, "No program is set up to open PDF documents (application/pdf).");
  EXPECT_EQ(web, "No program is set up to open web pages (x-scheme-handler/https).");
}

TEST(HelpMenuActions, ManualFoldersHoldTheProgramFoldersTextAndTheBuildsManuals) {
  Session r;
  std::vector<std::string> folders = ui::ManualFolders(r.ctx.folder);
  EXPECT_NE(std::find(folders.begin(), folders.end(), r.ctx.folder.Path("TEXT")), folders.end());
  // The last folder searched is the manuals folder beside the running executable.
  EXPECT_EQ(folders.back(), QCoreApplication::applicationDirPath().toStdString() + "/manuals");
}

TEST(HelpMenuActions, WebSiteGoesToTheRememberedBrowser) {
  Session r;
  r.ctx.run.viewerPaths.browser = "/usr/bin/my-browser";
  ui::OpenWebSite(nullptr, r.ctx, &r.opener);
  // With a browser remembered, the site is started as that program's argument, not through
  // OpenAddress.
  EXPECT_EQ(r.opener.started, std::vector<std::string>{"program /usr/bin/my-browser " + std::string(kMakerWebSite)});
}

TEST(HelpMenuActions, ReadmeGoesToTheGivenViewerOrAPlainWindow) {
  Session r;
  r.Put("README.DOC", "First line\nSecond line\n");
  std::string text, name;
  // Given a callback, ShowReadme passes the text and caption to it instead of opening a window.
  // The file's "\n" line ends come out as "\r\n", a leading line end is added, and the trailing
  // one is dropped.
  ui::ShowReadme(nullptr, r.ctx, [&](const std::string& t, const std::string& n) {
    text = t;
    name = n;
  });
  EXPECT_EQ(text, "\r\nFirst line\r\nSecond line");
  EXPECT_EQ(name, "Readme.doc File");

  QString title, shown;
  // The plain window is modal, so ShowReadme blocks in its own event loop. This zero timer fires
  // inside that loop, reads the window and closes it, which lets the call return.
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    title = w->windowTitle();
    auto* box = w->findChild<QPlainTextEdit*>("txtText");
    ASSERT_NE(box, nullptr);
    shown = box->toPlainText();
    EXPECT_TRUE(box->isReadOnly());
    w->close();
  });
  ui::ShowReadme(nullptr, r.ctx);
  EXPECT_EQ(title, "Readme.doc File");
  // In the window the same text has plain "\n" line ends.
  EXPECT_EQ(shown, "\nFirst line\nSecond line");
}

TEST(AboutWindow, ShowsVersionAndBuildAndClosesOnOkOrAClick) {
  ui::AboutWindow about;
  auto* product = about.findChild<QLabel*>("lblProduct");
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->text(), "Lobrix v3.2      B.091");
  EXPECT_EQ(about.PrintButton()->text(), "Print");

  about.show();
  // OK hides the window with an Accepted result. A left press anywhere on it also closes it, as
  // the second half shows.
  about.OkButton()->click();
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);

  about.show();
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&about, &click);
  EXPECT_FALSE(about.isVisible());
}

TEST(HelpMenuActions, BootCheckOnAPortThatCannotBeOpenedSaysSo) {
  Session r;
  // Port 1 is pointed at a device path that does not exist. The check reports later, so events are
  // pumped, at most 50 rounds of 20 ms, until a message arrives.
  SetDeviceOfComPort(r.ctx.folder, 1, r.home.Path("no-such-port"));
  QWidget owner;
  ui::CheckBootUpMessage(&owner, r.ctx);
  for (int i = 0; i < 50 && r.dialogs.Messages().empty(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(r.dialogs.Messages().size(), 1u);
  EXPECT_EQ(r.dialogs.Messages()[0].rfind("Com Port 1 could not be opened: ", 0), 0u);
}

}  // namespace
}  // namespace lobrix
