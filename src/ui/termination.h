#pragma once
// Termination requests: SIGTERM, SIGINT and SIGHUP. The first one only sets a flag that the
// frame loop reads once per frame, so the program saves and shuts down normally; any later one
// ends the process at once with 128 + the signal number, without saving. The handler does
// nothing else: closing the sound device, locking or freeing is not safe inside a handler, and
// the kernel closes the device with the process anyway.
namespace ui {

// For SIGTERM, SIGINT and SIGHUP, in this order; and SIGXFSZ is ignored, so that a save beyond
// a file-size limit fails like any other write instead of ending the game.
void installTerminationHandlers();
bool terminationRequested();  // a first termination signal has arrived

// Whether the loop ends after this frame. A drawn frame ends on the screen's quit or a
// termination request; a frame skipped for an output without size runs no screen (so quit
// cannot have changed) but still honours a termination request, which is never lost.
bool frameEndsLoop(bool drawn, bool quit, bool terminate);

}  // namespace ui

extern "C" void onTerminationSignal(int sig);  // the handler itself (async-signal-safe)
