#include "core/LinkGate.h"

#include "core/AppEvents.h"
#include "core/ChildEnvironment.h"
#include "core/Clock.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

namespace {
LinkGate::Opener &opener()
{
    static LinkGate::Opener current;
    return current;
}

Clock *&clockOverride()
{
    static Clock *clock = nullptr;
    return clock;
}

Clock &openerClock() { return clockOverride() ? *clockOverride() : Clock::shared(); }

// An opener still running after this has started a program in its own place (where the
// desktop names no opener of its own, xdg-open runs the browser in the foreground), or hangs
// (waiting on a desktop service that does not answer). Which of the two it is cannot be told
// from here, so the user is told just that; how the opener ends later, perhaps hours later,
// says nothing of the opening. It is left running: it may be the browser's own process.
constexpr int openerVerdictMs = 10000;

// Tells `stalled` when the opener still runs once the verdict's time is up. An opener gone
// before then (it ended and was deleted) cancels `due`, and the wait ends with it.
QCoro::Task<> judgeWhenDue(QPointer<QProcess> process, std::function<void()> stalled, CancellationToken due)
{
    auto pause = openerClock().sleep(std::chrono::milliseconds(openerVerdictMs), due);
    co_await pause;
    if (process && process->state() != QProcess::NotRunning)
        stalled();
}

// What holds the openers while they run. Never destroyed: an opener still running at a quit
// is left to run (it may be the browser itself), and it and its verdict's wait stay held by
// something rather than lost.
QObject &openers()
{
    static auto *holder = new QObject;
    return *holder;
}
} // namespace

bool LinkGate::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    return !url.host().isEmpty() && url.userName().isEmpty() && url.password().isEmpty();
}

bool LinkGate::allowsAddress(const QString &address)
{
    return isAllowed(QUrl(address, QUrl::StrictMode));
}

bool LinkGate::open(const QUrl &url, NotOpened notOpened)
{
    if (!isAllowed(url)) {
        qCWarning(lcUi) << "Refused to open a link that is not a plain web address";
        tellRefused(url);
        return false;
    }
    return hand(url, std::move(notOpened));
}

void LinkGate::refuse(const QString &address)
{
    if (address.isEmpty())
        return;
    qCWarning(lcUi) << "Refused to open a link that is not a plain web address";
    AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), refusedMessage()}});
}

QString LinkGate::refusedMessage()
{
    return QCoreApplication::translate("LinkGate", "That link isn't a plain web address, so it wasn't opened.");
}

QString LinkGate::notOpenedMessage()
{
    return QCoreApplication::translate("LinkGate", "Couldn't open that link: no app on this computer took it.");
}

QString LinkGate::stalledMessage()
{
    return QCoreApplication::translate("LinkGate", "That link may not have opened: the desktop's opener didn't "
                                                   "finish within 10 seconds.");
}

// A press on a link that opens nothing would look like a dead button: the main window says
// why. An empty address is no link anybody pressed.
void LinkGate::tellRefused(const QUrl &url)
{
    if (url.isEmpty())
        return;
    AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), refusedMessage()}});
}

QUrl LinkGate::mailDraft(const QString &subject, const QString &body)
{
    const QByteArray encoded = "mailto:?subject=" + QUrl::toPercentEncoding(subject)
        + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool LinkGate::openMailDraft(const QString &subject, const QString &body)
{
    return hand(mailDraft(subject, body), {});
}

QUrl LinkGate::mailDraftTo(const QString &recipient, const QString &subject, const QString &body)
{
    static const QRegularExpression plainAddress(
        QStringLiteral(R"re(^[^\s@,;:?&#/<>"'%()\[\]\\]+@[^\s@,;:?&#/<>"'%()\[\]\\]+$)re"));
    if (!plainAddress.match(recipient).hasMatch())
        return {};
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?subject="
        + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool LinkGate::openMailDraftTo(const QString &recipient, const QString &subject, const QString &body)
{
    const QUrl draft = mailDraftTo(recipient, subject, body);
    if (!draft.isValid()) {
        qCWarning(lcUi) << "Refused a mail link whose recipient is not one plain address";
        return false;
    }
    return hand(draft, {});
}

bool LinkGate::hand(const QUrl &url, NotOpened notOpened)
{
    if (opener())
        return opener()(url);
    return runDesktopOpener(url, std::move(notOpened));
}

// xdg-open, run here rather than through QDesktopServices, which reports an address opened
// as soon as the opener starts and never reads how it ended: where xdg-open finds no
// browser ("no method available", status 3), a press would do nothing, and a sign-in would
// wait for a page that never came. The address is one argument of its own; no shell reads
// it. The process outlives a quit (see openers()): one may run the browser in the foreground.
bool LinkGate::runDesktopOpener(const QUrl &url, NotOpened notOpened)
{
    auto *process = new QProcess(&openers());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // The user's desktop, not this process's view of it (a session bus it stopped using).
    process->setProcessEnvironment(ChildEnvironment::forChild());
    const double startedAt = openerClock().monotonicSeconds();
    // Told once, whichever comes first: a failure, or no verdict within the time limit. A
    // caller that waits for the page (a sign-in) hears only of a failure: an opener running the
    // browser itself may still bring it, so its wait goes on, and the toast tells the user.
    auto told = std::make_shared<bool>(false);
    auto tell = [told, notOpened = std::move(notOpened)](const QString &message) {
        if (std::exchange(*told, true))
            return;
        qCWarning(lcUi).noquote() << "The desktop's opener did not open a link:" << message;
        if (notOpened && message == notOpenedMessage())
            notOpened();
        else
            AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), message}});
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, startedAt, tell](int exitCode, QProcess::ExitStatus exitStatus) {
                         const double ranMs = (openerClock().monotonicSeconds() - startedAt) * 1000;
                         if ((exitStatus != QProcess::NormalExit || exitCode != 0) && ranMs < openerVerdictMs)
                             tell(notOpenedMessage());
                         process->deleteLater();
                     });
    // Queued: a start may fail inside start(), and the caller hears of it after open() returned.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, tell](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            tell(notOpenedMessage());
            process->deleteLater();
        },
        Qt::QueuedConnection);
    process->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    CancellationToken due;
    QObject::connect(process, &QObject::destroyed, [due] { due.cancel(); });
    auto judging = judgeWhenDue(process, [tell] { tell(stalledMessage()); }, due);
    Q_UNUSED(judging); // runs to its end on its own
    return true;
}

void LinkGate::setOpener(Opener replacement) { opener() = std::move(replacement); }

void LinkGate::setClock(Clock *replacement) { clockOverride() = replacement; }
