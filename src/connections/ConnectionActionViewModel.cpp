/*
 * Keeps the state behind one person's outreach area and turns it into what the screens bind to.
 * setSubject stores the job and person and starts a preparation; the runs fill the results, and
 * the derived getters format them anew on each read. Setters compare, store, then emit, so a
 * handler reads the new value and an unchanged one raises no signal. A failed call comes in
 * through handleActionError, which leads to the limit survey or to the message of its kind.
 */
#include "connections/ConnectionActionViewModel.h"

#include "analytics/AnalyticsService.h"
#include "connections/ConnectionInfoFormatter.h"
#include "connections/ConnectionsSectionText.h"
#include "connections/OutreachText.h"
#include "connections/TrimmedText.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "network/OutreachActionEndpoints.h"

ConnectionActionViewModel::ConnectionActionViewModel(QObject *parent)
    : ConnectionActionViewModel(Dependencies{}, parent)
{
}

// The dependency pointers are borrowed: the model never deletes them, so whatever is passed in
// must outlive it and its runs.
ConnectionActionViewModel::ConnectionActionViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
{
}

ConnectionActionViewModel::~ConnectionActionViewModel() = default;

APIClient &ConnectionActionViewModel::api() const { return m_deps.api ? *m_deps.api : APIClient::shared(); }
AnalyticsService &ConnectionActionViewModel::analytics() const
{
    return m_deps.analytics ? *m_deps.analytics : AnalyticsService::shared();
}
Clock &ConnectionActionViewModel::clock() const { return m_deps.clock ? *m_deps.clock : Clock::shared(); }

void ConnectionActionViewModel::setSubject(qint64 jobId, const Connection &connection)
{
    // The person is identified by table and contact id within a job. A stored record with an empty
    // id never counts as the same person, so the first subject of a fresh model always leads to a
    // preparation.
    const bool samePerson = jobId == m_jobId && connection.sourceTable == m_connection.sourceTable
                            && connection.contactId == m_connection.contactId && !m_connection.id.isEmpty();
    if (samePerson && connection == m_connection)
        return;
    // Stored before prime(), because the preparation reads the job id, table and contact id from
    // these members.
    m_jobId = jobId;
    m_connection = connection;
    emit subjectChanged();
    if (samePerson)
        return;
    // Another job or person: an open readiness sheet closes, the person is prepared anew.
    setShowOutreachSheet(false);
    prime();
}

// --- state ---

const std::optional<QString> &ConnectionActionViewModel::errorMessage(ConnectionActionKind kind) const
{
    // The cast lets the const getter share the one switch in errorField; the result goes out as a
    // const reference, so callers cannot write through it.
    return const_cast<ConnectionActionViewModel *>(this)->errorField(kind);
}

std::optional<QString> &ConnectionActionViewModel::errorField(ConnectionActionKind kind)
{
    switch (kind) {
    case ConnectionActionKind::Info: return m_infoError;
    case ConnectionActionKind::Email: return m_emailError;
    case ConnectionActionKind::Alumni: return m_alumniError;
    case ConnectionActionKind::Draft: return m_draftError;
    }
    return m_draftError;
}

void ConnectionActionViewModel::setAllowLimitedDraft(bool allow)
{
    // canDraft and draftDetail both depend on this consent, so changed() makes them read again;
    // setting the same value stays silent.
    if (m_allowLimitedDraft == allow)
        return;
    m_allowLimitedDraft = allow;
    emit changed();
}

QString ConnectionActionViewModel::limitSurveyId() const
{
    // A held refusal gives no id although hasLimitSurvey stays true, so the row can still tell of
    // the refusal while no sheet is keyed open.
    if (!m_limitSurvey || m_limitSurveyHeld)
        return {};
    return m_limitSurvey->id.toString(QUuid::WithoutBraces);
}

void ConnectionActionViewModel::setShowOutreachSheet(bool shown)
{
    if (m_showOutreachSheet == shown)
        return;
    m_showOutreachSheet = shown;
    emit showOutreachSheetChanged();
}

void ConnectionActionViewModel::setOnScreen(bool onScreen)
{
    if (m_onScreen == onScreen)
        return;
    // Coming back only records the flag: a held refusal stays held and the readiness sheet stays
    // closed.
    m_onScreen = onScreen;
    if (onScreen)
        return;
    setShowOutreachSheet(false);
    // Held before the row goes, so that the survey sheet going with it is no close of the
    // user's and the refusal's lines stay for the return.
    if (m_limitSurvey && !m_limitSurveyHeld) {
        // Set before the signal, so that handlers reading limitSurveyId already get the empty
        // text.
        m_limitSurveyHeld = true;
        emit limitSurveyChanged();
    }
}

// --- derived ---

bool ConnectionActionViewModel::hasBrief() const { return TrimmedText::nonEmpty(m_infoSummary).has_value(); }

bool ConnectionActionViewModel::canDraft() const
{
    // Description and brief are both required, and consent stands in only for a missing resume and
    // profile. With a description and a brief but neither of those, this is false until
    // m_allowLimitedDraft is set; without a brief, consent changes nothing.
    return m_hasJobDescription && hasBrief() && (m_hasResume || m_hasProfile || m_allowLimitedDraft);
}

QString ConnectionActionViewModel::draftDetail() const
{
    return OutreachText::draftDetail({m_loading == ConnectionActionKind::Draft, m_draftBody.has_value(),
                                      m_hasJobDescription, hasBrief(), hasResumeOrProfile(), m_allowLimitedDraft});
}

QString ConnectionActionViewModel::emailMetadata() const
{
    return OutreachText::emailMetadataLine(m_emailVerificationStatus, m_emailConfidence);
}

bool ConnectionActionViewModel::emailIsRisky() const { return OutreachText::isRiskyEmail(m_emailUsable, m_emailAcceptAll); }

QString ConnectionActionViewModel::progressText() const
{
    return m_loading ? ConnectionActionKinds::progressText(*m_loading) : QString();
}

QVariantList ConnectionActionViewModel::infoItems() const
{
    QVariantList rows;
    if (!m_infoSummary)
        return rows;
    for (const ConnectionInfoSummaryItem &item : ConnectionInfoFormatter::items(*m_infoSummary))
        rows.append(QVariantMap{{QStringLiteral("label"), item.label}, {QStringLiteral("body"), item.body}});
    return rows;
}

QVariantList ConnectionActionViewModel::infoLinks() const
{
    QVariantList links;
    // A reference without a usable web address or without a label is skipped, so there can be
    // fewer links than stored references.
    for (const ConnectionActionReference &reference : ConnectionInfoFormatter::displayReferences(m_infoReferences)) {
        const std::optional<QUrl> url = ConnectionInfoFormatter::webURL(reference.url);
        if (!url)
            continue;
        if (const auto label = ConnectionInfoFormatter::referenceLabel(reference, *url))
            links.append(QVariantMap{{QStringLiteral("label"), *label}, {QStringLiteral("url"), *url}});
    }
    return links;
}

QString ConnectionActionViewModel::infoCopyText() const
{
    return m_infoSummary ? ConnectionInfoFormatter::copyText(*m_infoSummary) : QString();
}

QString ConnectionActionViewModel::firstName() const { return ConnectionsSectionText::firstName(m_connection.name); }

QString ConnectionActionViewModel::engagementStatus() const
{
    return EngagementStatuses::rawValue(m_connection.engagementStatus);
}

bool ConnectionActionViewModel::hasLinkedInUrl() const { return TrimmedText::nonEmpty(m_connection.linkedinUrl).has_value(); }

QString ConnectionActionViewModel::readinessSubtitle(const QString &companyName) const
{
    return OutreachText::readinessSubtitle(m_connection.title, m_connection.company, companyName);
}

// These five turn a missing or blank message into an empty string, so a screen needs to test only
// for empty text; the optionals themselves stay available to C++ callers.
QString ConnectionActionViewModel::generalErrorText() const { return TrimmedText::nonEmpty(m_generalError).value_or(QString()); }
QString ConnectionActionViewModel::infoErrorText() const { return TrimmedText::nonEmpty(m_infoError).value_or(QString()); }
QString ConnectionActionViewModel::emailErrorText() const { return TrimmedText::nonEmpty(m_emailError).value_or(QString()); }
QString ConnectionActionViewModel::alumniErrorText() const { return TrimmedText::nonEmpty(m_alumniError).value_or(QString()); }
QString ConnectionActionViewModel::draftErrorText() const { return TrimmedText::nonEmpty(m_draftError).value_or(QString()); }

// --- errors ---

void ConnectionActionViewModel::setError(ConnectionActionKind kind, std::optional<QString> text)
{
    // Every e-mail message set here is reworded first, the time-out text and call errors included.
    // A null text skips this step and clears the message.
    if (kind == ConnectionActionKind::Email && text)
        text = OutreachText::friendlyVendorError(text, QStringLiteral("No email found yet."));
    std::optional<QString> &field = errorField(kind);
    // Compared after the rewording, so two different vendor errors that end in the same text raise
    // a single signal.
    if (field == text)
        return;
    field = std::move(text);
    emit changed();
}

void ConnectionActionViewModel::handleActionError(const APIError &error, ConnectionActionKind kind)
{
    // The survey needs the details of the limit. A monthly-limit error that carries none falls
    // through and is shown as an ordinary message under its kind.
    if (error.is(APIError::Kind::MonthlyActionLimit) && error.monthlyLimit()) {
        enterLimitSurvey(*error.monthlyLimit(), kind);
        return;
    }
    setError(kind, error.errorDescription());
}
