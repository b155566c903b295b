#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The sample user's imported LinkedIn connections: the vault starts empty, an uploaded
// Connections.csv (the multipart upload the app sends) is parsed and its rows stored in
// place of the earlier ones, and the vault status, the people (searched by name, company
// or title) and the coverage summary follow what is stored, until the import is removed.
// The hostile account sees a vault of its own, already filled with the sample file.
class SampleNetwork
{
public:
    SampleNetwork();

    // The reply for the vault, imports, people and coverage paths; nothing for others.
    std::optional<FakeReply> answer(const RecordedRequest &request, bool hostile);

    // A Connections.csv as LinkedIn's data export writes it (notes first, then the header
    // row and one row per connection).
    static QByteArray sampleConnectionsCsv();

    struct Contact
    {
        qint64 id;
        QString name;
        QString title;
        QString company;
        QString email;
        QString url;
        QDate connectedOn;
    };
    // The imported connections who work at `company`, in the order of the export.
    QList<Contact> contactsAt(const QString &company, bool hostile) const;

private:
    struct Vault
    {
        QList<Contact> contacts;
        QString importedAt;
    };

    FakeReply importFile(const RecordedRequest &request, Vault &vault);
    static QJsonObject status(const Vault &vault);
    static QJsonObject people(const Vault &vault, const QString &search);
    static QJsonObject coverage(const Vault &vault);
    // The rows of a Connections.csv, or none when it has no header row; `skipped` counts
    // the rows without a name.
    std::optional<QList<Contact>> parse(const QByteArray &csv, int &skipped);

    Vault m_vault;
    Vault m_hostileVault;
    qint64 m_nextId = 5001;
    qint64 m_nextImport = 301;
};
