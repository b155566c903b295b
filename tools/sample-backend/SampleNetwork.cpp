/*
 * Imitates the LinkedIn import and network endpoints of a backend, keeping the imported
 * connections in memory. A POST to the vault path takes the first part out of the multipart body,
 * parses it as a connections CSV and replaces the chosen vault. The status, people and coverage
 * endpoints then build their JSON from that vault on each request, so they reflect the last
 * successful import or delete. Two separate vaults exist and a flag passed with each call picks
 * one; both draw contact ids from one shared counter. Recency is measured against a fixed day, so
 * the same data gives the same figures on every run.
 */
#include "SampleNetwork.h"

#include <QHash>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The paths are compared whole, not by prefix: the status path begins with the vault path, so a
// prefix test would confuse the two.
const QString vaultPath = QStringLiteral("/api/linkedin/import/connections-vault");
const QString statusPath = QStringLiteral("/api/linkedin/import/connections-vault/status");
const QString importsPath = QStringLiteral("/api/linkedin/imports");
const QString peoplePath = QStringLiteral("/api/network/people");
const QString coveragePath = QStringLiteral("/api/network/coverage");

// A fixed "today", so that what counts as recent does not move with the calendar.
const QDate today(2026, 1, 1);
// The limit is inclusive: a connection made 90 days before the fixed day is recent, one made 91
// days before is not.
constexpr int recentDays = 90;
// The sample user's target functions and the companies she follows.
const QStringList targetFunctions{QStringLiteral("product"), QStringLiteral("strategy"), QStringLiteral("operations")};
// Coverage compares these names exactly, case included, with the Company column of the CSV, and
// reports the length of this list as its total.
const QStringList targetCompanies{"Northwind Labs", "Cobalt Health", "Helix Bio", "Nimbus Cloud", "Tidal Payments",
                                  "Foundry AI", "Glacier Data", "Granite Bank", "Lumen Media", "Atlas Freight",
                                  "Summit Education", "Ember Energy"};

// The role family a title suggests, by its words.
QString functionOf(const QString &title)
{
    // The order of the pairs decides, because the first word found wins. "Product Designer" is
    // product rather than design, and "Analytics Engineer" is engineering rather than data. Moving
    // a pair can therefore change the counts that coverage reports.
    static const QList<QPair<QString, QString>> words{
        {"product", "product"},     {"engineer", "engineering"}, {"developer", "engineering"},
        {"design", "design"},       {"data", "data"},            {"analytics", "data"},
        {"market", "marketing"},    {"growth", "marketing"},     {"account", "sales"},
        {"sales", "sales"},         {"partner", "partnerships"}, {"finance", "finance"},
        {"strategy", "strategy"},   {"operations", "operations"}, {"recruit", "people"},
        {"counsel", "legal"},       {"support", "support"}};
    // The words in the table are lower case and may match inside a longer word: "recruit" catches
    // "Technical Recruiter".
    const QString lower = title.toLower();
    for (const auto &[word, function] : words) {
        if (lower.contains(word))
            return function;
    }
    return QStringLiteral("other");
}

// One CSV line split into fields, quotes honoured ("" inside quotes is a quote).
QStringList csvFields(const QString &line)
{
    // The last field is appended after the loop, since no comma ends it. A line with n commas
    // outside quotes thus gives n + 1 fields, and an empty line gives one empty field. Quoting
    // does not carry over from one line to the next.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The doubled quote must be tested before the closing one, or the first of the pair
            // would end the quoted part. The extra step of i skips the second quote, so "a ""b"""
            // yields a "b".
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

// The file of a multipart upload: the content of its first part.
std::optional<QByteArray> uploadedFile(const RecordedRequest &request)
{
    // The boundary is everything after "boundary=" (9 characters) to the end of the header, with
    // the two dashes that precede it in the body put in front.
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    const QByteArray boundary = "--" + type.mid(at + 9).trimmed();
    const qsizetype partStart = request.body.indexOf(boundary);
    const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", partStart);
    // The line break before the closing boundary belongs to the delimiter, not to the file, so it
    // is part of the search and stays out of the result.
    const qsizetype partEnd = request.body.indexOf("\r\n" + boundary, headersEnd);
    // One check covers all three searches: if the opening boundary, the blank line after the
    // part's headers or the next boundary is missing, there is no file.
    if (partStart < 0 || headersEnd < 0 || partEnd < 0)
        return std::nullopt;
    // The 4 is the length of the two line breaks that end the part's headers, left out at the
    // start and taken off the length.
    return request.body.mid(headersEnd + 4, partEnd - headersEnd - 4);
}

} // namespace

// Fills one vault from the built-in CSV through the same parser that uploads use, so its contacts
// take the first ids from the shared counter. The count of skipped rows is not used here.
SampleNetwork::SampleNetwork()
{
    int skipped = 0;
    if (auto contacts = parse(sampleConnectionsCsv(), skipped))
        m_hostileVault = Vault{*contacts, QStringLiteral("2025-12-20T10:00:00Z")};
}

// A sample export with 20 contacts, which also exercises the parser: notes stand before the header
// row, one row has quoted fields with commas inside, and most email fields are blank. The figures
// in coverage follow from these rows, so editing one changes them.
QByteArray SampleNetwork::sampleConnectionsCsv()
{
    return QByteArrayLiteral(
        "Notes:\n"
        "\"When exporting your connection data, you may notice that some of the email addresses are missing. "
        "You will only see email addresses for connections who have allowed their connections to see or download "
        "their email address.\"\n"
        "\n"
        "First Name,Last Name,URL,Email Address,Company,Position,Connected On\n"
        "Priya,Raman,https://www.linkedin.com/in/priya-raman,,Tidal Payments,Senior Product Manager,12 Dec 2025\n"
        "Marcus,Hale,https://www.linkedin.com/in/marcus-hale,marcus.hale@example.com,Tidal Payments,Strategy & Operations Lead,03 Nov 2025\n"
        "Elena,Voss,https://www.linkedin.com/in/elena-voss,,Nimbus Cloud,Group Product Manager,21 Jun 2024\n"
        "Daniel,Okafor,https://www.linkedin.com/in/daniel-okafor,,Nimbus Cloud,Staff Software Engineer,02 Feb 2023\n"
        "Sofia,Lindqvist,https://www.linkedin.com/in/sofia-lindqvist,,Helix Bio,Director of Operations,28 Oct 2025\n"
        "Kenji,Watanabe,https://www.linkedin.com/in/kenji-watanabe,,Helix Bio,Data Scientist,15 Mar 2022\n"
        "Amara,Nwosu,https://www.linkedin.com/in/amara-nwosu,,Cobalt Health,Product Designer,09 Sep 2024\n"
        "Lucas,Moreau,https://www.linkedin.com/in/lucas-moreau,,Cobalt Health,Product Manager,30 Nov 2025\n"
        "Hannah,Becker,https://www.linkedin.com/in/hannah-becker,,Northwind Labs,VP Product,11 Jan 2021\n"
        "Omar,Haddad,https://www.linkedin.com/in/omar-haddad,,Northwind Labs,Business Operations Manager,05 Dec 2025\n"
        "Grace,Kim,https://www.linkedin.com/in/grace-kim,,Foundry AI,Machine Learning Engineer,19 Aug 2023\n"
        "Mateo,Rossi,https://www.linkedin.com/in/mateo-rossi,,Granite Bank,Strategy Associate,22 Jul 2025\n"
        "Aisha,Bello,https://www.linkedin.com/in/aisha-bello,,Granite Bank,Senior Financial Analyst,14 Apr 2024\n"
        "Noah,Fischer,https://www.linkedin.com/in/noah-fischer,,Lumen Media,Growth Marketing Manager,01 Oct 2025\n"
        "Isabel,Cruz,https://www.linkedin.com/in/isabel-cruz,,Kestrel Aero,Account Executive,18 May 2022\n"
        "Wei,Zhang,https://www.linkedin.com/in/wei-zhang,,Kestrel Aero,Product Operations Manager,07 Nov 2025\n"
        "Chloe,Martin,https://www.linkedin.com/in/chloe-martin,,Orchid Foods,Technical Recruiter,25 Jan 2024\n"
        "Samuel,Adeyemi,https://www.linkedin.com/in/samuel-adeyemi,,Atlas Freight,Head of Partnerships,16 Dec 2025\n"
        "\"Ana Lucia\",\"Ferreira, MBA\",https://www.linkedin.com/in/ana-ferreira,,\"Summit Education\",\"Chief of Staff, Strategy\",04 Sep 2025\n"
        "Ravi,Iyer,https://www.linkedin.com/in/ravi-iyer,,Glacier Data,Analytics Engineer,10 Oct 2019\n");
}

// Turns an export into contacts. No result means that no header row was found, while an empty list
// means a header without usable rows; importFile answers the two differently. The skipped count is
// only added to, so the caller must start it at zero.
std::optional<QList<SampleNetwork::Contact>> SampleNetwork::parse(const QByteArray &csv, int &skipped)
{
    const QStringList lines = QString::fromUtf8(csv).split(QRegularExpression(QStringLiteral("\r?\n")));
    // Everything above the header is ignored, which gets past the notes at the top of an export.
    // "First Name" has to be the first column.
    const auto header = std::find_if(lines.cbegin(), lines.cend(),
                                     [](const QString &line) { return line.startsWith(u"First Name,"); });
    if (header == lines.cend())
        return std::nullopt;
    const QStringList columns = csvFields(*header);
    // Looks a value up by column name, so the columns after the first may come in another order. A
    // column the header lacks, or a row too short to reach it, gives an empty string.
    const auto column = [&columns](const QStringList &fields, const char *name) {
        const qsizetype at = columns.indexOf(QLatin1String(name));
        return at >= 0 ? fields.value(at).trimmed() : QString();
    };
    QList<Contact> contacts;
    for (auto line = header + 1; line != lines.cend(); ++line) {
        // Blank lines, such as the empty piece after the final line break, are passed over without
        // counting as skipped.
        if (line->trimmed().isEmpty())
            continue;
        const QStringList fields = csvFields(*line);
        const QString name = (column(fields, "First Name") + u' ' + column(fields, "Last Name")).trimmed();
        // A row needs a first or a last name to be stored; one of them is enough, since the joined
        // name is trimmed.
        if (name.isEmpty()) {
            ++skipped;
            continue;
        }
        // The C locale reads English month names whatever the machine's language. A date that does
        // not parse leaves an invalid QDate: the contact is kept but does not count as recent.
        contacts.append({m_nextId++, name, column(fields, "Position"), column(fields, "Company"),
                         column(fields, "Email Address"), column(fields, "URL"),
                         QLocale::c().toDate(column(fields, "Connected On"), QStringLiteral("dd MMM yyyy"))});
    }
    return contacts;
}

// Returns nothing for a method and path it does not handle, which leaves the request to the
// caller. The vault is taken by reference, so an import or a delete changes the stored one and
// leaves the other alone.
std::optional<FakeReply> SampleNetwork::answer(const RecordedRequest &request, bool hostile)
{
    Vault &vault = hostile ? m_hostileVault : m_vault;
    if (request.method == u"POST" && request.path == vaultPath)
        return importFile(request, vault);
    if (request.method == u"GET" && request.path == statusPath)
        return FakeReply::json(200, status(vault));
    if (request.method == u"DELETE" && request.path == importsPath) {
        // Deleting succeeds even when the vault is already empty. The id counter is not reset, so
        // contacts imported later get new ids.
        vault = Vault{};
        return FakeReply::json(200, QJsonObject{{"success", true}});
    }
    if (request.method == u"GET" && request.path == peoplePath)
        return FakeReply::json(200, people(vault, request.queryValue(QStringLiteral("search"))));
    if (request.method == u"GET" && request.path == coveragePath)
        return FakeReply::json(200, coverage(vault));
    return std::nullopt;
}

// Compares the whole company name without regard to case, whereas coverage groups by exact
// spelling. The result holds copies in file order and is empty when nobody matches.
QList<SampleNetwork::Contact> SampleNetwork::contactsAt(const QString &company, bool hostile) const
{
    QList<Contact> out;
    for (const Contact &contact : (hostile ? m_hostileVault : m_vault).contacts) {
        if (contact.company.compare(company, Qt::CaseInsensitive) == 0)
            out.append(contact);
    }
    return out;
}

FakeReply SampleNetwork::importFile(const RecordedRequest &request, Vault &vault)
{
    const std::optional<QByteArray> file = uploadedFile(request);
    int skipped = 0;
    // An upload without a file part and a file without the header row end in the same refusal,
    // sent with status 200 and success false. The vault keeps its earlier contacts.
    const auto contacts = file ? parse(*file, skipped) : std::nullopt;
    if (!contacts) {
        return FakeReply::json(200, QJsonObject{{"success", false},
                                                {"error", "That file doesn't look like a LinkedIn Connections.csv."}});
    }
    // A new export holds every connection: it replaces the last one.
    if (!contacts->isEmpty())
        vault = Vault{*contacts, QStringLiteral("2026-01-01T09:30:00Z")};
    // The total is stored plus skipped: 20 named rows and 2 without a name give 22. A file with a
    // header but no contacts still takes an import id and reports success, though the vault stays
    // as it was.
    const QJsonObject info{{"id", m_nextImport++},
                           {"total_connections", contacts->size() + skipped},
                           {"stored_connections", contacts->size()},
                           {"skipped_connections", skipped},
                           {"errors", QJsonArray{}}};
    // These are constants for the client to show; this method does no encrypting or hashing
    // itself.
    const QJsonObject privacy{{"raw_file_stored", false},
                              {"encrypted_contact_payloads", true},
                              {"match_keys", "hashed"},
                              {"never_messages_anyone", true}};
    return FakeReply::json(200, QJsonObject{{"success", true},
                                            {"message", contacts->isEmpty() ? "No connections found in that file."
                                                                             : "Connections stored in your private vault."},
                                            {"import", info},
                                            {"privacy", privacy}});
}

QJsonObject SampleNetwork::status(const Vault &vault)
{
    // Active is derived from the contacts rather than stored, so it cannot disagree with them.
    // While inactive, the provider and the import time are sent as null, not left out.
    const bool active = !vault.contacts.isEmpty();
    return QJsonObject{{"active", active},
                       {"total_connections", vault.contacts.size()},
                       {"encryption_provider", active ? QJsonValue("aws-kms") : QJsonValue()},
                       {"imported_at", active ? QJsonValue(vault.importedAt) : QJsonValue()}};
}

QJsonObject SampleNetwork::people(const Vault &vault, const QString &search)
{
    // A blank search lists everyone. Otherwise a contact is kept if the text occurs in the name,
    // company or title, ignoring case.
    const QString needle = search.trimmed();
    QJsonArray contacts;
    for (const Contact &contact : vault.contacts) {
        if (!needle.isEmpty() && !contact.name.contains(needle, Qt::CaseInsensitive)
            && !contact.company.contains(needle, Qt::CaseInsensitive)
            && !contact.title.contains(needle, Qt::CaseInsensitive))
            continue;
        QJsonObject person{{"id", contact.id},           {"name", contact.name},
                           {"title", contact.title},     {"company", contact.company},
                           {"linkedin_url", contact.url}, {"engagement_status", "none"},
                           {"source_table", "linkedin_vault"}};
        // The email key is left out when there is no address, rather than sent as an empty string.
        if (!contact.email.isEmpty())
            person.insert("email", contact.email);
        contacts.append(person);
    }
    return QJsonObject{{"success", true}, {"contacts", contacts}};
}

// Makes one pass over the contacts to tally them by company and by function, then sorts both
// tallies into JSON. With the sample CSV, 11 of the 20 contacts are in a target function and 6 of
// those are recent.
QJsonObject SampleNetwork::coverage(const Vault &vault)
{
    struct Tally
    {
        int count = 0;
        int recent = 0;
        QHash<QString, int> functions;
        QJsonArray samples;
    };
    QHash<QString, Tally> byCompany;
    QHash<QString, int> byFunction;
    int inTarget = 0;
    int recentInTarget = 0;
    for (const Contact &contact : vault.contacts) {
        const QString function = functionOf(contact.title);
        // The validity test is needed because an invalid date has no meaningful distance to the
        // fixed day. A date after that day gives a negative distance and counts as recent.
        const bool recent = contact.connectedOn.isValid() && contact.connectedOn.daysTo(today) <= recentDays;
        // Indexing creates the entry at a company's first contact. The reference stays good for
        // the rest of the pass because nothing else is inserted into this hash meanwhile.
        Tally &tally = byCompany[contact.company];
        ++tally.count;
        // The bool adds 1 or 0.
        tally.recent += recent;
        ++tally.functions[function];
        // Keeps the first three contacts of a company in file order, while the count goes on
        // rising.
        if (tally.samples.size() < 3)
            tally.samples.append(QJsonObject{{"name", contact.name}, {"title", contact.title}});
        ++byFunction[function];
        if (targetFunctions.contains(function)) {
            ++inTarget;
            recentInTarget += recent;
        }
    }
    const auto companyJson = [&byCompany](const QString &name) {
        const Tally &tally = byCompany.value(name);
        QStringList functions = tally.functions.keys();
        // QHash has no dependable order, so the keys are sorted by count, highest first, then by
        // name. Without the tie-break, equal counts could change places between runs.
        std::sort(functions.begin(), functions.end(), [&tally](const QString &a, const QString &b) {
            return tally.functions.value(a) != tally.functions.value(b) ? tally.functions.value(a) > tally.functions.value(b)
                                                                        : a < b;
        });
        return QJsonObject{{"company", name},
                           {"count", tally.count},
                           {"recent_count", tally.recent},
                           {"top_functions", QJsonArray::fromStringList(functions)},
                           {"samples", tally.samples}};
    };
    QStringList companies = byCompany.keys();
    // Same rule for companies: in the sample CSV seven of them tie at two contacts, and the
    // alphabet settles their order.
    std::sort(companies.begin(), companies.end(), [&byCompany](const QString &a, const QString &b) {
        return byCompany.value(a).count != byCompany.value(b).count ? byCompany.value(a).count > byCompany.value(b).count
                                                                    : a < b;
    });
    QJsonArray top;
    QJsonArray targeted;
    // Both lists are filled from the sorted names, so the targeted one keeps the same order.
    // Companies outside the target list appear only in the full one.
    for (const QString &name : companies) {
        top.append(companyJson(name));
        if (targetCompanies.contains(name))
            targeted.append(companyJson(name));
    }
    QStringList functions = byFunction.keys();
    std::sort(functions.begin(), functions.end(), [&byFunction](const QString &a, const QString &b) {
        return byFunction.value(a) != byFunction.value(b) ? byFunction.value(a) > byFunction.value(b) : a < b;
    });
    QJsonArray functionCounts;
    for (const QString &function : functions)
        functionCounts.append(QJsonObject{{"function", function}, {"count", byFunction.value(function)}});
    const bool active = !vault.contacts.isEmpty();
    // Known counts the target companies with at least one contact, and total is the length of the
    // fixed list: 11 of 12 for the sample CSV. An empty vault gives zero counts, empty lists and a
    // null import time, with the same keys present.
    return QJsonObject{
        {"active", active},
        {"total_connections", vault.contacts.size()},
        {"imported_at", active ? QJsonValue(vault.importedAt) : QJsonValue()},
        {"audience", "active"},
        {"target_functions", QJsonArray::fromStringList(targetFunctions)},
        {"target_specified", true},
        {"recent_days", recentDays},
        {"functions", QJsonObject{{"in_target_count", inTarget},
                                  {"recent_in_target_count", recentInTarget},
                                  {"top", functionCounts}}},
        {"companies", QJsonObject{{"denominator", "target_companies"},
                                  {"known", targeted.size()},
                                  {"total", targetCompanies.size()},
                                  {"top", targeted}}},
        {"top_network_companies", top},
    };
}
