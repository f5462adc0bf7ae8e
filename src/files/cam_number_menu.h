// The cam-number menu (menus 18 and 19): a new number typed, or an old one
// taken from the assigned cam numbers as it is or with its trailing digits
// increased by one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/program_folder.h"
#include "forms/calc_menu.h"
#include "model/cam_test.h"

namespace lobrix {

inline constexpr const char* kTrailingDigitsHint =
    "For best results, we recommend that the last 4 or more characters in the cam number be numbers.  This way "
    "numbers can be sequentially increased with subsequent tests.  An Example would be:\r\n\r\n        SBC00024";
inline constexpr const char* kNoOldCamNumbers =
    "There are no old Cam Numbers stored (probably because this is the first test you have started).  Therefore, "
    "you must enter a New Number.";

struct CamNumberMenuRequest {
  CalcMenuNumber number = CalcMenuNumber::CamNumber;
  CamTest& test;
  const ProgramFolder& folder;
  Dialogs& dialogs;
  std::string folderWord;  // the Preferences' word for a test folder
  // Menu 19: receives the number chosen for the New Test screen.
  std::function<void(const std::string&)> assign;
};

std::unique_ptr<CalcBehaviour> MakeCamNumberMenu(CamNumberMenuRequest request);

}  // namespace lobrix
