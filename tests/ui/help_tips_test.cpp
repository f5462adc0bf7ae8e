// The tip window and the screens that offer tips, the practice window, the
// text viewer's printout, and every installed help page in the help window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "shell/startup.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "ui/help/help_window.h"
#include "ui/help/text_viewer.h"
#include "ui/help/tip_window.h"
#include "ui/setup/test_setup_window.h"

namespace lobrix {
namespace {

struct TipDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;

  TipDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    ctx->run.startupDone = true;  // the configuration has been read
  }
};

// Answers the modal windows that come up, one step of `script` each, and
// records their captions.
class ModalAnswerer {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit ModalAnswerer(std::vector<Step> script) : script_(std::move(script)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  const std::vector<QString>& Captions() const { return captions_; }
  bool Done() const { return next_ == script_.size(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->property("answered").toBool() || next_ >= script_.size()) return;
    modal->setProperty("answered", true);
    captions_.push_back(modal->windowTitle());
    script_[next_++](modal);
  }
  QTimer timer_;
  std::vector<Step> script_;
  size_t next_ = 0;
  std::vector<QString> captions_;
};

ModalAnswerer::Step AnswerTip(bool tick, TipReply reply) {
  return [tick, reply](QWidget* w) {
    auto* tip = qobject_cast<ui::TipWindow*>(w);
    ASSERT_NE(tip, nullptr);
    tip->DontShowAgain()->setChecked(tick);
    (reply == TipReply::Ok ? tip->OkButton() : tip->NoButton())->click();
  };
}

ModalAnswerer::Step CloseWindow() {
  return [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); };
}

void SpinUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

TEST(TipWindow, AnswersSetTheFlagsAndHelpLeavesTheWindowOpen) {
  TipDesk d;
  TipFlags& flags = d.ctx->run.config.tipFlags;
  {
    ModalAnswerer answer({AnswerTip(true, TipReply::Ok)});
    EXPECT_TRUE(ui::MaybeShowTip(nullptr, *d.ctx, kTipGraphArrows));
    EXPECT_EQ(flags[kTipGraphArrows], kTipNeverAgain);
    EXPECT_EQ(answer.Captions(), std::vector<QString>{"Lobrix v3.2 Tip"});
  }
  // A tip that was shown is not offered again.
  EXPECT_FALSE(ui::MaybeShowTip(nullptr, *d.ctx, kTipGraphArrows));
  {
    ModalAnswerer answer({AnswerTip(false, TipReply::Ok)});
    EXPECT_TRUE(ui::MaybeShowTip(nullptr, *d.ctx, kTipUsersManual));
    EXPECT_EQ(flags[kTipUsersManual], kTipShownThisRun);
  }

  ui::TipWindow question(TipFor(kTipIntroToSpecs), d.dialogs);
  EXPECT_EQ(question.OkButton()->text(), "Yes");
  EXPECT_FALSE(question.NoButton()->isHidden());
  ui::TipWindow plain(TipFor(kTipEzEntry), d.dialogs);
  EXPECT_EQ(plain.OkButton()->text(), "OK");
  EXPECT_TRUE(plain.NoButton()->isHidden());
  plain.show();
  plain.HelpButton()->click();
  EXPECT_TRUE(plain.isVisible());
  ASSERT_EQ(d.dialogs.Messages().size(), 1u);
  EXPECT_EQ(d.dialogs.Messages()[0], TipHelpMessage());
}

// A tip below a control near the bottom of a 1024x768 screen moves up so
// that its whole window, title bar and borders included, stays on it.
TEST(TipWindow, PlacedWhollyOnTheScreen) {
  const QRect area(0, 0, 1024, 768);
  struct Case {
    QSize size;
    QPoint below;
  };
  const Case cases[] = {{{600, 300}, {10, 700}}, {{500, 420}, {900, 500}}, {{300, 100}, {100, 100}}};
  for (const Case& c : cases) {
    const QPoint at = ui::TipPlace(area, c.size, c.below);
    const QRect frame(at, c.size + QSize(8, ui::kTipFrameAllowance));
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
  }
  EXPECT_EQ(ui::TipPlace(area, {300, 100}, {100, 100}), QPoint(100, 100));  // room enough: just below
}

TEST(TipWindow, NothingIsOfferedBeforeTheConfigurationIsRead) {
  TipDesk d;
  d.ctx->run.startupDone = false;
  EXPECT_FALSE(ui::MaybeShowTip(nullptr, *d.ctx, kTipGraphArrows));
  EXPECT_EQ(d.ctx->run.config.tipFlags[kTipGraphArrows], kTipNotShown);
}

// A beginner opens Test/Cam Setup: the input help comes first with the help
// line showing the degree step's help; on the next screen the question, and
// after Yes the practice window.
TEST(TipWindow, SetupScreensLeadABeginnerFromTheInputHelpToThePractice) {
  TipDesk d;
  d.ctx->run.beginnerMode = true;
  SetupRunFlags flags;
  {
    ModalAnswerer answer({AnswerTip(false, TipReply::Ok)});
    ui::TestSetupWindow w(*d.ctx, flags);
    w.show();
    QApplication::setActiveWindow(&w);
    SpinUntil([&] { return answer.Done() && QApplication::activeModalWidget() == nullptr; });
    EXPECT_EQ(answer.Captions(), std::vector<QString>{"Lobrix v3.2 Tip"});
    EXPECT_EQ(w.findChild<QLabel*>("helpLine")->text().toStdString(),
              w.Screen().HelpLine(w.Screen().IndexOf(kDegreeStep)));
  }
  EXPECT_EQ(d.ctx->run.config.tipFlags[kTipInputHelp], kTipShownThisRun);
  EXPECT_EQ(d.ctx->run.tips.tipZeroScreen, kTestSetupInputScreen);

  // Another input screen asks the question; Yes brings the practice window.
  d.ctx->run.tips.tipZeroScreen = kWheelInputScreen;
  {
    ModalAnswerer answer({AnswerTip(false, TipReply::Ok), CloseWindow()});
    ui::TestSetupWindow w(*d.ctx, flags);
    w.show();
    QApplication::setActiveWindow(&w);
    SpinUntil([&] { return answer.Done() && QApplication::activeModalWidget() == nullptr; });
    EXPECT_EQ(answer.Captions(), (std::vector<QString>{"Intro to Changing Specs?", "Summary of Windows Commands"}));
  }
  EXPECT_EQ(d.ctx->run.tips.currentTip, kTipInputHelp);
  EXPECT_TRUE(d.dialogs.Transcript().empty());
}

TEST(PracticeWindow, ShowsTheKindsOfInputs) {
  ModalAnswerer answer({[](QWidget* w) {
    auto* pick = w->findChild<QComboBox*>("practicePick");
    auto* typed = w->findChild<QComboBox*>("practiceTyped");
    auto* greyed = w->findChild<QLineEdit*>("practiceDisabled");
    auto* text = w->findChild<QPlainTextEdit*>("practiceText");
    ASSERT_TRUE(pick && typed && greyed && text);
    EXPECT_EQ(pick->currentText(), "Use Specs Below");
    EXPECT_EQ(typed->count(), 6);
    EXPECT_EQ(typed->currentText(), "3 Advance");
    EXPECT_TRUE(typed->isEditable());
    EXPECT_FALSE(greyed->isEnabled());
    EXPECT_EQ(greyed->text(), ".028");
    EXPECT_EQ(text->toPlainText().count("You can type most anything into a Text Input box like this.  "), 7);
    qobject_cast<QDialog*>(w)->reject();
  }});
  ui::ShowPracticeWindow(nullptr);
  EXPECT_EQ(answer.Captions(), std::vector<QString>{"Summary of Windows Commands"});
}

TEST(TextViewer, LongTextPrintsOnSeveralPagesEachWithItsHeader) {
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "Row " + std::to_string(i) + " of the comparison\r\n";
  ui::TextViewer viewer({"Ace Cam Grinding", "SBC-HAND.QVX"}, "Comparing Cam Differences", {}, text);
  EXPECT_EQ(viewer.windowTitle(), "Comparing Cam Differences");
  const std::string pdf = dir.Path("viewer.pdf");
  QPdfWriter writer(QString::fromStdString(pdf));
  writer.setPageSize(QPageSize(QPageSize::Letter));
  const int pages = viewer.PrintTo(writer);
  ASSERT_GE(pages, 2);

  if (!PdfToTextInstalled()) GTEST_SKIP() << "pdftotext is not available";
  const std::string printed = PdfText(pdf, "-layout");
  ASSERT_FALSE(printed.empty()) << "the PDF holds no text";
  for (int p = 1; p <= pages; ++p) {
    const std::string count = "Page " + std::to_string(p) + " of " + std::to_string(pages);
    EXPECT_NE(printed.find(count), std::string::npos) << count;
  }
  EXPECT_NE(printed.find("Test: SBC-HAND.QVX"), std::string::npos);
  EXPECT_NE(printed.find("Analysis Report"), std::string::npos);
  EXPECT_NE(printed.find("Row 150 of the comparison"), std::string::npos);
}

// The blank the page format puts before a line that follows a break is not
// shown; an indented line keeps the rest of its indent.
TEST(HelpWindow, LinesAfterABreakStartFlush) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("TEXT"));
  ASSERT_EQ(WriteFileAtomic(dir.Path("TEXT/helpdg0.txt"), "\"Wheel\",\"First\"\r\n \r\nsecond\r\n   - third\r\n"), "");
  ui::HelpWindow w;
  ASSERT_TRUE(w.Open(ProgramFolder(dir.Root()), 370, 0));
  EXPECT_EQ(w.Text()->text(), "First\nsecond   - third\n");
}

// Every page the topic table names opens in the help window and fits a
// 1024 x 768 screen without scrolling.
TEST(HelpWindow, EveryInstalledPageFitsTheScreen) {
  ui::HelpWindow w;
  const ProgramFolder install{LOBRIX_INSTALL_DATA};
  for (const HelpTopicKey& key : AllHelpTopics()) {
    ASSERT_TRUE(w.Open(install, key.topic, key.inputScreen));
    for (int page = 0;; w.ShowNext(), ++page) {
      SCOPED_TRACE(w.windowTitle().toStdString());
      EXPECT_FALSE(w.windowTitle().isEmpty()) << key.topic << " page " << page;
      EXPECT_LE(w.Text()->heightForWidth(560), 560);
      if (w.Page() == w.LastPage()) break;
    }
  }
}

}  // namespace
}  // namespace lobrix
