// Widget tests of the Lifter/Follower Details screen and the Virtual
// Follower animation on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/analysis/follower_windows.h"

namespace lobrix {
namespace {

// Builds a context with two lobes of made-up lift data, with no test file read.
struct FollowerDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;

  FollowerDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    CamTest& t = ctx->test;
    t.SetSpec(kDataType, "14");
    t.SetLobeCount(2);
    t.Lobe(0).name = "I 1";
    t.Lobe(1).name = "E 1";
    for (int lobe = 0; lobe < 2; ++lobe) {
      t.Lobe(lobe).SetPointCount(361);
      // Points 1 to 361 hold degrees 0 to 360, and the lift is a cosine bump over 110 to 250
      // degrees: at 180 the cosine term is -1, giving 0.21 × 2 = 0.42, and at 110 and 250 it is 0.
      for (int i = 1; i <= 361; ++i) {
        const double d = i - 1;
        const double lift = d > 110 && d < 250 ? 0.21 * (1 - std::cos((d - 110) * 3.14159265 / 70)) : 0;
        t.Lobe(lobe).Point(i) = {std::to_string(i - 1), std::to_string(lift)};
      }
    }
  }
};

TEST(LifterDetailsWindow, MissingRockerSpecsKeepTheScreenOpenThenDefaultsRecalculate) {
  FollowerDesk d;
  ui::LifterDetailsWindow w(*d.ctx, {});
  EXPECT_TRUE(HasMeasuredCopy(d.ctx->test));  // made on opening
  auto* tabs = w.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(1), "Exhaust (matches intake)");

  // An end-pivot rocker with its arm items cleared.
  CamTest& working = const_cast<CamTest&>(w.Working());
  working.SetSpec(kFollowerType, "5");
  working.SetSpec(kBaseCircleDia, "1");
  w.Clear(FollowerBlock::Intake);
  w.BackOk();
  // There must be exactly one message; its count is padded, so the text starts with two spaces
  // before 10.
  ASSERT_EQ(d.dialogs.Messages().size(), 1u);
  EXPECT_EQ(d.dialogs.Messages()[0], MissingSpecsMessage(10));
  EXPECT_EQ(d.dialogs.Messages()[0].substr(0, 20), "It appears that  10 ");
  // Stored stays false because BackOk refused the incomplete specs.
  EXPECT_FALSE(w.Stored());

  // Defaults fill them; accepting recomputes the lobes for the rocker.
  const std::string before = d.ctx->test.Lobe(0).Point(181).lift;
  w.LoadDefaults(FollowerBlock::Intake);
  w.FixStackUp(FollowerBlock::Intake);
  w.BackOk();
  EXPECT_TRUE(w.Stored());
  EXPECT_EQ(d.ctx->test.Spec(kFollowerType), "5");
  EXPECT_NE(d.ctx->test.Lobe(0).Point(181).lift, before);
  // The second BackOk adds no further message.
  EXPECT_EQ(d.dialogs.Messages().size(), 1u);

  // Unticking the match frees the exhaust tab.
  ui::LifterDetailsWindow again(*d.ctx, {});
  again.SetMatch(false);
  EXPECT_EQ(again.findChild<QTabWidget*>()->tabText(1), "Exhaust");
}

TEST(VirtualFollowerWindow, StepsShowTheTextsOfEachDegree) {
  FollowerDesk d;
  d.ctx->test.SetSpec(kFollowerType, "3");
  ui::VirtualFollowerWindow w(*d.ctx);
  auto* list = w.findChild<QListWidget*>("lstLobes");
  ASSERT_NE(list, nullptr);
  // The lobe names "I 1" and "E 1" are shown in the list as Intake 1 and Exhaust 1.
  EXPECT_EQ(list->item(0)->text(), "Intake 1");
  EXPECT_EQ(list->item(1)->text(), "Exhaust 1");
  w.Step(180);
  EXPECT_EQ(w.findChild<QLabel*>("lblDegree")->text(), "Deg: 180");
  // The lift at degree 180 is the 0.42 peak of the data, shown to four places.
  EXPECT_EQ(w.findChild<QLabel*>("lblCamLift")->text(), "Cam Lift: .4200");
  EXPECT_TRUE(w.findChild<QLabel*>("lblRatio")->text().startsWith("Instaneous RAR: "));
  EXPECT_EQ(w.Frame().outline.size(), 360u);
  w.findChild<QPushButton*>("cmdStepBack")->click();
  // Stepping back from 180 gives 179.
  EXPECT_EQ(w.Degree(), 179);
  // Grabbing renders the window into a pixmap, which runs its paint code.
  w.grab();  // paints without a fault
}

}  // namespace
}  // namespace lobrix
