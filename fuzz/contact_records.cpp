// The people at a job's company and the outreach replies as the server sends them (people
// and hiring managers, the ensure reply, the brief, alumni, e-mail and draft replies, the
// rating reply, a refusal's limit), and the people query built from a title and a search.
// Beyond not crashing: every record written back reads as itself, a row's identity is its
// store (or "unknown"), "-" and its id, a connected-since text names a month and a year, a
// limit's title and prompt are never blank nor padded, and neither text can split the query.
#include "core/Json.h"
#include "fuzz/FuzzInput.h"
#include "net/APIErrorEnvelope.h"
#include "net/ConnectionActionMonthlyLimit.h"
#include "network/ConnectionActionLimitFeedbackResponse.h"
#include "network/ConnectionAlumniResponse.h"
#include "network/ConnectionDraftResponse.h"
#include "network/ConnectionFindEmailResponse.h"
#include "network/ConnectionInfoResponse.h"
#include "network/Connection.h"
#include "network/ConnectionsResponse.h"
#include "network/ContactEndpoints.h"
#include "network/EnsureConnectionPersonResponse.h"
#include "network/HiringManager.h"
#include "network/HiringManagerResponse.h"
#include "network/ReferralDraftResponse.h"

#include <QRegularExpression>

namespace {

// Decoded, written back and read again, it writes the same object.
template<typename T>
std::optional<T> roundTripped(const QByteArray &body)
{
    const auto decoded = Json::decode<T>(body);
    if (!decoded.ok())
        return std::nullopt;
    const QJsonObject written = decoded.value().toJson();
    const auto again = T::fromJson(written);
    FuzzInput::check(again.has_value() && again->toJson() == written);
    return decoded.value();
}

void checkRow(const APIConnection &wire)
{
    const Connection row = Connection::fromWire(wire);
    FuzzInput::check(row.id == wire.sourceTable.value_or(QStringLiteral("unknown")) + u'-' + QString::number(wire.id));
    FuzzInput::check(row.sourceTable == wire.sourceTable.value_or(QStringLiteral("contacts")));
    FuzzInput::check(row == Connection::fromWire(wire) && qHash(row) == qHash(Connection::fromWire(wire)));
    static const QRegularExpression monthYear(QStringLiteral("^Connected [A-Z][a-z]{2} \\d{4}$"));
    if (const auto display = row.connectedDisplay())
        FuzzInput::check(monthYear.match(*display).hasMatch());
}

void checkPeople(const ConnectionsResponse &reply)
{
    FuzzInput::check(ConnectionsResponse::fromJson(reply.toJson()) == reply);
    for (const APIConnection &wire : reply.connections.value_or(QList<APIConnection>()))
        checkRow(wire);
    for (const APIHiringManager &wire : reply.hiringManagers.value_or(QList<APIHiringManager>())) {
        const HiringManager manager = HiringManager::fromWire(wire);
        FuzzInput::check(!manager.createdAt || manager.createdAt->isValid());
    }
}

void checkReferences(const std::optional<QList<ConnectionActionReference>> &references)
{
    for (const ConnectionActionReference &reference : references.value_or(QList<ConnectionActionReference>())) {
        const int parts = int(reference.url.has_value()) + int(reference.title.has_value())
                          + int(reference.hostname.has_value());
        const QString id = reference.id();
        FuzzInput::check(parts > 0 || id.isEmpty());
        FuzzInput::check(id.count(u'|') >= std::max(0, parts - 1));
    }
}

void checkLimit(const QByteArray &body)
{
    const auto envelope = APIErrorEnvelope::decode(body);
    if (!envelope)
        return;
    const ConnectionActionMonthlyLimit limit(envelope->serverMessage(), envelope->actionType, envelope->monthlyLimit,
                                             envelope->baseMonthlyLimit, envelope->bonusActions,
                                             envelope->bonusActionsAvailable, envelope->monthlyUsed,
                                             envelope->resetAt, envelope->survey);
    for (const QString &text : {limit.title(), limit.prompt()})
        FuzzInput::check(!text.isEmpty() && text == text.trimmed());
    if (envelope->survey)
        FuzzInput::check(ConnectionActionLimitSurvey::fromJson(envelope->survey->toJson()) == envelope->survey);
}

// Every character of the query is unreserved, an escape, or one of the separators the
// endpoint writes itself; each value reads back as the text it came from.
void checkQuery(const QString &text)
{
    const QString endpoint = ContactEndpoints::connectionsEndpoint(7, text, text, 2, 20);
    const qsizetype query = endpoint.indexOf(u'?');
    FuzzInput::check(query > 0 && endpoint.left(query) == QStringLiteral("/api/roleseek/jobs/7/connections"));
    const QStringList items = endpoint.mid(query + 1).split(u'&');
    FuzzInput::check(items.size() == (text.isEmpty() ? 2 : 4));
    for (const QString &item : items) {
        const QStringList pair = item.split(u'=');
        FuzzInput::check(pair.size() == 2);
        for (const QChar c : pair.at(1)) {
            const char16_t u = c.unicode();
            const bool alphanumeric = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
            FuzzInput::check(alphanumeric || QStringView(u"-._~%").contains(c));
        }
        if (pair.at(0) == u"jobTitle" || pair.at(0) == u"search")
            FuzzInput::check(QUrl::fromPercentEncoding(pair.at(1).toLatin1()) == QString::fromUtf8(text.toUtf8()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);
    checkQuery(FuzzInput::text(data, size));
    if (const auto people = roundTripped<ConnectionsResponse>(body))
        checkPeople(*people);
    if (const auto manager = roundTripped<HiringManagerResponse>(body); manager && manager->hiringManager)
        (void)HiringManager::fromWire(*manager->hiringManager);
    (void)roundTripped<EnsureConnectionPersonResponse>(body);
    if (const auto brief = roundTripped<ConnectionInfoResponse>(body))
        checkReferences(brief->references);
    if (const auto alumni = roundTripped<ConnectionAlumniResponse>(body))
        checkReferences(alumni->references);
    (void)roundTripped<ConnectionFindEmailResponse>(body);
    (void)roundTripped<ConnectionDraftResponse>(body);
    (void)roundTripped<ReferralDraftResponse>(body);
    (void)roundTripped<ConnectionActionLimitFeedbackResponse>(body);
    checkLimit(body);
    return 0;
}
