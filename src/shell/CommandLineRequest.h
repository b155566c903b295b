#pragma once

#include <QByteArray>
#include <QStringList>

// What a launch asks for before any window: `--help` and `--version` print and exit, and
// must do so where there is no display (a terminal, a package check), so they are read
// from the raw arguments before the application object exists. Every other launch runs the
// app; its options are read where they are used.
namespace CommandLineRequest {

enum class Request { run, help, version };

// `arguments` as main() received them, the program first. The value after an option that
// takes one (`--screenshot FILE`) is never read as an option itself.
Request of(const QStringList &arguments);
Request of(int argc, char *argv[]);

// main()'s arguments as text, the program first.
QStringList argumentsOf(int argc, char *argv[]);

// The texts printed for `--help` and `--version`, with the build's version.
QByteArray helpText();
QByteArray versionText();

} // namespace CommandLineRequest
