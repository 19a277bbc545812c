#pragma once
// The window program from start to end: the signal watch (first, before any thread), the
// application, the Qt platform, the main window with its style, and the message loop. main()
// is this call; the window's end-to-end tests run it in a program of their own with a hook
// that operates the window once it is shown.
//
// Returns the program's exit status: 0 when the window was closed, 128 + the signal's number
// when a signal interrupted a run (the window ends after the run's cleanup; meanwhile its
// message boxes go to standard error, since nobody may be there to close them).

#include <functional>

class TFPrincipal;

int ExecutaPrograma(int argc, char** argv,
                    const std::function<void(TFPrincipal&)>& aoMostrar = {});
