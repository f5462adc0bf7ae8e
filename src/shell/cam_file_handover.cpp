/*
 * Adds a cam-file import hook to OpenTestHooks: an unrecognised file fails the hook, and a
 * recognised one succeeds and is kept pending only in Named mode.
 */
#include "shell/cam_file_handover.h"

#include "shell/follower_flow.h"

namespace lobrix {

ReadHooks CamFileHandOverHooks(AppContext& ctx) {
  ReadHooks hooks = OpenTestHooks(ctx);
  hooks.camFileImport = [&ctx](const std::string& path, ReadMode mode) {
    std::optional<CamFileSource> source = CamFileSourceOf(path, ctx.dialogs, DetectMessages::Quiet);
    if (!source) return false;
    if (mode == ReadMode::Named) ctx.run.pendingCamFile = std::move(source);
    return true;
  };
  return hooks;
}

}  // namespace lobrix
