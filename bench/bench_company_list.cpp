// The company list with 3,000 companies: the real list screen over the real companies view
// model, loaded from the loopback backend, offscreen under the software renderer. Times
// from the input to the finished frame (the frame swapped) for a search keystroke, a star
// toggled far down the list and clearing the query, each repeated, beside a bare ListView
// of the same 3,000 names given the same changes in the same run: the filtered names set
// on its model, one row's text changed, all the names set back. Prints median and worst,
// and for the company list the medians of each input's phases (handling, wait for the
// frame, polish, sync and render).

#include "BenchScreen.h"
#include "FakeBackend.h"
#include "analytics/InternalDiagnosticsService.h"
#include "companyscreens/CompaniesViewModel.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "ui/CachedImageLoader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStringListModel>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

constexpr int companyCount = 3000;
constexpr int defaultRounds = 15;
constexpr qint64 starredId = 2500; // far down the list

const QByteArray bareList = R"(
import QtQuick
ListView {
    model: rows
    delegate: Rectangle {
        required property string display
        width: ListView.view.width; height: 56; color: "#27292D"
        Text { anchors.centerIn: parent; text: parent.display; color: "white" }
    }
}
)";

const QByteArray companyList = R"(
import QtQuick
import Pellora
CompanyListView { viewModel: companies }
)";

QString companyName(int id) { return QStringLiteral("Company %1").arg(id, 4, 10, QLatin1Char('0')); }

QJsonObject benchCompany(int id)
{
    return QJsonObject{{"id", id},
                       {"name", companyName(id)},
                       {"domain", QStringLiteral("company%1.example.com").arg(id)},
                       {"total_job_count", companyCount + 10 - id},
                       {"is_favorite", id % 7 == 0},
                       {"funding_series", "Series B"},
                       {"function_counts", QJsonObject{{"product", 6}, {"engineering", 3}}}};
}

// Where one input's time went: its own handling (the model's change and the bindings it
// moves at once), the wait for the window's frame (the platform delays an asked-for frame
// by a few milliseconds, then runs posted work such as deferred deletes), the frame's
// polish (the list laying out its rows) and the scene's sync and render.
struct Phases
{
    double input = 0;
    double wait = 0;
    double polish = 0;
    double render = 0;
};

double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Times
{
    QList<double> ms;
    QList<double> input, polish, render, wait;
    double median() const { return medianOf(ms); }
    double worst() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    void add(double total, const Phases &phases)
    {
        ms << total;
        input << phases.input;
        polish << phases.polish;
        render << phases.render;
        wait << phases.wait;
    }
};

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Notes when the window's frame starts: the window's update request, handled first.
class FrameStart : public QObject
{
public:
    FrameStart(QQuickWindow &window, const QElapsedTimer &timer)
        : m_window(window)
        , m_timer(timer)
    {
        window.installEventFilter(this);
    }
    ~FrameStart() override { m_window.removeEventFilter(this); }
    double at = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && at < 0)
            at = m_timer.nsecsElapsed() / 1e6;
        return false;
    }

private:
    QQuickWindow &m_window;
    const QElapsedTimer &m_timer;
};

// The time from `input` to the next frame being on the window's surface.
double inputToFrame(QQuickView &view, const std::function<void()> &input, Phases *phases = nullptr)
{
    QEventLoop loop;
    QElapsedTimer timer;
    // The frame's polish ends where its scene is synchronised.
    double polished = -1;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &loop, [&] {
        if (polished < 0)
            polished = timer.nsecsElapsed() / 1e6;
    }, Qt::DirectConnection);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    FrameStart frame(view, timer);
    timer.start();
    input();
    const double handled = timer.nsecsElapsed() / 1e6;
    view.update();
    loop.exec();
    const double total = timer.nsecsElapsed() / 1e6;
    if (phases && frame.at >= 0 && polished >= 0) {
        phases->input = handled;
        phases->wait = frame.at - handled;
        phases->polish = polished - frame.at;
        phases->render = total - polished;
    }
    return total;
}

bool show(QQuickView &view, const QByteArray &source, const QString &name, QObject *model)
{
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(420, 820);
    view.rootContext()->setContextProperty(name, model);
    auto *component = new QQmlComponent(view.engine(), &view);
    component->setData(source, QUrl::fromLocalFile(QStringLiteral("List.qml")));
    QObject *root = component->create(view.rootContext());
    if (!root) {
        qWarning() << component->errors();
        return false;
    }
    view.setContent(QUrl(), component, root);
    view.show();
    inputToFrame(view, [] {});
    return true;
}

QQuickItem *childNamed(QQuickItem *root, const QString &name)
{
    return root->findChild<QQuickItem *>(name);
}

void measure(Times &times, QQuickView &view, const std::function<void()> &input)
{
    Phases phases;
    const double total = inputToFrame(view, input, &phases);
    times.add(total, phases);
}

void report(QTextStream &out, const QString &what, const Times &bare, const Times &real)
{
    out << what << ": company list median " << QString::number(real.median(), 'f', 2) << " ms, worst "
        << QString::number(real.worst(), 'f', 2) << " ms; bare list median " << QString::number(bare.median(), 'f', 2)
        << " ms, worst " << QString::number(bare.worst(), 'f', 2) << " ms; median ratio "
        << QString::number(real.median() / std::max(0.001, bare.median()), 'f', 2) << "\n"
        << "    company list, medians of its phases: input handled " << QString::number(medianOf(real.input), 'f', 2)
        << " ms, wait for the frame " << QString::number(medianOf(real.wait), 'f', 2) << " ms, polish " << QString::number(medianOf(real.polish), 'f', 2) << " ms, sync and render "
        << QString::number(medianOf(real.render), 'f', 2) << " ms\n";
}

} // namespace

int main(int argc, char **argv)
{
    BenchScreen::useStatedScreen();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    out << BenchScreen::describe() << Qt::endl;
    // More rounds on request, so that a profile of the run is mostly the measured inputs.
    const int rounds = app.arguments().size() > 1 ? std::max(1, app.arguments().at(1).toInt()) : defaultRounds;

    FakeBackend backend;
    if (!backend.start())
        return 1;
    QJsonArray companies;
    for (int id = 1; id <= companyCount; ++id)
        companies.append(benchCompany(id));
    backend.on("GET", "/api/roleseek/companies", FakeReply::json(200, QJsonObject{{"success", true}, {"companies", companies}}));

    // Logos are asked of the loopback backend, which has none to give (as a favicon service
    // that knows none of these domains): every row the list makes asks for its logo and
    // shows the company's initial. Nothing leaves the machine.
    const QUrl logoOrigin = backend.url();
    CachedImageLoader::setProcessFetcher([logoOrigin](QUrl url, CancellationToken token) {
        QUrl local = logoOrigin;
        local.setPath(QStringLiteral("/logos/") + url.host() + url.path());
        local.setQuery(url.query());
        return CachedImageLoader::fetchImage(local, token);
    });

    ManualClock clock;
    QNetworkAccessManager network;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    APIClient::TestConfiguration configuration;
    configuration.session = &network;
    configuration.baseURL = backend.url().toString();
    configuration.authStateDefaults = defaults.get();
    configuration.clock = &clock;
    APIClient client(configuration);
    client.setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    BrowseFilterState filters([] { return JobPreferences(); });
    InternalDiagnosticsService diagnostics(&clock);

    CompaniesViewModel::Dependencies dependencies;
    dependencies.apiClient = &client;
    dependencies.browseFilters = &filters;
    dependencies.preferences = [] { return JobPreferences(); };
    dependencies.diagnostics = &diagnostics;
    dependencies.clock = &clock;
    dependencies.recordCompanyStarred = [] {};
    dependencies.personalBoost = [](qint64) { return 0.0; };
    // The server's answer at once: the optimistic star and its confirmation land together.
    dependencies.favoriteWriter = [](qint64, bool favorite) -> QCoro::Task<std::optional<bool>> { co_return favorite; };
    CompaniesViewModel model(std::move(dependencies));

    QQuickView real;
    if (!show(real, companyList, QStringLiteral("companies"), &model))
        return 1;
    QEventLoop loading;
    QObject::connect(&model, &CompaniesViewModel::modeLoadFinished, &loading, &QEventLoop::quit);
    QTimer::singleShot(30000, &loading, &QEventLoop::quit);
    if (model.loadedCount() != companyCount)
        loading.exec();
    if (model.loadedCount() != companyCount) {
        out << "loaded " << model.loadedCount() << " of " << companyCount << " companies\n";
        return 1;
    }
    QQuickItem *list = childNamed(real.rootObject(), QStringLiteral("companies.rows"));
    if (!list)
        return 1;
    inputToFrame(real, [] {});

    QStringList names;
    for (int id = 1; id <= companyCount; ++id)
        names << companyName(id);
    QStringList narrowed;
    for (const QString &name : names)
        if (name.contains(QLatin1Char('7')))
            narrowed << name;
    QStringListModel bareModel(names);
    QQuickView bare;
    if (!show(bare, bareList, QStringLiteral("rows"), &bareModel))
        return 1;
    idle(300);

    Times bareKey, bareStar, bareClear, realKey, realStar, realClear;
    const int starredRow = int(names.indexOf(companyName(int(starredId))));
    for (int round = 0; round < rounds; ++round) {
        // The star far down: both lists are scrolled there first.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, model.rowsModel()->indexOfKey(starredId)),
                                  Q_ARG(int, 1));
        QMetaObject::invokeMethod(bare.rootObject(), "positionViewAtIndex", Q_ARG(int, starredRow), Q_ARG(int, 1));
        inputToFrame(real, [] {});
        inputToFrame(bare, [] {});
        measure(realStar, real, [&] { model.toggleFavoriteOf(starredId); });
        bareStar.ms << inputToFrame(bare, [&] {
            bareModel.setData(bareModel.index(starredRow), names.at(starredRow) + (round % 2 ? QString() : QStringLiteral(" *")));
        });
        // One character: the local filter (two would ask the server).
        measure(realKey, real, [&] { model.setSearchText(QStringLiteral("7")); });
        bareKey.ms << inputToFrame(bare, [&] { bareModel.setStringList(narrowed); });
        measure(realClear, real, [&] { model.setSearchText(QString()); });
        bareClear.ms << inputToFrame(bare, [&] { bareModel.setStringList(names); });
    }
    out << companyCount << " companies, " << rounds << " rounds, input to finished frame (software renderer)\n";
    report(out, QStringLiteral("search keystroke"), bareKey, realKey);
    report(out, QStringLiteral("star toggle far down"), bareStar, realStar);
    report(out, QStringLiteral("clearing the query"), bareClear, realClear);
    return 0;
}
