// A 20 KB reply with headings, lists, quotes and code streamed into the chat timeline in
// 5,000 deltas, offscreen, one frame per delta: prints the frame times (median, 99th
// percentile, worst, and how many took over 16 ms) beside a bare ListView whose one Text
// row grows by the same deltas in the same run. Each window draws its first frame (the
// user's message, as it stands before the reply begins) before the deltas are timed. Beside
// the wall-clock times it prints the main thread's own processor time per frame (the
// software scene graph renders on it), which the machine's other work does not inflate.

#include "BenchScreen.h"
#include "chat/ChatConversation.h"
#include "chat/ChatMarkdownModel.h"
#include "chatscreens/IdleChatService.h"
#include "chatscreens/ChatScreen.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

constexpr int deltaCount = 5000;

QString twentyKilobyteReply()
{
    QString out;
    for (int section = 1; out.size() < 20 * 1024; ++section) {
        out += QStringLiteral("### Option %1\n").arg(section);
        out += QStringLiteral("Here is why **Northwind Labs** [job:%1] fits: it sponsors visas and hires PMs.\n\n")
                   .arg(90000 + section);
        out += QStringLiteral("- Remote-friendly, *hybrid* in New York\n- Salary `USD 165k–195k`\n- Team of 12\n\n");
        out += QStringLiteral("1. Apply this week\n2. Ask about the visa timeline\n\n");
        out += QStringLiteral("> They filed H-1B petitions for PMs last year.\n\n");
        out += QStringLiteral("```\nlocation: New York, NY\nlevel: senior\n```\n\n");
    }
    return out;
}

QStringList deltasOf(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < deltaCount; ++i) {
        const qsizetype from = text.size() * i / deltaCount;
        out.append(text.mid(from, text.size() * (i + 1) / deltaCount - from));
    }
    return out;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct FrameTimes
{
    QList<double> ms;
    double percentile(double p) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(p * sorted.size())));
    }
    double worst() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Runs until `view` has swapped a frame (or a second has passed).
void waitForFrame(QQuickView &view)
{
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    view.update();
    loop.exec();
}

// Marks where a stream begins and ends on the error output, between the script engine's own
// lines there when its collector's statistics are asked for (QV4_MM_STATS=1 with
// QT_LOGGING_RULES=qt.qml.gc.*=true), so the collections of each stream can be told apart.
void markPhase(const char *phase)
{
    std::fprintf(stderr, "bench phase: %s\n", phase);
    std::fflush(stderr);
}

// Applies each delta, then waits for the frame that shows it.
struct StreamTimes
{
    FrameTimes wall;
    FrameTimes cpu;
};

// Where one frame's processor time went: the write of the delta, the event loop before the
// frame (queued calls, deferred deletes), polish (the views' layout, delegates made),
// synchronising the scene graph, and rendering to the swap; and whether the script
// collector ran in it.
struct FrameSplit
{
    double handling = 0;
    double events = 0;
    double polish = 0;
    double sync = 0;
    double render = 0;
    int collections = 0;
};

// Counts the collector's runs as the engine reports them (QV4_MM_STATS=1 with the
// qt.qml.gc categories enabled), so a slow frame can be told to hold one.
int collectionsSeen = 0;
QtMessageHandler previousHandler = nullptr;
void countCollections(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.qml.gc")
        && message.contains(QLatin1String("End GC")))
        ++collectionsSeen;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Calls `seen` when the window is asked to draw (the last request before the frame counts).
class UpdateRequestWatch : public QObject
{
public:
    explicit UpdateRequestWatch(std::function<void()> seen) : m_seen(std::move(seen)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_seen();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_seen;
};

template<typename Apply>
StreamTimes stream(QQuickView &view, const QStringList &deltas, Apply apply, QList<FrameSplit> *splits = nullptr)
{
    StreamTimes times;
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    // Marks within the frame, in the main thread's processor time.
    double applied = 0, requested = 0, animated = 0, synchronising = 0, synchronised = 0;
    const auto stamp = [](double &at) { at = threadCpuMs(); };
    QList<QMetaObject::Connection> marks;
    // The software loop draws a frame on the window's update request: polish, then its
    // animations' signal, then the sync.
    UpdateRequestWatch requestWatch([&] { stamp(requested); });
    if (splits) {
        view.installEventFilter(&requestWatch);
        marks = {
            QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [&] { stamp(animated); }, Qt::DirectConnection),
            QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] { stamp(synchronising); },
                             Qt::DirectConnection),
            QObject::connect(&view, &QQuickWindow::afterSynchronizing, &view, [&] { stamp(synchronised); },
                             Qt::DirectConnection),
        };
    }
    QString text;
    QElapsedTimer timer;
    for (const QString &delta : deltas) {
        text += delta;
        const int collectionsBefore = collectionsSeen;
        timer.start();
        const double cpuStart = threadCpuMs();
        requested = animated = synchronising = synchronised = 0;
        apply(text);
        applied = threadCpuMs();
        view.update();
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double end = threadCpuMs();
        times.wall.ms.append(timer.nsecsElapsed() / 1e6);
        times.cpu.ms.append(end - cpuStart);
        if (splits) {
            FrameSplit split;
            split.handling = applied - cpuStart;
            split.collections = collectionsSeen - collectionsBefore;
            if (requested >= applied && animated >= requested && synchronising >= animated
                && synchronised >= synchronising) {
                split.events = requested - applied;
                split.polish = synchronising - requested;
                split.sync = synchronised - synchronising;
                split.render = end - synchronised;
            }
            splits->append(split);
        }
    }
    for (const QMetaObject::Connection &mark : std::as_const(marks))
        QObject::disconnect(mark);
    return times;
}

// What the reply's blocks did between two texts: blocks added (by kind) and blocks whose
// kind changed (a paragraph becoming a list).
QString blockChanges(const QList<ChatMarkdownModel::Row> &before, const QList<ChatMarkdownModel::Row> &after)
{
    QStringList out;
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before.at(i).kind != after.at(i).kind)
            out << QStringLiteral("block %1 %2→%3").arg(i).arg(before.at(i).kind, after.at(i).kind);
        else if (before.at(i).items.size() != after.at(i).items.size())
            out << QStringLiteral("block %1 item %2").arg(i).arg(after.at(i).items.size());
    }
    for (qsizetype i = before.size(); i < after.size(); ++i)
        out << QStringLiteral("new %1 %2").arg(i).arg(after.at(i).kind);
    return out.join(QStringLiteral(", "));
}

// Prints, for each frame over `floorMs` of processor time, its index in the stream, its
// split, and what the delta did to the reply's blocks.
void reportSlowFrames(QTextStream &out, const QStringList &deltas, const StreamTimes &times,
                      const QList<FrameSplit> &splits, double floorMs)
{
    QString text;
    for (qsizetype i = 0; i < deltas.size(); ++i) {
        text += deltas.at(i);
        const double cpu = times.cpu.ms.at(i);
        if (cpu <= floorMs)
            continue;
        const QList<ChatMarkdownModel::Row> before = ChatMarkdownModel::rowsFor(text.first(text.size() - deltas.at(i).size()));
        const QList<ChatMarkdownModel::Row> rows = ChatMarkdownModel::rowsFor(text);
        const FrameSplit &split = splits.at(i);
        out << "frame " << i << ": " << QString::number(cpu, 'f', 2) << " ms (wall "
            << QString::number(times.wall.ms.at(i), 'f', 2) << "): handling " << QString::number(split.handling, 'f', 2)
            << ", events " << QString::number(split.events, 'f', 2) << ", polish " << QString::number(split.polish, 'f', 2)
            << ", sync "
            << QString::number(split.sync, 'f', 2) << ", render " << QString::number(split.render, 'f', 2)
            << (split.collections ? QStringLiteral(", collection") : QString()) << "; " << blockChanges(before, rows)
            << Qt::endl;
    }
}

void report(QTextStream &out, const QString &name, const FrameTimes &times)
{
    out << name << ": " << times.ms.size() << " frames, median " << QString::number(times.percentile(0.5), 'f', 2)
        << " ms, p99 " << QString::number(times.percentile(0.99), 'f', 2) << " ms, worst "
        << QString::number(times.worst(), 'f', 2) << " ms, over 16 ms: "
        << std::count_if(times.ms.begin(), times.ms.end(), [](double ms) { return ms > 16.0; }) << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    BenchScreen::useStatedScreen();
    QGuiApplication app(argc, argv);
    // With --frames, each timeline frame over this many milliseconds of processor time is
    // printed with its split.
    const int framesAt = app.arguments().indexOf(QStringLiteral("--frames"));
    const double slowFloorMs = framesAt > 0 && framesAt + 1 < app.arguments().size()
                                   ? app.arguments().at(framesAt + 1).toDouble()
                                   : -1;
    previousHandler = qInstallMessageHandler(countCollections);
    UserDefaults::setStandard(UserDefaults::inMemory());
    QTextStream out(stdout);
    out << BenchScreen::describe() << Qt::endl;
    const QStringList deltas = deltasOf(twentyKilobyteReply());

    // The floor: a ListView of one plain Text row that grows.
    QQuickView bare;
    bare.setResizeMode(QQuickView::SizeRootObjectToView);
    bare.resize(900, 800);
    QQmlComponent bareComponent(bare.engine());
    bareComponent.setData(R"(
import QtQuick
ListView {
    property string reply
    model: 1
    delegate: Text { width: ListView.view.width; text: ListView.view.reply; wrapMode: Text.Wrap; color: "white" }
}
)", QUrl());
    auto *bareList = qobject_cast<QQuickItem *>(bareComponent.create());
    bareList->setParentItem(bare.contentItem());
    bareList->setSize(QSizeF(900, 800));
    bare.show();
    waitForFrame(bare);
    markPhase("bare text row");
    const StreamTimes floor = stream(bare, deltas, [bareList](const QString &text) {
        bareList->setProperty("reply", text);
        QMetaObject::invokeMethod(bareList, "positionViewAtEnd");
    });

    // The timeline over a real conversation and chat screen.
    ChatConversation conversation(std::make_shared<IdleChatService>());
    ChatScreen screen(conversation, Clock::shared());
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(900, 800);
    QQmlComponent timelineComponent(view.engine());
    timelineComponent.setData("import QtQuick\nimport Pellora\nChatTimelineView {}\n", QUrl());
    // A component that did not load must not be asked for an object (Qt 6.4 crashes).
    if (!timelineComponent.isReady()) {
        out << "the timeline did not load: " << timelineComponent.errorString() << Qt::endl;
        return 1;
    }
    auto *timelineItem = qobject_cast<QQuickItem *>(
        timelineComponent.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(&screen)}}));
    if (!timelineItem) {
        out << "the timeline did not load: " << timelineComponent.errorString() << Qt::endl;
        return 1;
    }
    timelineItem->setParentItem(view.contentItem());
    timelineItem->setSize(QSizeF(900, 800));
    ChatConversationState state;
    state.isStreaming = true;
    state.items.append({QStringLiteral("user-1"), ChatTimelineItem::UserMessage{QStringLiteral("Compare my options")}});
    conversation.setState(state);
    view.show();
    waitForFrame(view);
    state.items.append({QStringLiteral("assistant-1"), ChatTimelineItem::AssistantMessage{{}, true, true, {}}});
    markPhase("chat timeline");
    QList<FrameSplit> splits;
    const int collectionsBefore = collectionsSeen;
    const StreamTimes timeline = stream(
        view, deltas,
        [&conversation, &state](const QString &text) {
            std::get<ChatTimelineItem::AssistantMessage>(state.items[1].kind).text = text;
            conversation.setState(state);
        },
        &splits);
    const int timelineCollections = collectionsSeen - collectionsBefore;
    markPhase("done");

    out << "20 KB reply in " << deltas.size() << " deltas" << Qt::endl;
    report(out, QStringLiteral("bare text row"), floor.wall);
    report(out, QStringLiteral("chat timeline"), timeline.wall);
    out << "median ratio " << QString::number(timeline.wall.percentile(0.5) / std::max(0.001, floor.wall.percentile(0.5)), 'f', 2)
        << Qt::endl;
    out << "main-thread processor time per frame:" << Qt::endl;
    report(out, QStringLiteral("bare text row"), floor.cpu);
    report(out, QStringLiteral("chat timeline"), timeline.cpu);
    if (timelineCollections > 0)
        out << "collections during the timeline's stream: " << timelineCollections << Qt::endl;
    if (slowFloorMs >= 0)
        reportSlowFrames(out, deltas, timeline, splits, slowFloorMs);
    return 0;
}
