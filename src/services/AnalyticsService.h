#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// Product analytics: snake_case events with snake_case properties. No analytics client is
// wired on this platform yet; every event reaches the debug sink, which tests read.
class AnalyticsService
{
public:
    static AnalyticsService &shared();

    // Adds the common properties and hands the event on. Never fails, never waits.
    void track(const QString &event, const QVariantMap &properties = {});
    bool isIdentified() const { return m_identified; }
    const QString &distinctId() const { return m_distinctId; }
    // The properties the account was identified with.
    const QVariantMap &personProperties() const { return m_personProperties; }
    void identify(const QString &distinctId, const QVariantMap &properties = {});
    void reset();

    using Sink = std::function<void(const QString &event, const QVariantMap &properties)>;
    void setDebugSink(Sink sink) { m_sink = std::move(sink); }

    // Events allowed before an account is identified.
    static bool isPreAuthEvent(const QString &event);

private:
    QVariantMap enriched(QVariantMap properties) const;

    bool m_identified = false;
    QString m_distinctId;
    QVariantMap m_personProperties;
    Sink m_sink;
};
