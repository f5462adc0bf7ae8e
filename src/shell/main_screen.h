// The rules of the main screen, one header per part it rules: the readings
// grid, the tabs with the summary line and information frame, the lobe
// graph, the cam sketch and the refresh. The window binds and paints what
// these routines return.
#pragma once

#include "shell/cam_sketch.h"
#include "shell/grid_editing.h"
#include "shell/lobe_graph.h"
#include "shell/lobe_tabs.h"
#include "shell/main_screen_refresh.h"
