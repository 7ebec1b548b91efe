#pragma once
// How the Qt program ends at its own request.

namespace wb {

// Ends the event loop at once, with status 0; asked before the loop runs, the
// loop ends as soon as it starts. No window is asked to close first: Qt 6's
// quit() asks each one, and the main window's close asks about unsaved work.
void endEventLoop();

}  // namespace wb
