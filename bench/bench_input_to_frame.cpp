// Input to frame: the time from a key (or click) reaching the real main window to the first
// finished frame that shows its answer, over 10,000 jobs in New served from loopback (by a
// backend on a thread of its own), offscreen under the software renderer (every frame
// painted by the CPU). Beside it, the same ↓ on a bare ListView of the same rows with a
// label showing the current row, in the same run. Prints the median and worst of each;
// goal median <= 16 ms, worst <= 33 ms.
//
//   build-release/bench/bench_input_to_frame [repetitions=30] [measures=down,triage,palette,folders]
//
//   ↓            in the job list, at a reader's pace (400 ms between keys) and quickly
//                (100 ms), until the detail pane draws the next job's title (its header's
//                entrance begun: drawn at some opacity), until the next job's description
//                starts in the pane, and until all of it is in (with the longest wait
//                between two frames meanwhile, and the longest after its start: the
//                frames that append the rest)
//   triage       "s" (Check Later) on the open job, until the detail draws the next job
//   Ctrl+K       until the palette's field is shown and focused
//   letter       a letter typed into the palette, until its field shows it
//   New → Check Later   a click on the sidebar row, until Check Later's rows are shown
//
// With "trace" among the measures, every frame swapped while a measure waits is written to
// stderr with its time from the input, between the render loop's own timing lines
// (QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"): which frame is the answer's, and
// what it cost; a key press or the sidebar click is then delivered directly, and the time
// its handling took is written apart from the frames.
//
// With PELLORA_PERF_CONTROL naming perf's control pipe, a profiler started disabled is
// enabled from each input until the frame that answers it is out, and disabled between:
//
//   mkfifo /tmp/perf.ctl
//   PELLORA_PERF_CONTROL=/tmp/perf.ctl perf record --control=fifo:/tmp/perf.ctl -D -1 -g
//       build-release/bench/bench_input_to_frame 30 triage        (one command line)

#include "BenchScreen.h"
#include "SignedInMainWindow.h"

#include "FakeBackend.h"
#include "SampleData.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

constexpr int jobCount = 10000;
constexpr qint64 firstJobId = 500000;

QString jobTitle(qint64 id)
{
    return QStringLiteral("Senior Product Manager, Platform %1").arg(id);
}

QJsonObject benchJob(qint64 id, const QString &status)
{
    QJsonObject job{{"id", id},
                    {"title", jobTitle(id)},
                    {"company_name", QStringLiteral("Company %1").arg(id % 97)},
                    {"company_id", id % 40 + 1},
                    {"location", "New York, NY; San Francisco, CA +3 more"},
                    {"job_function", "product"},
                    {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                    {"first_seen_at", "2026-11-01T10:00:00Z"},
                    {"posted_at", "2026-11-01T10:00:00Z"},
                    {"sponsorship_status", id % 2 ? "yes" : "no"},
                    {"match_score", int(id % 100)}};
    if (!status.isEmpty())
        job.insert("user_status", status);
    return job;
}

// The first line of a job's description, which tells whose page the pane has laid out.
QString descriptionMark(qint64 id)
{
    return QStringLiteral("Reference %1.").arg(id);
}

// A long description (about 40 KB) with its sponsorship sentence near the end, as the
// detail's resolver and highlight meet it in real postings.
QJsonObject benchJobDetail(qint64 id)
{
    QJsonObject job = benchJob(id, {});
    QString description = descriptionMark(id) + QStringLiteral("\n\n");
    for (int paragraph = 0; paragraph < 120; ++paragraph)
        description += QStringLiteral("You will work with a small team on products used by thousands of customers "
                                      "every day, paragraph %1 of the role, with data, design and engineering "
                                      "partners across the company.\n\n").arg(paragraph);
    const QString sentence = id % 2 ? QStringLiteral("We sponsor work visas for this role.")
                                     : QStringLiteral("We are unable to sponsor work visas for this role.");
    description += sentence;
    job.insert("description", description);
    job.insert("sponsorship_evidence", sentence);
    job.insert("company", QJsonObject{{"id", id % 40 + 1}, {"name", QStringLiteral("Company %1").arg(id % 97)}});
    return job;
}

QJsonObject ok(QJsonObject body)
{
    body.insert("success", true);
    return body;
}

// New holds the 10,000 bench jobs less those triaged; Check Later what the bench moved there
// plus a first page of its own.
struct BenchBoard
{
    QHash<qint64, QString> statuses;

    QString statusOf(qint64 id) const { return statuses.value(id, QStringLiteral("new")); }

    void install(FakeBackend &backend)
    {
        backend.on("GET", "/api/roleseek/jobs", [this](const RecordedRequest &request) {
            const QString status = request.queryValue(QStringLiteral("status"));
            const int limit = std::clamp(request.queryValue(QStringLiteral("limit")).toInt(), 1, 250);
            const int offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
            QList<qint64> ids;
            for (qint64 id = firstJobId; id < firstJobId + jobCount + 60; ++id) {
                const QString jobStatus = id >= firstJobId + jobCount ? QStringLiteral("check_later") : statusOf(id);
                if (status.isEmpty() || status == jobStatus)
                    ids.append(id);
            }
            QJsonArray page;
            for (qint64 id : ids.mid(offset, limit))
                page.append(benchJob(id, statusOf(id) == u"new" && id < firstJobId + jobCount ? QString() : statusOf(id)));
            return FakeReply::json(200, ok({{"jobs", page}, {"total", ids.size()}, {"has_more", offset + limit < ids.size()}}));
        });
        backend.on("GET", "/api/roleseek/counts", [this](const RecordedRequest &) {
            int moved = 0;
            for (const QString &status : std::as_const(statuses))
                moved += status == u"check_later" ? 1 : 0;
            return FakeReply::json(200, ok({{"counts", QJsonObject{{"new", jobCount - moved}, {"check_later", 60 + moved},
                                                                   {"applied_confirmed", 0}, {"not_interested", 0}}},
                                            {"pipeline_migration_notice_pending", false}}));
        });
        backend.onRegex("*", QRegularExpression("^/api/roleseek/jobs/(\\d+)(/action|/opened)?$"),
                        [this](const RecordedRequest &request) {
            static const QRegularExpression path("^/api/roleseek/jobs/(\\d+)(/action|/opened)?$");
            const auto match = path.match(request.path);
            const qint64 id = match.captured(1).toLongLong();
            if (match.captured(2) == u"/action") {
                statuses.insert(id, QStringLiteral("check_later"));
                return FakeReply::json(200, ok({{"status", "check_later"}, {"status_updated_at", "2026-12-01T10:00:00Z"}}));
            }
            if (match.captured(2) == u"/opened")
                return FakeReply::json(200, ok({}));
            return FakeReply::json(200, ok({{"job", benchJobDetail(id)}}));
        });
    }
};

// The loopback backend answers from a thread of its own, as a real service answers from
// another machine: building and writing its pages (some of them hundreds of jobs) is not the
// app's time to a frame. Its routes' state is touched only by its handlers, on that thread.
class BackendThread
{
public:
    explicit BackendThread(FakeBackend &backend) : m_backend(backend)
    {
        m_backend.moveToThread(&m_thread);
        m_thread.start();
    }

    ~BackendThread()
    {
        QThread *home = QThread::currentThread();
        QMetaObject::invokeMethod(&m_backend, [this, home] {
            m_backend.stop();
            m_backend.moveToThread(home);
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool start()
    {
        bool listening = false;
        QMetaObject::invokeMethod(&m_backend, [this, &listening] { listening = m_backend.start(); },
                                  Qt::BlockingQueuedConnection);
        return listening;
    }

private:
    FakeBackend &m_backend;
    QThread m_thread;
};

struct Times
{
    QList<double> ms;
    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    }
    double worst() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

bool tracesFrames = false;

// perf's control pipe, when profiling: only the inputs' own time is sampled.
class ProfilerControl
{
public:
    ProfilerControl()
    {
        if (const char *path = std::getenv("PELLORA_PERF_CONTROL"))
            m_pipe = std::fopen(path, "w");
    }
    ~ProfilerControl()
    {
        if (m_pipe)
            std::fclose(m_pipe);
    }
    // From the first input of the app's own measures on (the bare list's are not profiled).
    void arm() { m_armed = true; }
    void enable() { send("enable\n"); }
    void disable() { send("disable\n"); }

private:
    void send(const char *command)
    {
        if (!m_pipe || !m_armed)
            return;
        std::fputs(command, m_pipe);
        std::fflush(m_pipe);
    }
    std::FILE *m_pipe = nullptr;
    bool m_armed = false;
};

ProfilerControl &profiler()
{
    static ProfilerControl control;
    return control;
}

// Runs `input`, then waits for the first swapped frame after which each of `shown` holds;
// the time from the input to each of those frames, or -1 when one does not come within the
// timeout.
QList<double> inputToFrames(QQuickWindow *window, const std::function<void()> &input,
                            const QList<std::function<bool()>> &shown)
{
    QElapsedTimer timer;
    QList<double> at(shown.size(), -1);
    const auto watching = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const double now = timer.nsecsElapsed() / 1e6;
        QString answered;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (at[i] < 0 && shown[i]()) {
                at[i] = now;
                answered += QStringLiteral(" %1").arg(i);
            }
        }
        // What comes after the answer's frame (a key's own event processing goes on) is
        // not the input's wait.
        if (!answered.isEmpty() && !at.contains(-1))
            profiler().disable();
        if (tracesFrames)
            QTextStream(stderr) << "frame at " << QString::number(now, 'f', 1) << " ms after the input; answers" << answered
                                << Qt::endl;
    }, Qt::DirectConnection);
    profiler().enable();
    timer.start();
    input();
    if (tracesFrames)
        QTextStream(stderr) << "input handled in " << QString::number(timer.nsecsElapsed() / 1e6, 'f', 1) << " ms"
                            << Qt::endl;
    SignedInMainWindow::waitFor([&] { return !at.contains(-1); }, 10000);
    profiler().disable();
    QObject::disconnect(watching);
    return at;
}

// A key's press and release; when tracing, the press is delivered directly and the time its
// handling took (everything done before the event loop turns again) is written out.
void clickKey(QQuickWindow *window, Qt::Key key)
{
    if (!tracesFrames) {
        QTest::keyClick(window, key);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_S ? QStringLiteral("s") : QString());
    QElapsedTimer handling;
    handling.start();
    QCoreApplication::sendEvent(window, &press);
    QTextStream(stderr) << "key press handled in " << QString::number(handling.nsecsElapsed() / 1e6, 'f', 1) << " ms"
                        << Qt::endl;
    QTest::keyRelease(window, key);
}

// A click on `item`; when tracing, the press and release are delivered directly (as QTest
// does, without its event processing after them) and the time their handling took is
// written out, apart from the frame that follows.
void clickItem(QQuickWindow *window, QQuickItem *item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (!tracesFrames) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
        return;
    }
    static int timestamp = 1000000;
    const QPointF global = window->mapToGlobal(QPointF(centre));
    QElapsedTimer handling;
    handling.start();
    qt_handleMouseEvent(window, centre, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp += 10);
    qt_handleMouseEvent(window, centre, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp += 1000);
    QTextStream(stderr) << "click handled in " << QString::number(handling.nsecsElapsed() / 1e6, 'f', 1) << " ms"
                        << Qt::endl;
    QCoreApplication::processEvents();
}

double inputToFrame(QQuickWindow *window, const std::function<void()> &input, const std::function<bool()> &shown)
{
    return inputToFrames(window, input, {shown}).first();
}

// Where an input's time goes until the frame that shows its answer: the frames drawn before
// the answer's, then from the input (or the end of the frame before) to that frame's sync
// (the input's handling and the polish: a click is handled inside the test's own event
// processing, so the two are not told apart), its sync, and its render and swap.
struct FrameSplit
{
    QElapsedTimer clock;
    QList<QMetaObject::Connection> connections;
    double lastSwap = 0;
    double syncAt = 0;
    double renderAt = 0;
    int frames = 0;
    // Per input, as of the latest frame swapped (the last one the input waited for).
    Times framesBefore, handlingAndPolish, sync, render;

    void watch(QQuickWindow *window)
    {
        clock.start();
        lastSwap = syncAt = renderAt = 0;
        frames = 0;
        connections << QObject::connect(window, &QQuickWindow::beforeSynchronizing, window,
                                        [this] { syncAt = clock.nsecsElapsed() / 1e6; }, Qt::DirectConnection);
        connections << QObject::connect(window, &QQuickWindow::beforeRendering, window,
                                        [this] { renderAt = clock.nsecsElapsed() / 1e6; }, Qt::DirectConnection);
        // The measure stops waiting once the answer's frame is out, so that frame is the
        // last one counted.
        connections << QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            ++frames;
            lastFrame = {lastSwap, syncAt, renderAt, clock.nsecsElapsed() / 1e6};
            lastSwap = lastFrame.at(3);
        }, Qt::DirectConnection);
    }
    void stop()
    {
        for (const auto &connection : std::as_const(connections))
            QObject::disconnect(connection);
        connections.clear();
        framesBefore.ms.append(frames - 1);
        handlingAndPolish.ms.append(lastFrame.at(1) - lastFrame.at(0));
        sync.ms.append(lastFrame.at(2) - lastFrame.at(1));
        render.ms.append(lastFrame.at(3) - lastFrame.at(2));
    }
    void report(QTextStream &out, const QString &name) const
    {
        const auto line = [&out](const char *what, const Times &times) {
            out << "  " << what << ": median " << QString::number(times.median(), 'f', 1) << ", worst "
                << QString::number(times.worst(), 'f', 1) << "\n";
        };
        out << name << ", split (ms; frames counted):\n";
        line("frames drawn before the answer's", framesBefore);
        line("to the answer's sync (handling, polish)", handlingAndPolish);
        line("the answer's frame: sync", sync);
        line("the answer's frame: render and swap", render);
        out.flush();
    }

private:
    QList<double> lastFrame{0, 0, 0, 0};
};

// Drawn: shown, and at some opacity (an entrance that has not begun draws nothing).
bool drawn(QQuickItem *item)
{
    if (!item)
        return false;
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (!at->isVisible() || at->opacity() <= 0)
            return false;
    return true;
}

void report(QTextStream &out, const QString &name, const Times &times, const Times &bare)
{
    out << name << ": median " << QString::number(times.median(), 'f', 1) << " ms, worst "
        << QString::number(times.worst(), 'f', 1) << " ms over " << times.ms.size() << " (bare ↓: median "
        << QString::number(bare.median(), 'f', 1) << " ms, worst " << QString::number(bare.worst(), 'f', 1)
        << " ms; median ratio " << QString::number(times.median() / std::max(0.001, bare.median()), 'f', 1) << ")\n";
    out.flush();
}

// The floor: a ListView of the same rows and a label showing the current one, moved by ↓.
Times bareDown(int repetitions)
{
    QStringList rows;
    for (qint64 id = firstJobId; id < firstJobId + jobCount; ++id)
        rows.append(jobTitle(id));
    QStringListModel model(rows);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("rows"), &model);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    width: 1200; height: 800; visible: true; color: "#1C1D20"
    property alias list: list
    property alias label: label
    ListView {
        id: list
        width: 420; height: parent.height
        model: rows
        focus: true
        highlightMoveDuration: 0
        highlight: Rectangle { color: "#2F6FEB" }
        delegate: Text { required property string display; width: 420; height: 56; text: display; color: "white" }
    }
    Text { id: label; x: 440; text: list.currentItem ? list.currentItem.text : ""; color: "white"; font.pixelSize: 22 }
}
)", QUrl::fromLocalFile(QStringLiteral("BareList.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    Times times;
    if (!window)
        return times;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return times;
    SignedInMainWindow::idle(500);
    auto *label = root->property("label").value<QObject *>();
    for (int i = 0; i < repetitions; ++i) {
        const QString next = jobTitle(firstJobId + i + 1);
        times.ms.append(inputToFrame(window, [window] { QTest::keyClick(window, Qt::Key_Down); },
                                     [&] { return label->property("text").toString() == next; }));
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    BenchScreen::useStatedScreen();
    SignedInMainWindow::prepareProcess();
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    // A profile of one path runs only its measure.
    const QStringList measures = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("down,triage,palette,folders"))
                                     .split(u',');
    QTextStream out(stdout);
    tracesFrames = measures.contains(u"trace");

    const Times bare = bareDown(repetitions);
    profiler().arm();

    FakeBackend backend;
    SampleData::install(backend);
    BenchBoard board;
    board.install(backend);
    BackendThread serving(backend);
    if (!serving.start())
        return 1;
    SignedInMainWindow shell;
    if (!shell.start(backend) || !shell.showSection(QStringLiteral("newJobs")))
        return 1;
    QQuickWindow *window = shell.window();
    QObject *sidebar = shell.sidebar();
    out << BenchScreen::describe(window) << "\n";

    // Every page of New, paged in the way a person scrolling would, then back to the top.
    QQuickItem *list = shell.shownItemNamed(QStringLiteral("mainwindow.job-list"));
    QQuickItem *rows = shell.shownItemNamed(QStringLiteral("feed.job-list-rows"));
    if (!list || !rows)
        return 1;
    // Until every job is in, whatever a page holds; a page that brings none ends it.
    int loaded = 0;
    while (loaded < jobCount) {
        QMetaObject::invokeMethod(rows, "positionViewAtEnd");
        SignedInMainWindow::waitFor([&] { return rows->property("count").toInt() > loaded; }, 5000);
        const int now = rows->property("count").toInt();
        if (now == loaded)
            break;
        loaded = now;
    }
    QMetaObject::invokeMethod(rows, "positionViewAtBeginning");
    out << "jobs in New: " << loaded << "\n";

    QQuickItem *first = nullptr;
    SignedInMainWindow::waitFor([&] { return (first = shell.shownItemWithPrefix(QStringLiteral("feed.job-row."))) != nullptr; });
    shell.click(first);
    // The title the pane draws (none while its header's entrance has not begun).
    const auto title = [&shell] {
        QQuickItem *item = shell.shownItemNamed(QStringLiteral("job-detail.title"));
        return drawn(item) ? item->property("text").toString() : QString();
    };
    // The description laid out in the pane is the job's (its entrance, staggered after the
    // header's, aside).
    const auto descriptionOf = [&shell](qint64 id) {
        QQuickItem *edit = shell.shownItemNamed(QStringLiteral("job.description.text"));
        QString start;
        if (edit)
            QMetaObject::invokeMethod(edit, "getText", Q_RETURN_ARG(QString, start), Q_ARG(int, 0), Q_ARG(int, 40));
        return start.startsWith(descriptionMark(id));
    };
    // The whole description is in: its last sentence laid out in the pane.
    const auto wholeDescriptionOf = [&shell](qint64 id) {
        QQuickItem *edit = shell.shownItemNamed(QStringLiteral("job.description.text"));
        if (!edit)
            return false;
        const int length = edit->property("length").toInt();
        QString start;
        QString end;
        QMetaObject::invokeMethod(edit, "getText", Q_RETURN_ARG(QString, start), Q_ARG(int, 0), Q_ARG(int, 40));
        QMetaObject::invokeMethod(edit, "getText", Q_RETURN_ARG(QString, end), Q_ARG(int, std::max(0, length - 20)),
                                  Q_ARG(int, length));
        return start.startsWith(descriptionMark(id)) && end.endsWith(u"for this role.");
    };
    const auto detailId = [sidebar] { return sidebar->property("detailJobId").toLongLong(); };
    SignedInMainWindow::waitFor([&] { return title() == jobTitle(detailId()); });
    SignedInMainWindow::idle(1000);
    // The width the window gives the description, which bench_description_layout lays out at.
    if (QQuickItem *edit = shell.shownItemNamed(QStringLiteral("job.description.text")))
        out << "the description " << edit->width() << " px wide\n";

    // At a reader's pace, then quickly: each key's header and description.
    for (const int pause : {400, 100}) {
        if (!measures.contains(u"down"))
            break;
        Times down;
        Times downDescription;
        Times downWhole;
        Times longestFrame;
        Times longestLaterFrame;
        for (int i = 0; i < repetitions; ++i) {
            QMetaObject::invokeMethod(list, "forceActiveFocus");
            const qint64 next = detailId() + 1;
            // The longest wait between two frames from the key until the whole description
            // is in: what a key pressed meanwhile could wait for.
            // And the longest once its start is in: the frames that append the rest.
            QElapsedTimer sinceFrame;
            double longest = 0;
            double longestLater = 0;
            bool started = false;
            const auto frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
                const double wait = sinceFrame.nsecsElapsed() / 1e6;
                longest = std::max(longest, wait);
                if (started)
                    longestLater = std::max(longestLater, wait);
                sinceFrame.start();
            }, Qt::DirectConnection);
            sinceFrame.start();
            const QList<double> at = inputToFrames(
                window, [window] { clickKey(window, Qt::Key_Down); },
                {[&] { return detailId() == next && title() == jobTitle(next); },
                 [&] { return started = started || descriptionOf(next); }, [&] { return wholeDescriptionOf(next); }});
            QObject::disconnect(frames);
            down.ms.append(at.at(0));
            downDescription.ms.append(at.at(1));
            downWhole.ms.append(at.at(2));
            longestFrame.ms.append(longest);
            longestLaterFrame.ms.append(longestLater);
            SignedInMainWindow::idle(pause);
        }
        const QString pace = QStringLiteral(" (%1 ms between keys)").arg(pause);
        report(out, QStringLiteral("↓ to the next job's detail") + pace, down, bare);
        report(out, QStringLiteral("↓ to the next job's description") + pace, downDescription, bare);
        report(out, QStringLiteral("↓ to the whole description") + pace, downWhole, bare);
        report(out, QStringLiteral("longest frame until then") + pace, longestFrame, bare);
        report(out, QStringLiteral("longest frame after the description's start") + pace, longestLaterFrame, bare);
    }

    Times triage;
    for (int i = 0; i < repetitions && measures.contains(u"triage"); ++i) {
        QMetaObject::invokeMethod(list, "forceActiveFocus");
        const qint64 current = detailId();
        triage.ms.append(inputToFrame(window, [window] { clickKey(window, Qt::Key_S); },
                                      [&] { return detailId() != current && title() == jobTitle(detailId()); }));
        // Past the undo toast's hold on "z" and the optimistic removal's buffer, at a
        // reader's pace.
        SignedInMainWindow::idle(400);
    }
    if (measures.contains(u"triage"))
        report(out, QStringLiteral("triage key to the next job"), triage, bare);

    Times palette;
    Times letter;
    for (int i = 0; i < repetitions && measures.contains(u"palette"); ++i) {
        palette.ms.append(inputToFrame(window, [window] { QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier); },
                                       [&] {
                                           QQuickItem *field = shell.shownItemNamed(QStringLiteral("mainwindow.command-palette-field"));
                                           return field && field->hasActiveFocus();
                                       }));
        SignedInMainWindow::idle(300);
        letter.ms.append(inputToFrame(window, [window] { QTest::keyClick(window, Qt::Key_G); }, [&] {
            QQuickItem *field = shell.shownItemNamed(QStringLiteral("mainwindow.command-palette-field"));
            return field && field->property("text").toString() == u"g";
        }));
        QTest::keyClick(window, Qt::Key_Escape);
        SignedInMainWindow::waitFor([&] { return !shell.shownItemNamed(QStringLiteral("mainwindow.command-palette")); });
        SignedInMainWindow::idle(300);
    }
    if (measures.contains(u"palette")) {
        report(out, QStringLiteral("Ctrl+K to the palette"), palette, bare);
        report(out, QStringLiteral("a letter in the palette"), letter, bare);
    }

    Times folders;
    Times folderDetail;
    FrameSplit folderSplit;
    for (int i = 0; i < std::min(repetitions, 10) && measures.contains(u"folders"); ++i) {
        QQuickItem *row = shell.shownItemNamed(QStringLiteral("sidebar-checkLater"));
        if (!row)
            break;
        folderSplit.watch(window);
        // Check Later's first job, which its list opens in the detail pane: whichever it is
        // (the triage measure above files jobs there), it is not the job New had open.
        const QString newJobOpen = title();
        const QList<double> at = inputToFrames(window, [&] { clickItem(window, row); }, {[&] {
            return sidebar->property("selectedSection").toString() == u"checkLater" && !shell.showsPlaceholder()
                && shell.shownItemWithPrefix(QStringLiteral("feed.job-row.")) != nullptr;
        }, [&] { return !title().isEmpty() && title() != newJobOpen; }});
        folders.ms.append(at.at(0));
        folderDetail.ms.append(at.at(1));
        folderSplit.stop();
        SignedInMainWindow::idle(300);
        shell.showSection(QStringLiteral("newJobs"));
        SignedInMainWindow::idle(300);
    }
    if (measures.contains(u"folders")) {
        report(out, QStringLiteral("New → Check Later"), folders, bare);
        folderSplit.report(out, QStringLiteral("New → Check Later"));
        report(out, QStringLiteral("New → Check Later, its first job in the detail"), folderDetail, bare);
    }
    return 0;
}
