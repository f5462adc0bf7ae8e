// A file the test reader does not recognise may be a cam file of another
// program. Opened by name, a recognised one is kept as the pending import,
// which the cam-file menu finishes (it asks which lobe to take and the
// installed timing); the current test stays as it was until then.
#pragma once

#include "shell/app_context.h"

namespace lobrix {

// The reader hooks of Open: a file no test reader takes goes to the
// cam-file detection (quietly) and, when recognised in Named mode, becomes
// ctx.run.pendingCamFile. The follower hook of OpenTestHooks is set too.
ReadHooks CamFileHandOverHooks(AppContext& ctx);

}  // namespace lobrix
