#pragma once

// Process entry: builds the application object, runs the launch configuration, loads the
// main window from the Pellora QML module, hands the rest of start-up to the application
// delegate and runs the event loop. `--screenshot FILE` renders the window offscreen into
// a PNG and exits, for visual checks.
namespace AppMain {
int run(int argc, char *argv[]);
}
