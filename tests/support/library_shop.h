// A program folder filled from the installation data, with the SBC-HAND
// example open and the library's folders called "Customer": where the
// library windows' tests start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "files/library.h"
#include "shell/library_flow.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

namespace lobrix {

struct LibraryShop {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;
  LibraryShop() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    ctx->prefs.folderTerm = "Customer";
    EXPECT_TRUE(OpenTestPath(*ctx, LibraryPath(ctx->folder, "EXAMPLES", "SBC-HAND")));
    dialogs.Clear();
  }
};

}  // namespace lobrix
