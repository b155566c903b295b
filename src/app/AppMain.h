#pragma once

// Process entry: builds the application object, loads the main window from the Pellora
// QML module and runs the event loop. `--screenshot FILE` renders the window offscreen
// into a PNG and exits, for visual checks.
namespace AppMain {
int run(int argc, char *argv[]);
}
