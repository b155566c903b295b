#pragma once

// Process entry: answers `--help` and `--version` without a display, then builds the application object, runs the launch configuration, loads the
// main window from the Pellora QML module, hands the rest of start-up to the application
// delegate and runs the event loop. `--screenshot FILE` renders the window offscreen into
// a PNG once its first frame is finished and its entrance animations have run, and exits,
// for visual checks. Developer builds take `--startup-time`: print when the first finished
// frame was shown, and exit (bench/measure-startup.sh).
class QQmlEngine;

namespace AppMain {
int run(int argc, char *argv[]);
// What the engine of the app's windows is given before it loads them: nothing a server string
// names is fetched by a text or an image of the screens (QmlNetworkRefusal), and the module's
// import path. A test that loads the windows as the app does starts its engine here.
void prepareEngine(QQmlEngine &engine);
}
