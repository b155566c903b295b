/*
 * Scans the raw arguments once and turns them into a launch request, and builds the two texts that
 * a help or version launch prints. Both forms of of() end in the list form, the argc/argv one
 * going through argumentsOf() first. Only plain Qt Core strings and lists are used, so nothing
 * here needs an application object.
 */
#include "shell/CommandLineRequest.h"

#include "core/ApplicationInfo.h"

namespace {

// Options followed by a value, ours and Qt's own (QGuiApplication reads those).
bool takesValue(const QString &option)
{
    // Exact spellings only: an option joined to its value, as in `--screenshot=FILE`, is not
    // matched and so does not swallow the argument after it. An option missing here would let its
    // value be read as an option.
    static const QStringList options = {
        QStringLiteral("--screenshot"), QStringLiteral("--api-base-url"), QStringLiteral("-uiTestMode"),
        QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"), QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"), QStringLiteral("-display"), QStringLiteral("-name"),
        QStringLiteral("-session"),
    };
    return options.contains(option);
}

} // namespace

CommandLineRequest::Request CommandLineRequest::of(const QStringList &arguments)
{
    // Starts at 1 to pass over the program's name; an empty list runs no round and gives run. The
    // first match decides, so `--version --help` gives version.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--help" || argument == u"-h")
            return Request::help;
        if (argument == u"--version" || argument == u"-v")
            return Request::version;
        // Steps over the value: in `--screenshot --help` the second word is taken as the file name
        // and the result is run. When the option comes last, the index simply passes the end and
        // the loop stops.
        if (takesValue(argument))
            ++i;
    }
    return Request::run;
}

CommandLineRequest::Request CommandLineRequest::of(int argc, char *argv[])
{
    return of(argumentsOf(argc, argv));
}

QStringList CommandLineRequest::argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    // Stops at argc, so the null pointer that ends argv is not read. The bytes are decoded in the
    // system's local encoding.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QByteArray CommandLineRequest::helpText()
{
    QByteArray text = "Usage: pellora [options] [pellora://address]\n"
                      "\n"
                      "Pellora follows the companies you care about and works through their new job postings.\n"
                      "\n"
                      "Options:\n"
                      "  -h, --help            Show this help and exit.\n"
                      "  -v, --version         Show the version and exit.\n"
                      "  --screenshot FILE     Render the window offscreen into the PNG file FILE and exit.\n";
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    // Appended between the common options and the Arguments section, so these lines join the
    // options list; the text after the #endif starts with the blank line that closes it.
    text += "  --api-base-url URL    Talk to the service at URL, a loopback address (developer builds).\n"
            "  --startup-time        Print when the first frame was shown and exit (developer builds).\n";
#endif
    text += "\n"
            "Arguments:\n"
            "  pellora://address     A sign-in return or invitation address, as a browser hands it over;\n"
            "                        a running Pellora takes it and this launch exits.\n"
            "\n"
            "Qt's own options (-platform NAME, -reverse, ...) work as in every Qt application.\n";
    return text;
}

QByteArray CommandLineRequest::versionText()
{
    return "pellora " + ApplicationInfo::version().toUtf8() + " (build " + ApplicationInfo::build().toUtf8() + ")\n";
}
