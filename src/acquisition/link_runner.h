// Runs a link engine over a port without an event loop, blocking between
// inputs: for lobrix-cli. Windows drive engines from their own event loop.
#pragma once

#include "acquisition/link_step.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/serial_port.h"

namespace lobrix {

LinkEnd RunLinkBlocking(LinkEngine& engine, SerialPort& port, Clock& clock, Dialogs& dialogs);

}  // namespace lobrix
