/*
 * Holds the rules of the lifter/follower details screen and the flows around it. The screen edits
 * a copy of the test made by OpenFollowerDetails; AcceptFollowerDetails checks that copy for empty
 * items, may ask before turning the cam design into custom, then writes it back and recalculates
 * the lobes. Each block (intake and exhaust) has items 0 to 15, and Item maps an item and block to
 * its spec id. The block helpers for defaults, clearing and copying only touch the rocker items
 * and the rotation direction. BuildSpecLobesOnce keeps its own key string so cam-spec lobes are
 * rebuilt only when their inputs change.
 */
#include "shell/follower_flow.h"

#include "analysis/spec_lobes.h"
#include "base/text.h"
#include "forms/install_data.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

constexpr int kBlockItems = 16;  // items 0 to 15 of a block
constexpr int kFirstRockerItem = 5;
constexpr int kLastRockerItem = 14;

// Item numbers are relative to the follower-type menu. FollowerSpec places them in the intake or
// exhaust block.
SpecId Item(int item, FollowerBlock block) { return FollowerSpec({kFollowerType.menu, item}, block); }

// A spec counts as empty when it is blank or holds only whitespace.
bool Empty(const CamTest& test, SpecId id) { return test.IsBlankSpec(id) || Trim(test.Spec(id)).empty(); }

}  // namespace

InputScreen FollowerDetailsScreen() {
  std::vector<ScreenControl> controls;
  for (FollowerBlock block : {FollowerBlock::Intake, FollowerBlock::Exhaust}) {
    for (int item = 0; item < kBlockItems; ++item) {
      ScreenControl c;
      c.spec = Item(item, block);
      // The follower type and the rotation direction are list controls; every other item of a
      // block is typed.
      c.kind = item == kFollowerType.item || item == kRotationDirection.item ? ControlKind::List : ControlKind::Typed;
      controls.push_back(c);
    }
  }
  // The "exhaust matches intake" flag comes after both blocks, as one free-text control.
  ScreenControl match;
  match.spec = kExhaustMatchesIntake;
  match.kind = ControlKind::FreeText;
  controls.push_back(match);
  return InputScreen(kFollowerDetailsScreen, std::move(controls));
}

bool FollowerItemEnabled(int followerType, int item) {
  // The rocker items 5 to 14 are usable only for follower types numbered 4 and up. Every other
  // item stays enabled.
  if (item >= kFirstRockerItem && item <= kLastRockerItem) return followerType >= 4;
  return true;
}

bool FollowerItemVisible(int followerType, int item) {
  const FollowerClass cls = ClassOfFollowerType(followerType);
  // Pivoting followers hide the follower diameter, only rollers show the roller diameter, and only
  // flat followers show the crown radius.
  if (item == kFollowerDia.item) return !IsPivoting(cls);
  if (item == kRollerDia.item) return cls == FollowerClass::Roller;
  if (item == kCrownRadius.item) return cls == FollowerClass::Flat;
  return true;
}

int MissingFollowerSpecs(const CamTest& test, FollowerBlock block) {
  const int type = FollowerTypeOf(test, block);
  int missing = 0;
  for (int item = 0; item < kBlockItems; ++item) {
    // The two list items always hold a choice, so they are never counted as missing.
    if (item == kFollowerType.item || item == kRotationDirection.item) continue;
    if (!FollowerItemEnabled(type, item) || !FollowerItemVisible(type, item)) continue;
    // Only what the follower uses must be there: as-measured followers need
    // no geometry at all.
    if (!IsVirtualFollowerType(type)) continue;
    // For a follower type that is not virtual the loop skips every item, so such a block always
    // reports 0 missing.
    if (Empty(test, Item(item, block))) ++missing;
  }
  return missing;
}

std::string MissingSpecsMessage(int count) {
  return "It appears that " + MessageNumber(count) +
         " specs have not been entered for the type of lifter(s) you have specified.  You can must either fill in "
         "all necessary specs, use a different lifter Type, or 'Cancel' out of the changes you have made.";
}

void LoadFollowerDefaults(CamTest& test, FollowerBlock block, LiftUnit unit) {
  const FollowerClass cls = ClassOfFollowerType(FollowerTypeOf(test, block));
  // Only the rocker items get defaults, chosen by the follower's class and the lift unit. The
  // rotation direction goes back to "0" and the other items keep their values.
  for (int item = kFirstRockerItem; item <= kLastRockerItem; ++item)
    test.SetSpec(Item(item, block), ShortNumber(*FollowerDefault(item, cls, unit)));
  test.SetSpec(Item(kRotationDirection.item, block), "0");
}

void ClearFollowerBlock(CamTest& test, FollowerBlock block) {
  // Clears the same items that LoadFollowerDefaults fills and resets the rotation direction, which
  // leaves the type and the remaining items alone.
  for (int item = kFirstRockerItem; item <= kLastRockerItem; ++item) test.SetSpec(Item(item, block), "");
  test.SetSpec(Item(kRotationDirection.item, block), "0");
}

void CopyFollowerBlock(CamTest& test, FollowerBlock from, FollowerBlock to) {
  // Copies the rocker items and the rotation direction from one block to the other; the follower
  // type and the other items are not copied.
  for (int item = kFirstRockerItem; item <= kLastRockerItem; ++item)
    test.SetSpec(Item(item, to), test.Spec(Item(item, from)));
  test.SetSpec(Item(kRotationDirection.item, to), test.Spec(Item(kRotationDirection.item, from)));
}

std::string FollowerViewLabel(const CamTest& test, FollowerBlock block) {
  // Clockwise seen from the front is counterclockwise seen from the rear;
  // the layout says at which end the encoder sits.
  const bool counter = ListIndex(test, Item(kRotationDirection.item, block)) == 1;
  const bool rear = ListIndex(test, kEncoderAtRear) == 1;
  // A counterclockwise rotation with the encoder at the rear gives "Front"; if exactly one of the
  // two holds, the label says "Rear".
  return std::string("View from ") + (counter != rear ? "Rear" : "Front") + " of Engine";
}

CamTest OpenFollowerDetails(AppContext& ctx) {
  // The screen needs a measured copy in the current lift unit before it shows anything.
  EnsureMeasuredCopy(ctx.test, LiftUnitOf(ctx.prefs.metric));
  for (FollowerBlock block : {FollowerBlock::Intake, FollowerBlock::Exhaust}) {
    const SpecId rotation = Item(kRotationDirection.item, block);
    // A rotation of "-1" is not a list index the screen can show, so it becomes the first entry.
    if (Trim(ctx.test.Spec(rotation)) == "-1") ctx.test.SetSpec(rotation, "0");
  }
  // An unset match flag defaults to "True", so the exhaust follows the intake until the user
  // unchecks it.
  if (Empty(ctx.test, kExhaustMatchesIntake)) ctx.test.SetSpec(kExhaustMatchesIntake, "True");
  // Returns a copy: the screen's edits reach ctx.test only through AcceptFollowerDetails.
  return ctx.test;
}

DetailsOutcome AcceptFollowerDetails(AppContext& ctx, const CamTest& working,
                                     const std::function<void(const std::string&)>& progress) {
  int missing = MissingFollowerSpecs(working, FollowerBlock::Intake);
  // When the exhaust matches the intake, its own empty items do not count.
  if (!ExhaustMatchesIntake(working)) missing += MissingFollowerSpecs(working, FollowerBlock::Exhaust);
  if (missing > 0) {
    ctx.dialogs.Message(MissingSpecsMessage(missing));
    // Stay keeps the screen open with the working copy as it is.
    return DetailsOutcome::Stay;
  }
  // The match flag is compared trimmed, but the block items are compared as exact text, so
  // whitespace alone counts as a change.
  bool changed = Trim(working.Spec(kExhaustMatchesIntake)) != Trim(ctx.test.Spec(kExhaustMatchesIntake));
  for (FollowerBlock block : {FollowerBlock::Intake, FollowerBlock::Exhaust})
    for (int item = 0; item < kBlockItems; ++item)
      if (working.Spec(Item(item, block)) != ctx.test.Spec(Item(item, block))) changed = true;
  // Only a test whose cam design is not the first list entry is warned. Design "0" is what the
  // change turns it into.
  if (changed && ListIndex(ctx.test, kCamDesign) > 0) {
    ctx.dialogs.Message(
        "The change(s) you have made will require that the 'Cam Type' in the Test/Cam Setup Options screen be "
        "changed to 'Custom' by the program.  Also, any measurements you have made may need to be redone to be "
        "accurate.");
    // The question defaults to No. Any answer but Yes leaves both the test and the cam design
    // untouched.
    if (ctx.dialogs.Question("Are you sure you want to make this major change?", "Change 'Cam Type' Specs?",
                             QuestionButtons::YesNo, Answer::No) != Answer::Yes) {
      ctx.dialogs.Message(
          "Click on 'Cancel' to return to the Test/Cam Setup Options screen without keeping these "
          "changes.");
      return DetailsOutcome::Stay;
    }
    ctx.test.SetSpec(kCamDesign, "0");
  }
  for (FollowerBlock block : {FollowerBlock::Intake, FollowerBlock::Exhaust})
    for (int item = 0; item < kBlockItems; ++item) ctx.test.SetSpec(Item(item, block), working.Spec(Item(item, block)));
  ctx.test.SetSpec(kExhaustMatchesIntake, ExhaustMatchesIntake(working) ? "True" : "False");
  // When nothing changed, the test is not marked changed and the lobes are not recalculated.
  if (!changed) return DetailsOutcome::Stored;
  ctx.test.MarkChanged();
  RecalculateVirtualProfiles(ctx, progress);
  // Tells the main screen that its specs changed, so it refreshes them.
  ctx.run.mainScreen.specsChanged = true;
  return DetailsOutcome::StoredAndRecalculated;
}

void PrepareFollowerData(CamTest& test, const ProgramFolder& folder, Dialogs& dialogs) {
  const ListEntries lifters = ReadListFile(folder, kLifterType.menu, kLifterType.item, dialogs);
  const int index = ListIndex(test, kLifterType);
  const std::string text =
      index >= 0 && index < static_cast<int>(lifters.entries.size()) ? lifters.entries[static_cast<size_t>(index)] : "";
  DefaultFollowerTypes(test, text);
}

ReadHooks OpenTestHooks(AppContext& ctx) {
  ReadHooks hooks;
  // The hook holds ctx by reference, so it must not be used after ctx is gone.
  hooks.prepareFollower = [&ctx](CamTest& test) { PrepareFollowerData(test, ctx.folder, ctx.dialogs); };
  return hooks;
}

bool BuildSpecLobesOnce(AppContext& ctx, std::string& builtFor) {
  // Only a test made from cam specs has lobes built here; any other test returns false without
  // touching builtFor.
  if (!IsFromCamSpecs(ctx.test)) return false;
  // The specs the lobes come from are part of the key: lobes that no longer
  // match them are built again.
  std::string key = ctx.test.testPath + "|" + ctx.test.Spec(kDataType) + "|" + ctx.test.Spec(kLifterType);
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust})
    for (SpecId id : {kSpecOpen, kSpecClose, kMaxLift, kSpecHeight}) key += "|" + ctx.test.Spec(ForKind(id, kind));
  // The unit is part of the key, so switching between metric and inches rebuilds the lobes.
  key += ctx.prefs.metric ? "|mm" : "|in";
  if (key == builtFor) return false;
  // The key is stored before the lobes are built, so a repeat call with the same specs does not
  // build them again.
  builtFor = key;
  CreateLobesFromSpecs(ctx);
  return true;
}

}  // namespace lobrix
