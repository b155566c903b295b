// A 20 KB reply with headings, lists, quotes and code streamed into the chat timeline in
// 5,000 deltas, offscreen, one frame per delta: prints the frame times (median, 99th
// percentile, worst, and how many took over 16 ms) beside a bare ListView whose one Text
// row grows by the same deltas in the same run. Each window draws its first frame (the
// user's message, as it stands before the reply begins) before the deltas are timed. Beside
// the wall-clock times it prints the main thread's own processor time per frame (the
// software scene graph renders on it), which the machine's other work does not inflate.

#include "chat/ChatConversation.h"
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

template<typename Apply>
StreamTimes stream(QQuickView &view, const QStringList &deltas, Apply apply)
{
    StreamTimes times;
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QString text;
    QElapsedTimer timer;
    for (const QString &delta : deltas) {
        text += delta;
        timer.start();
        const double cpuStart = threadCpuMs();
        apply(text);
        view.update();
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        times.wall.ms.append(timer.nsecsElapsed() / 1e6);
        times.cpu.ms.append(threadCpuMs() - cpuStart);
    }
    return times;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    UserDefaults::setStandard(UserDefaults::inMemory());
    QTextStream out(stdout);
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
    const StreamTimes timeline = stream(view, deltas, [&conversation, &state](const QString &text) {
        std::get<ChatTimelineItem::AssistantMessage>(state.items[1].kind).text = text;
        conversation.setState(state);
    });
    markPhase("done");

    out << "20 KB reply in " << deltas.size() << " deltas" << Qt::endl;
    report(out, QStringLiteral("bare text row"), floor.wall);
    report(out, QStringLiteral("chat timeline"), timeline.wall);
    out << "median ratio " << QString::number(timeline.wall.percentile(0.5) / std::max(0.001, floor.wall.percentile(0.5)), 'f', 2)
        << Qt::endl;
    out << "main-thread processor time per frame:" << Qt::endl;
    report(out, QStringLiteral("bare text row"), floor.cpu);
    report(out, QStringLiteral("chat timeline"), timeline.cpu);
    return 0;
}
