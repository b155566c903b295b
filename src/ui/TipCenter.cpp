/*
 * Decides whether a tip may appear, from the stored dismissals, the last display and the clock. A
 * screen asks shouldDisplay, reports with recordDisplay what it showed, and calls invalidate on
 * dismissal; each reads the store afresh, so a change counts at once.
 */
#include "ui/TipCenter.h"

#include "core/UITestMode.h"
#include "core/Clock.h"
#include "ui/Tip.h"
#include "core/UserDefaults.h"

namespace {

const QString parametersKey = QStringLiteral("pellora_tips_parameters_v1");
const QString dismissedKey = QStringLiteral("pellora_tips_dismissed_v1");
const QString lastDisplayKey = QStringLiteral("pellora_tips_last_display_v1");
const QString idKey = QStringLiteral("id");
const QString atKey = QStringLiteral("at");

} // namespace

TipCenter::TipCenter(UserDefaults &store, Clock &clock) : m_store(store), m_clock(clock) {}

TipCenter &TipCenter::shared()
{
    static TipCenter center(UserDefaults::standard(), Clock::shared());
    return center;
}

bool TipCenter::configure(DisplayFrequency frequency)
{
    // The first frequency wins; later calls change nothing.
    if (m_configured)
        return false;
    m_configured = true;
    m_frequency = frequency;
    return true;
}

void TipCenter::configureForLaunch(TipCenter &center)
{
    if (UITestMode::isUnitTestHost())
        return;
    (void)center.configure(DisplayFrequency::Weekly); // an already configured center keeps its setting
}

std::chrono::seconds TipCenter::period() const
{
    using namespace std::chrono;
    switch (m_frequency) {
    case DisplayFrequency::Immediate:
        return seconds(0);
    case DisplayFrequency::Hourly:
        return hours(1);
    case DisplayFrequency::Daily:
        return hours(24);
    case DisplayFrequency::Weekly:
        return hours(24 * 7);
    case DisplayFrequency::Monthly:
        // A month is a fixed 30 days, not a calendar month.
        return hours(24 * 30);
    }
    return seconds(0);
}

bool TipCenter::isEligible(const Tip &tip) const
{
    return !isInvalidated(tip) && tip.rulesSatisfied(*this);
}

bool TipCenter::shouldDisplay(const Tip &tip) const
{
    if (!m_configured || !isEligible(tip))
        return false;
    const QVariantMap last = m_store.value(lastDisplayKey).toMap();
    const QDateTime at = last.value(atKey).toDateTime();
    // With no valid display time, nothing limits the tip. The tip shown last skips the wait.
    if (!at.isValid() || last.value(idKey).toString() == tip.id())
        return true;
    // Under Weekly the period is 604800 seconds: a tip recorded Monday noon holds others back
    // until the next Monday noon.
    return at.secsTo(m_clock.now()) >= period().count();
}

void TipCenter::recordDisplay(const Tip &tip)
{
    // Keeps the first display time, so reporting the same tip again doesn't prolong the wait for
    // others.
    if (m_store.value(lastDisplayKey).toMap().value(idKey).toString() == tip.id())
        return;
    m_store.setValue(lastDisplayKey, QVariantMap{{idKey, tip.id()}, {atKey, m_clock.now()}});
}

void TipCenter::invalidate(const Tip &tip)
{
    QStringList dismissed = m_store.value(dismissedKey).toStringList();
    if (dismissed.contains(tip.id()))
        return;
    dismissed.append(tip.id());
    m_store.setValue(dismissedKey, dismissed);
}

bool TipCenter::isInvalidated(const Tip &tip) const
{
    return m_store.value(dismissedKey).toStringList().contains(tip.id());
}

bool TipCenter::boolParameter(const QString &name, bool fallback) const
{
    const QVariant value = m_store.value(parametersKey).toMap().value(name);
    // A missing value or one of another type, such as a number, gives the fallback.
    return value.metaType().id() == QMetaType::Bool ? value.toBool() : fallback;
}

void TipCenter::setBoolParameter(const QString &name, bool value)
{
    QVariantMap parameters = m_store.value(parametersKey).toMap();
    // An absent parameter differs from false, so an explicit false is stored and overrides a true
    // fallback.
    if (parameters.value(name) == QVariant(value))
        return;
    parameters.insert(name, value);
    m_store.setValue(parametersKey, parameters);
}
