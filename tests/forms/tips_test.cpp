// The one-time tips: what an answer does to a tip's flag, which tip an input
// screen shows when it becomes active, and when the main window offers its
// tips.
#include "forms/tips.h"

#include <gtest/gtest.h>

namespace lobrix {
namespace {

// A ticked box keeps the tip away for good; unticked, it is away for this run only. A No to the
// introduction also moves currentTip to kTipIntroDeclined, while a No to any other tip leaves
// currentTip alone.
TEST(Tips, AnswerSetsTheFlagAndNoOnTheIntroductionDeclinesIt) {
  struct Case {
    const char* label;
    int tip;
    TipReply reply;
    bool ticked;
    int flag;
    int currentTip;
  };
  const Case cases[] = {
      {"ticked OK is kept for good", kTipInputHelp, TipReply::Ok, true, kTipNeverAgain, kTipInputHelp},
      {"unticked OK is for this run", kTipInputHelp, TipReply::Ok, false, kTipShownThisRun, kTipInputHelp},
      {"Yes to the introduction", kTipIntroToSpecs, TipReply::Ok, false, kTipShownThisRun, kTipIntroToSpecs},
      {"No to the introduction", kTipIntroToSpecs, TipReply::No, false, kTipShownThisRun, kTipIntroDeclined},
      {"ticked No to the introduction", kTipIntroToSpecs, TipReply::No, true, kTipNeverAgain, kTipIntroDeclined},
      {"another tip's No changes nothing more", kTipGraphArrows, TipReply::No, false, kTipShownThisRun,
       kTipGraphArrows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Value-initialized flags start at zero for every tip.
    TipFlags flags{};
    TipRunState state;
    RecordTipReply(flags, state, c.tip, c.reply, c.ticked);
    EXPECT_EQ(flags[static_cast<size_t>(c.tip)], c.flag);
    EXPECT_EQ(state.currentTip, c.currentTip);
    // After any answer the tip is no longer due, whether it is kept away for this run or for good.
    EXPECT_FALSE(TipDue(flags, c.tip));
  }
}

// A beginner's walk through the input screens: tip 0 on the first one, the
// question on another, the practice window once after Yes.
TEST(Tips, InputScreensOfferTheInputHelpThenTheIntroductionThenThePractice) {
  TipFlags flags{};
  TipRunState state;
  // The two screens differ only in the first field. The "item 1 hidden" case below sets the third
  // field to false.
  const SetupScreenActivation setup{3, true, true};
  const SetupScreenActivation wheel{1, true, true};

  // A fresh run on the first screen offers the input help.
  EXPECT_EQ(OnSetupScreenActivated(flags, state, setup), SetupScreenTip::InputHelp);
  RecordTipReply(flags, state, kTipInputHelp, TipReply::Ok, false);
  // Coming back to the same screen asks nothing more.
  EXPECT_EQ(OnSetupScreenActivated(flags, state, setup), SetupScreenTip::None);
  // A different screen now asks the introduction question.
  EXPECT_EQ(OnSetupScreenActivated(flags, state, wheel), SetupScreenTip::IntroQuestion);
  RecordTipReply(flags, state, kTipIntroToSpecs, TipReply::Ok, false);
  // Yes to the question leads to the practice window on the next activation, and only that once,
  // as the following call shows.
  EXPECT_EQ(OnSetupScreenActivated(flags, state, wheel), SetupScreenTip::PracticeWindow);
  EXPECT_EQ(OnSetupScreenActivated(flags, state, wheel), SetupScreenTip::None);
}

TEST(Tips, InputScreensStayQuietWhenTheyShould) {
  struct Case {
    const char* label;
    int flag0, flag3;
    int currentTip;
    SetupScreenActivation at;
    SetupScreenTip expected;
  };
  // flag0 and flag3 are written straight into the tip flags, 1 standing for an answer this run and
  // 2 for one kept for good, with currentTip preset as each label describes.
  const Case cases[] = {
      {"experienced user", 0, 0, kTipInputHelp, {3, false, true}, SetupScreenTip::None},
      {"experienced user after Yes", 1, 1, kTipIntroToSpecs, {3, false, true}, SetupScreenTip::None},
      {"item 1 hidden: no input help, the question instead",
       0,
       0,
       kTipInputHelp,
       {5, true, false},
       SetupScreenTip::IntroQuestion},
      {"introduction declined", 1, 1, kTipIntroDeclined, {5, true, true}, SetupScreenTip::None},
      {"both kept away for good", 2, 2, kTipInputHelp, {1, true, true}, SetupScreenTip::None},
      {"input help gone for good: question on the first screen",
       2,
       0,
       kTipInputHelp,
       {1, true, true},
       SetupScreenTip::IntroQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TipFlags flags{};
    // The tip constants double as indexes into the flags array.
    flags[kTipInputHelp] = c.flag0;
    flags[kTipIntroToSpecs] = c.flag3;
    TipRunState state;
    state.currentTip = c.currentTip;
    EXPECT_EQ(OnSetupScreenActivated(flags, state, c.at), c.expected);
  }
}

TEST(Tips, UsersManualTipIsOfferedOnceFromTheEleventhActivation) {
  TipFlags flags{};
  // Counts of 10 or less, and of 40 and above, never offer the tip or change the count.
  for (int count : {1, 10, 40, 100}) {
    SCOPED_TRACE(count);
    int active = count;
    EXPECT_FALSE(TakeUsersManualTip(flags, active));
    EXPECT_EQ(active, count);
  }
  // Inside 11 to 39 the tip is offered and the count jumps to 100, so the next call declines.
  for (int count : {11, 39}) {
    SCOPED_TRACE(count);
    int active = count;
    EXPECT_TRUE(TakeUsersManualTip(flags, active));
    EXPECT_EQ(active, 100);
    EXPECT_FALSE(TakeUsersManualTip(flags, active));
  }
  int active = 20;
  // A tip kept away for good is not offered even inside the range.
  flags[kTipUsersManual] = kTipNeverAgain;
  EXPECT_FALSE(TakeUsersManualTip(flags, active));
}

TEST(Tips, PointColumnTipWaitsForSomeRefreshes) {
  TipFlags flags{};
  TipRunState state;
  // Only the kPointColumnTipRefreshes-th refresh offers the tip.
  for (int i = 1; i < kPointColumnTipRefreshes; ++i) EXPECT_FALSE(CountRefreshForPointColumnTip(flags, state));
  EXPECT_TRUE(CountRefreshForPointColumnTip(flags, state));
  // Once answered, further refreshes no longer offer it.
  RecordTipReply(flags, state, kTipPointColumn, TipReply::Ok, false);
  EXPECT_FALSE(CountRefreshForPointColumnTip(flags, state));
}

TEST(Tips, TextsAndCaptions) {
  // Tip texts use \r\r for paragraph breaks. The degree wheel variant swaps the order of the two
  // click hints.
  EXPECT_EQ(TipFor(kTipInputHelp).text,
            "Any time you need help on an input:\r\r    Click on the input box, or\r\r    Click on the spec name\r\r"
            "And a brief definition is given here with a page # in the manual for more details.");
  EXPECT_EQ(TipFor(kTipInputHelp, {}, TipScreen::DegreeWheel).text,
            "Any time you need help on an input:\r\r    Click on the spec name, or\r\r    Click on the input box\r\r"
            "And a brief definition is given here with a page # in the manual for more details.");
  EXPECT_EQ(TipFor(kTipInputHelp).caption, "Lobrix v3.2 Tip");
  const TipContent intro = TipFor(kTipIntroToSpecs);
  EXPECT_EQ(intro.caption, "Intro to Changing Specs?");
  EXPECT_TRUE(intro.asksQuestion);
  EXPECT_FALSE(TipFor(kTipUsersManual).asksQuestion);
  EXPECT_EQ(TipFor(kTipTestFileOptions).caption, "Important Test File Options");
  EXPECT_EQ(TipFor(kTipUsersManual).caption, "User's Manual");
  // The current test's name is placed into the new-test pattern text.
  EXPECT_EQ(TipFor(kTipNewTestPattern, "SBC 292.QVX").text.substr(0, 105),
            "Any Specs which you Pick to Keep for this New Test will be based on the current test: \r\r      SBC "
            "292.QVX");
  EXPECT_EQ(TipFor(kTipNewTestNoTest).text.substr(0, 88),
            "There currently is no test data displayed.\r\rWhen starting a New Cam Measurement Test, it");
  EXPECT_EQ(TipHelpMessage(),
            "This message will not display again until you restart the program just by clicking on 'OK'.\r\r"
            "Click on 'Don't show this again' and then on 'OK' to never show this message again, even when you "
            "restart the program.\r\rYou can restart the displaying of these help tips by clicking on 'Preferences' "
            "at the top of the Main Screen and then clicking on 'Restart Displaying Help Tips'.");
}

}  // namespace
}  // namespace lobrix
