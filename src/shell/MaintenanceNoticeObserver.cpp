/*
 * Turns the store's optional maintenance notice into a single value that QML can bind to. The
 * constructor relays the store's change signal as its own, and each read builds the value anew
 * from the store, so nothing is cached here that could go stale.
 */
#include "shell/MaintenanceNoticeObserver.h"

#include "state/AppState.h"

#include <QVariantMap>

MaintenanceNoticeObserver::MaintenanceNoticeObserver(QObject *parent)
    : MaintenanceNoticeObserver(AppState::shared(), parent)
{
}

MaintenanceNoticeObserver::MaintenanceNoticeObserver(AppState &store, QObject *parent)
    : QObject(parent)
    , m_store(&store)
{
    connect(&store, &AppState::maintenanceNoticeChanged, this, &MaintenanceNoticeObserver::noticeChanged);
}

QVariant MaintenanceNoticeObserver::notice() const
{
    // The guarded pointer turns null if the store is destroyed first. QVariant::fromValue(nullptr)
    // reaches QML as null, where an empty QVariant would read as undefined.
    if (!m_store || !m_store->maintenanceNotice())
        return QVariant::fromValue(nullptr);
    const MaintenanceNotice &notice = *m_store->maintenanceNotice();
    return QVariantMap{
        {QStringLiteral("code"), notice.code},
        {QStringLiteral("title"), notice.title},
        {QStringLiteral("message"), notice.message},
        {QStringLiteral("retryAfterSeconds"),
         notice.retryAfterSeconds ? QVariant(*notice.retryAfterSeconds) : QVariant::fromValue(nullptr)},
    };
}
