#pragma once

#include "profile/ProfileViewModel.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>

#include <memory>

// The resume library pane on screen in a real window, over a library model the test owns:
// the engine's warnings are collected (any of them fails a test). Declared after the model
// it shows, so that the pane goes first; the preview's page draws on the thread pool end
// before the model they read goes.
struct ResumeViewMount
{
    ResumeViewMount()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
    }
    ~ResumeViewMount()
    {
        root.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }

    void show(ProfileViewModel *model)
    {
        static const QByteArray stageQml = R"(
import QtQuick
import Pellora
import Pellora.Core
Item {
    id: stage
    required property ProfileViewModel model
    width: 600
    height: 900
    ResumeView { anchors.fill: parent; viewModel: stage.model }
}
)";
        QQmlComponent component(&engine);
        component.setData(stageQml, QUrl(QStringLiteral("memory:/ResumeViewStage.qml")));
        while (component.isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"model", QVariant::fromValue(model)}})));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.resize(600, 900);
        window.show();
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QStringList warnings;
};
