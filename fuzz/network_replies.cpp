// The imported-connections replies as the server sends them (the upload's reply, the vault
// status, the people and the coverage summary), the screen's words built from them, and the
// file name an upload carries and the search a people request carries. Beyond not
// crashing: a stored count is never negative when both counts are sent as non-negative,
// people written back read the same, a coverage summary that is an object always decodes
// (its fields fall back one by one), every profile link that passes is an https address on
// the network's domain, initials are never empty, no sanitised file name can end its header
// line or quote, and a search text can neither split the query nor lose a character.
#include "core/Json.h"
#include "fuzz/FuzzInput.h"
#include "network/ConnectionsUploadBody.h"
#include "network/LinkedInAddresses.h"
#include "network/NetworkEndpoints.h"
#include "network/NetworkCoverageText.h"
#include "network/NetworkPeopleResponse.h"
#include "network/NetworkPersonText.h"
#include "network/VaultImportResponse.h"
#include "network/VaultImportStatusResponse.h"

namespace {

void checkPerson(const NetworkPerson &person)
{
    FuzzInput::check(!NetworkPersonText::initials(person.name).isEmpty());
    FuzzInput::check(!NetworkPersonText::detailText(person.title, person.company).isEmpty());
    (void)NetworkPersonText::sourceLabel(person.sourceTable);
    if (const auto link = NetworkPersonText::profileLink(person)) {
        FuzzInput::check(link->scheme() == u"https");
        const QString host = link->host().toLower();
        FuzzInput::check(host == LinkedInAddresses::domain() || host.endsWith(u'.' + LinkedInAddresses::domain()));
    }
}

void checkCoverage(const NetworkCoverageResponse &coverage)
{
    const auto headline = NetworkCoverageText::headline(coverage);
    FuzzInput::check(!headline.first.isEmpty() && !headline.middle.isEmpty());
    const auto rows = NetworkCoverageText::warmIntroRows(coverage);
    FuzzInput::check(rows.size() <= 6);
    for (const auto &company : rows) {
        FuzzInput::check(!NetworkCoverageText::warmIntroDetail(company).isEmpty());
        (void)NetworkCoverageText::recentBadge(company);
    }
}

void checkFileName(const QString &name)
{
    const QString sent = ConnectionsUploadBody::sanitizedFileName(name);
    FuzzInput::check(!sent.isEmpty());
    FuzzInput::check(!sent.contains(u'\r') && !sent.contains(u'\n') && !sent.contains(u'"'));
}

// The whole text comes back from the one query value, whose characters are all unreserved
// or escapes: no "&", "#", "+" or "=" of it reaches the query as itself.
void checkSearch(const QString &search)
{
    const QString endpoint = NetworkEndpoints::peopleEndpoint(search);
    const QString prefix = NetworkEndpoints::peoplePath() + QStringLiteral("?search=");
    if (search.isEmpty()) {
        FuzzInput::check(endpoint == NetworkEndpoints::peoplePath());
        return;
    }
    FuzzInput::check(endpoint.startsWith(prefix));
    const QString value = endpoint.mid(prefix.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        const bool alphanumeric = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        FuzzInput::check(alphanumeric || QStringView(u"-._~%").contains(c));
    }
    FuzzInput::check(QUrl::fromPercentEncoding(value.toLatin1()) == QString::fromUtf8(search.toUtf8()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);
    checkFileName(FuzzInput::text(data, size));
    checkSearch(FuzzInput::text(data, size));

    if (const auto upload = Json::decode<VaultImportResponse>(body); upload.ok()) {
        const auto &info = upload.value().importInfo;
        if (info && info->storedConnections.value_or(0) >= 0 && info->totalConnections.value_or(0) >= 0)
            FuzzInput::check(upload.value().storedCount() >= 0);
    }
    (void)Json::decode<VaultImportStatusResponse>(body);
    if (const auto people = Json::decode<NetworkPeopleResponse>(body); people.ok()) {
        FuzzInput::check(NetworkPeopleResponse::fromJson(people.value().toJson()) == people.value());
        for (const NetworkPerson &person : people.value().contacts.value_or(QList<NetworkPerson>()))
            checkPerson(person);
    }
    const auto coverage = Json::decode<NetworkCoverageResponse>(body);
    QString unparsed;
    FuzzInput::check(coverage.ok() == Json::parse(body, &unparsed).isObject());
    if (coverage.ok())
        checkCoverage(coverage.value());
    return 0;
}
