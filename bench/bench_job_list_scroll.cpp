// The job list with 10,000 jobs: every page loaded through the real feed model from the
// loopback backend, then the list of real rows scrolled from top to bottom offscreen, one
// step of three rows a frame. Prints the frame times (median, 99th percentile, worst) and
// the process's resident memory, beside a bare ListView of 10,000 plain text rows of the
// same height scrolled the same way in the same run.

#include "BenchScreen.h"
#include "FakeBackend.h"
#include "core/UserDefaults.h"
#include "feed/JobFeedViewModel.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "ui/CachedImageLoader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QQuickItem>
#include <QQuickView>
#include <QStringListModel>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

constexpr int jobCount = 10000;

// The floor: the same ListView settings with a plain text row.
const QByteArray bareList = R"(
import QtQuick
ListView {
    model: rows
    reuseItems: true
    cacheBuffer: 560
    delegate: Rectangle {
        required property string display
        width: ListView.view.width; height: 56; color: "#27292D"
        Text { anchors.centerIn: parent; text: parent.display; color: "white" }
    }
}
)";

// The job list's own list of rows over the real feed model.
const QByteArray jobList = R"(
import QtQuick
import Pellora
JobRowList {
    feed: jobs
    delegate: JobRow {}
}
)";

QJsonObject benchJob(qint64 id)
{
    static const QStringList functions{"product", "engineering", "design", "data", "marketing", "sales"};
    return QJsonObject{{"id", id},
                       {"title", QStringLiteral("Senior Product Manager, Platform %1").arg(id)},
                       {"company_name", QStringLiteral("Company %1").arg(id % 97)},
                       {"company_id", id % 97 + 1},
                       {"location", "New York, NY; San Francisco, CA +3 more"},
                       {"job_function", functions.at(int(id % functions.size()))},
                       {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                       {"first_seen_at", "2026-11-01T10:00:00Z"},
                       {"company", QJsonObject{{"id", id % 97 + 1},
                                               {"name", QStringLiteral("Company %1").arg(id % 97)},
                                               {"funding_series", "Series B"},
                                               {"valuation_millions", 850}}},
                       {"match_score", int(id % 100)}};
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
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

// Time with nothing to do, as between a list appearing and a person scrolling it: the list
// makes the rows of its cache buffer then.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void waitForFrame(QQuickView &view)
{
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    view.update();
    loop.exec();
}

// One frame per step: the time from moving the list to the frame being on its surface.
FrameTimes scrollEndToEnd(QQuickView &view, QQuickItem *list)
{
    FrameTimes times;
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    const double end = list->property("contentHeight").toDouble() - list->height();
    QElapsedTimer timer;
    for (double y = 0; y <= end; y += 56 * 3) {
        timer.start();
        list->setProperty("contentY", y);
        view.update();
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        times.ms.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

void report(QTextStream &out, const QString &name, const FrameTimes &times)
{
    out << name << ": " << times.ms.size() << " frames, median " << QString::number(times.percentile(0.5), 'f', 2)
        << " ms, p99 " << QString::number(times.percentile(0.99), 'f', 2) << " ms, worst "
        << QString::number(times.worst(), 'f', 2) << " ms (frame " << int(times.ms.indexOf(times.worst())) << "), over 16 ms: "
        << std::count_if(times.ms.begin(), times.ms.end(), [](double ms) { return ms > 16.0; });
    // Which frames: the first steps (rows beyond the cache buffer created for the first
    // time) or the steady scroll.
    QStringList slow;
    for (qsizetype i = 0; i < times.ms.size() && slow.size() < 20; ++i)
        if (times.ms.at(i) > 16.0)
            slow << QString::number(i);
    if (!slow.isEmpty())
        out << " (frames " << slow.join(QStringLiteral(", ")) << (slow.size() == 20 ? ", ..." : "") << ")";
    out << "\n";
}

bool loadEveryPage(JobFeedViewModel &feed)
{
    QEventLoop loop;
    auto first = feed.loadJobs({.reset = true, .coordinateReveal = false, .useCachedSnapshot = false});
    QObject::connect(&feed, &JobFeedViewModel::indicatorsChanged, &loop, [&] {
        if (feed.isLoading() || feed.isLoadingMore())
            return;
        if (feed.hasMore())
            QTimer::singleShot(0, &feed, [&feed] { feed.startLoadMore(); });
        else
            loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return feed.rowCount() == jobCount;
}

bool showList(QQuickView &view, const QByteArray &source, const QString &modelName, QObject *model)
{
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(900, 800);
    view.rootContext()->setContextProperty(modelName, model);
    auto *component = new QQmlComponent(view.engine(), &view);
    component->setData(source, QUrl::fromLocalFile(QStringLiteral("List.qml")));
    QObject *root = component->create(view.rootContext());
    if (!root) {
        qWarning() << component->errors();
        return false;
    }
    view.setContent(QUrl(), component, root);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchScreen::useStatedScreen();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    out << BenchScreen::describe() << Qt::endl;

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/roleseek/jobs", [](const RecordedRequest &request) {
        const int limit = request.queryValue(QStringLiteral("limit")).toInt();
        const int offset = request.queryValue(QStringLiteral("offset")).toInt();
        QJsonArray page;
        for (int id = offset + 1; id <= std::min(jobCount, offset + limit); ++id)
            page.append(benchJob(id));
        return FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", page}, {"total", jobCount},
                                                {"has_more", offset + limit < jobCount}});
    });
    backend.onPrefix("GET", "/api/roleseek/jobs/", FakeReply::json(404, QJsonObject{{"success", false}}));

    // Every company's logo arrives at once from memory, so the rows pay for showing pictures
    // without a trip to the public favicon service.
    CachedImageLoader::setProcessFetcher([](QUrl, CancellationToken) -> QCoro::Task<std::optional<QImage>> {
        QImage logo(64, 64, QImage::Format_ARGB32_Premultiplied);
        logo.fill(Qt::darkCyan);
        co_return logo;
    });

    const double baseMb = residentMegabytes();
    QNetworkAccessManager network;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    APIClient::TestConfiguration configuration;
    configuration.session = &network;
    configuration.baseURL = backend.url().toString();
    configuration.authStateDefaults = defaults.get();
    APIClient client(configuration);
    client.setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    AppState::Dependencies storeDependencies;
    storeDependencies.userDefaults = defaults.get();
    storeDependencies.completionAuthValidator = [] { return false; };
    AppState store(std::move(storeDependencies));
    ApplyConfirmationCoordinator::Dependencies promptDependencies;
    promptDependencies.apiClient = &client;
    promptDependencies.userDefaults = defaults.get();
    promptDependencies.appState = &store;
    ApplyConfirmationCoordinator prompts(promptDependencies);
    BrowseFilterState filters([] { return JobPreferences(); });

    JobFeedViewModel::Dependencies dependencies;
    dependencies.apiClient = &client;
    dependencies.appState = &store;
    dependencies.applyConfirmation = &prompts;
    dependencies.browseFilters = &filters;
    JobFeedViewModel feed(dependencies);
    feed.setStatusFilter(JobStatusFilter::New);

    QElapsedTimer loading;
    loading.start();
    if (!loadEveryPage(feed)) {
        out << "loaded " << feed.rowCount() << " of " << jobCount << " jobs\n";
        return 1;
    }
    out << "loaded " << jobCount << " jobs in " << loading.elapsed() << " ms ("
        << backend.requestCount("GET", "/api/roleseek/jobs") << " pages)\n";

    QStringList plain;
    for (int i = 0; i < jobCount; ++i)
        plain.append(QStringLiteral("Row %1").arg(i));
    QStringListModel bareModel(plain);

    QQuickView bare;
    QQuickView real;
    if (!showList(bare, bareList, QStringLiteral("rows"), &bareModel) || !showList(real, jobList, QStringLiteral("jobs"), &feed))
        return 1;
    bare.show();
    real.show();
    // The first frame of each window (glyph caches, the first screenful of rows) is not a scroll
    // frame, nor is the time after it, when the list makes the rest of its cache buffer.
    waitForFrame(bare);
    waitForFrame(real);
    idle(500);

    const FrameTimes bareTimes = scrollEndToEnd(bare, bare.rootObject());
    const FrameTimes realTimes = scrollEndToEnd(real, real.rootObject());
    report(out, QStringLiteral("bare list"), bareTimes);
    report(out, QStringLiteral("job list"), realTimes);
    out << "median ratio job list / bare list: "
        << QString::number(realTimes.percentile(0.5) / std::max(0.001, bareTimes.percentile(0.5)), 'f', 2) << "\n";
    out << "resident memory: " << QString::number(residentMegabytes(), 'f', 1) << " MB (before the client: "
        << QString::number(baseMb, 'f', 1) << " MB)\n";
    return 0;
}
