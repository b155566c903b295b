#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

// The managers Qt Quick fetches through, for an engine that fetches nothing from the
// network. A rich or styled text loads each <img> it holds through its engine, and an Image
// its source, from whatever address the text or the source names; with these, every such
// request fails at once, so no server string shown in any text item, for however short a
// time, can make the application fetch anything. The pictures the screens show from the
// network (company logos) come through CachedImageLoader instead; qrc:, file: and data:
// addresses are read without a network manager and load as before.
class QmlNetworkRefusal : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

    // Gives `engine` managers that refuse every request; before its first component.
    static void install(QQmlEngine &engine);
};
