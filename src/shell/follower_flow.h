// The "Lifter/Follower Details" screen's rules (menu 10) and the flows that
// need the whole program: opening it, accepting it with the recalculation
// of every lobe, and the cam-spec lobes built once per loaded test.
#pragma once

#include <functional>
#include <string>

#include "analysis/virtual_follower.h"
#include "forms/input_screen.h"
#include "shell/app_context.h"

namespace lobrix {

inline constexpr int kFollowerDetailsScreen = 10;

// Controls in the order of the definition file: intake items 0 to 15,
// exhaust items 20 to 35, the match item 39.
InputScreen FollowerDetailsScreen();

// Items 5 to 14 belong to the rockers; the follower diameter to the
// tappets and rollers, the roller diameter to rollers, the crown radius to
// tappets.
bool FollowerItemEnabled(int followerType, int item);
bool FollowerItemVisible(int followerType, int item);

// The enabled and visible items of a block left empty.
int MissingFollowerSpecs(const CamTest& test, FollowerBlock block);
std::string MissingSpecsMessage(int count);

void LoadFollowerDefaults(CamTest& test, FollowerBlock block, LiftUnit unit);
void ClearFollowerBlock(CamTest& test, FollowerBlock block);
void CopyFollowerBlock(CamTest& test, FollowerBlock from, FollowerBlock to);

// "View from Front of Engine" or "... Rear ...".
std::string FollowerViewLabel(const CamTest& test, FollowerBlock block);

inline constexpr const char* kExhaustMatchesText =
    "The Exhaust exactly matches the Intake specs.  If you want these to be different, uncheck the 'Exhaust "
    "Exactly Match Intake' option.";

// Opening the screen: the measured copy is made if the test has none, a
// rotation of -1 becomes 0. Returns the working copy the screen edits.
CamTest OpenFollowerDetails(AppContext& ctx);

enum class DetailsOutcome { Stay, Stored, StoredAndRecalculated };
// "Back (ok)": checks for empty items, asks before a change that turns the
// cam design into "Custom", stores items 0 to 15, 20 to 35 and 39 and
// recalculates every lobe when anything changed.
DetailsOutcome AcceptFollowerDetails(AppContext& ctx, const CamTest& working,
                                     const std::function<void(const std::string&)>& progress = {});

// The default follower types of a test being opened or started, from the
// text of its lifter type (for the test file's follower hook).
void PrepareFollowerData(CamTest& test, const ProgramFolder& folder, Dialogs& dialogs);
// The reader hooks of a test opened as the current one: a test measured
// with the electronics gets its follower data prepared.
ReadHooks OpenTestHooks(AppContext& ctx);

// The lobes of a test made from cam specs, built once per loaded test: the
// key is the test's path and load count; returns true when it built them.
bool BuildSpecLobesOnce(AppContext& ctx, std::string& builtFor);

}  // namespace lobrix
