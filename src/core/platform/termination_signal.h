#pragma once

namespace zantiro {

// SIGTERM and SIGINT end the event loop the ordinary way (exit code 128 + the signal), so the
// application's quit handlers run: the performance log writes its queued lines. The handler
// only wakes the event loop; a second signal while the first waits (a stuck loop) ends the
// process at once. Call once, after the application object exists; nothing on Windows.
void exitEventLoopOnTermination();

} // namespace zantiro
