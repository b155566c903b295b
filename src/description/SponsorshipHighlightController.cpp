/*
 * Keeps the highlight's configuration and the location reported for it, and tells QML about
 * changes to either. Configuring or clearing first replaces the configuration, then resets the
 * location and moves to a new key, which an answer must carry to be accepted.
 */
#include "description/SponsorshipHighlightController.h"

#include "core/PropertySetter.h"

SponsorshipHighlightController::SponsorshipHighlightController(QObject *parent)
    : QObject(parent)
{
}

void SponsorshipHighlightController::configure(const QStringList &candidates, const QString &statusClass)
{
    setConfiguration(candidates, statusClass);
    resetLocationState();
}

void SponsorshipHighlightController::clear()
{
    setConfiguration({}, std::nullopt);
    resetLocationState();
}

// A counter makes each request a change, even two in a row; the location and key stay as they are.
void SponsorshipHighlightController::pulse()
{
    ++m_pulseToken;
    emit pulseTokenChanged();
}

void SponsorshipHighlightController::applyLocation(int key, std::optional<qreal> y, bool marked)
{
    if (key != m_highlightKey)
        return;
    // An offset of 0 is valid. With -1 the attempt is recorded, but the offset and mark are
    // dropped.
    const bool found = y.has_value() && *y >= 0;
    setLocation(true, found, found && marked, found ? y : std::nullopt);
}

void SponsorshipHighlightController::setConfiguration(const QStringList &candidates, std::optional<QString> statusClass)
{
    assignProperty(m_matchCandidates, candidates, this, &SponsorshipHighlightController::matchCandidatesChanged);
    assignProperty(m_statusClass, std::move(statusClass), this, &SponsorshipHighlightController::statusClassChanged);
}

void SponsorshipHighlightController::setLocation(bool attempted, bool located, bool marked, std::optional<qreal> y)
{
    assignProperty(m_yOffset, y, this, &SponsorshipHighlightController::yOffsetChanged);
    assignProperty(m_located, located, this, &SponsorshipHighlightController::locatedChanged);
    assignProperty(m_markPlaced, marked, this, &SponsorshipHighlightController::markPlacedChanged);
    // Set last, so that whoever reacts to the attempt finds its result already in place.
    assignProperty(m_didAttemptLocate, attempted, this, &SponsorshipHighlightController::didAttemptLocateChanged);
}

void SponsorshipHighlightController::resetLocationState()
{
    setLocation(false, false, false, std::nullopt);
    ++m_highlightKey;
    emit highlightKeyChanged();
}
