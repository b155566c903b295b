// Measures what the voice orb costs on the voice onboarding's call screen: the CPU time of
// this process (getrusage, every thread) over a stretch of the call screen shown offscreen
// with the orb moving, beside the same screen with the orb still (reduced motion), beside a
// bare Qt Quick window of the same size, still and with a plain square turning on every
// frame, in one run. Prints each, the share of a core it
// takes, its frames, and the ratios.
//
//   build-release/bench/bench_voice_orb [seconds=10] [--software]
//
// The scene graph is what Qt picks for the platform (QT_QUICK_BACKEND and QSG_RHI_BACKEND
// choose); --software forces the software renderer. Under it the orb cannot run its shader
// and draws its still symbol, so "moving" times a still picture and cannot show what the orb
// costs; the GL path (Xvfb with GLX through llvmpipe, QT_QPA_PLATFORM=xcb) runs the shader on
// every frame.

#include "BenchScreen.h"
#include "BenchProcess.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "state/AppState.h"
#include "ui/MotionPreferences.h"
#include "voiceonboarding/VoiceCall.h"
#include "voiceonboarding/VoiceOnboardingCompletion.h"
#include "voiceonboarding/VoiceOnboardingViewModel.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>


#include <algorithm>
#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

using namespace std::chrono_literals;

namespace {

constexpr int windowWidth = 1040;
constexpr int windowHeight = 800;

const char *const callScreen = R"(
import QtQuick
import Pellora
RealtimeVoiceOnboardingView { x: 32; y: 28; width: 976 }
)";

const char *const bareScreen = R"(
import QtQuick
Rectangle { width: 1040; height: 800; color: "#101014" }
)";

// The floor of any animation: the same bare window with a plain square of the orb's size
// turned on every frame, so that each frame is drawn and handed over like the orb's.
const char *const bareAnimatedScreen = R"(
import QtQuick
Rectangle {
    width: 1040; height: 800; color: "#101014"
    Rectangle {
        id: square
        x: 390; y: 90; width: 260; height: 260; radius: 130; color: "#8B5CF6"
        FrameAnimation { running: true; onTriggered: square.rotation += 1 }
    }
}
)";

// A call that is live at once, with the agent speaking, so the orb runs at its liveliest
// level; it never ends on its own.
class SpeakingCall final : public VoiceCall
{
public:
    void start() override
    {
        m_state = {State::Kind::Live, {}};
        emit stateChanged(m_state);
    }
    void end(EndReason) override { m_state = {State::Kind::Ended, {}}; }
    void setMicMuted(bool) override {}
    SessionCloseSnapshot sessionCloseSnapshot() const override { return {}; }
    State state() const override { return m_state; }
    bool agentSpeaking() const override { return true; }
    std::optional<QString> currentTopic() const override { return QStringLiteral("your target roles"); }
    QList<VoiceCloseoutCheck::Line> transcript() const override { return {}; }
    void setDelegate(RealtimeVoiceSessionDelegate *) override {}

private:
    State m_state;
};

struct Measurement
{
    double cpuSeconds = 0;
    int frames = 0;
    QString renderer;
};

QString rendererName(QQuickWindow &window)
{
    switch (window.rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    default: return QStringLiteral("other");
    }
}

// The voice step's objects over an in-memory store and a client that is never asked
// anything: the call screen needs a live call, not a backend.
struct CallFlow
{
    CallFlow()
    {
        configuration.session = &network;
        configuration.baseURL = QStringLiteral("http://127.0.0.1:9");
        configuration.authStateDefaults = defaults.get();
        configuration.clock = &clock;
        client = std::make_unique<APIClient>(configuration);
        AppState::Dependencies storeDeps;
        storeDeps.userDefaults = defaults.get();
        storeDeps.apiClient = client.get();
        storeDeps.clock = &clock;
        store = std::make_unique<AppState>(storeDeps);
        VoiceOnboardingCompletion::Dependencies completionDeps;
        completionDeps.store = store.get();
        completionDeps.api = client.get();
        completion = std::make_unique<VoiceOnboardingCompletion>(completionDeps);
        VoiceOnboardingViewModel::Dependencies deps;
        deps.store = store.get();
        deps.api = client.get();
        deps.clock = &clock;
        deps.completion = completion.get();
        deps.makeCall = [] { return std::make_unique<SpeakingCall>(); };
        deps.microphoneAccess = []() -> QCoro::Task<bool> { co_return true; };
        flow = std::make_unique<VoiceOnboardingViewModel>(deps);
    }

    // Past the intro's arming and into the call.
    bool startCall()
    {
        clock.advance(std::chrono::milliseconds(VoiceOnboardingViewModel::introArmingMs));
        QCoreApplication::processEvents();
        flow->startCallPressed();
        for (int i = 0; i < 100 && flow->phase() != VoiceOnboardingViewModel::Phase::Calling; ++i)
            QCoreApplication::processEvents();
        return flow->phase() == VoiceOnboardingViewModel::Phase::Calling;
    }

    ManualClock clock;
    QNetworkAccessManager network;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    APIClient::TestConfiguration configuration;
    std::unique_ptr<APIClient> client;
    std::unique_ptr<AppState> store;
    std::unique_ptr<VoiceOnboardingCompletion> completion;
    std::unique_ptr<VoiceOnboardingViewModel> flow;
};

// Shows `qml` (with the flow, when given, in its call), lets it settle, then measures
// `seconds` of it.
Measurement measure(QQmlEngine &engine, const char *qml, CallFlow *call, int seconds)
{
    QQuickWindow window;
    window.setColor(QColor(0x10, 0x10, 0x14));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl::fromLocalFile(QStringLiteral("VoiceOrbBench.qml")));
    QVariantMap initial;
    if (call)
        initial.insert(QStringLiteral("flow"), QVariant::fromValue<QObject *>(call->flow.get()));
    QQuickItem *root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial));
    if (!root) {
        QTextStream(stderr) << component.errorString() << '\n';
        std::exit(1);
    }
    root->setParentItem(window.contentItem());
    window.resize(windowWidth, windowHeight);
    window.show();
    if (call && !call->startCall()) {
        QTextStream(stderr) << "the call screen did not show\n";
        std::exit(1);
    }
    // The screen's fade-in and the first frames are not part of the measure.
    BenchProcess::runFor(1000);

    Measurement result;
    result.renderer = rendererName(window);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&result] { ++result.frames; });
    const double start = BenchProcess::cpuSeconds();
    BenchProcess::runFor(seconds * 1000);
    result.cpuSeconds = BenchProcess::cpuSeconds() - start;
    delete root;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    BenchScreen::useStatedScreen();
    if (arguments.contains(QStringLiteral("--software")))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    int seconds = 10;
    for (const QString &argument : arguments)
        if (!argument.startsWith(u'-'))
            seconds = std::max(1, argument.toInt());

    // Settings of this run only: the reduced-motion switch below writes one.
    UserDefaults::setStandard(UserDefaults::inMemory());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    const Measurement bare = measure(engine, bareScreen, nullptr, seconds);
    const Measurement bareAnimated = measure(engine, bareAnimatedScreen, nullptr, seconds);
    MotionPreferences::shared().setReduceMotion(true);
    CallFlow stillCall;
    const Measurement still = measure(engine, callScreen, &stillCall, seconds);
    MotionPreferences::shared().setReduceMotion(false);
    CallFlow movingCall;
    const Measurement moving = measure(engine, callScreen, &movingCall, seconds);

    QTextStream out(stdout);
    out << BenchScreen::describe() << Qt::endl;
    out << "renderer: " << moving.renderer << " (platform " << QGuiApplication::platformName() << ")\n";
    if (moving.renderer == QStringLiteral("software"))
        out << "the software renderer cannot run the orb's shader: the orb is its still symbol in both call screen\n"
               "rows, so \"orb moving\" times a still picture, not what the orb costs (a GL renderer moves it)\n";
    const auto line = [&](const char *name, const Measurement &m) {
        out << name << ": " << QString::number(m.cpuSeconds, 'f', 3) << " s CPU in " << seconds << " s ("
            << QString::number(100 * m.cpuSeconds / seconds, 'f', 1) << "% of a core), " << m.frames << " frames\n";
    };
    line("bare window, still       ", bare);
    line("bare window, square turns", bareAnimated);
    line("call screen, orb still   ", still);
    line("call screen, orb moving  ", moving);
    const auto ratio = [](double a, double b) { return QString::number(a / std::max(b, 1e-3), 'f', 1); };
    out << "moving / still: " << ratio(moving.cpuSeconds, still.cpuSeconds)
        << ", moving / bare still: " << ratio(moving.cpuSeconds, bare.cpuSeconds)
        << ", moving / bare square turning: " << ratio(moving.cpuSeconds, bareAnimated.cpuSeconds) << '\n';
    return 0;
}
