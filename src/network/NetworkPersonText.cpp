#include "network/NetworkPersonText.h"

#include "network/LinkedInAddresses.h"

#include <QTextBoundaryFinder>

namespace NetworkPersonText {

namespace {

QString firstGrapheme(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
}

} // namespace

QString initials(const QString &name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString out;
    for (const QString &word : words.mid(0, 2))
        out += firstGrapheme(word);
    out = out.toUpper();
    return out.isEmpty() ? QStringLiteral("?") : out;
}

QString detailText(const std::optional<QString> &title, const std::optional<QString> &company)
{
    QStringList parts;
    for (const auto &value : {title, company}) {
        if (const QString trimmed = value.value_or(QString()).trimmed(); !trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.isEmpty() ? QStringLiteral("Imported contact") : parts.join(QStringLiteral(" at "));
}

QString sourceLabel(const QString &sourceTable)
{
    if (sourceTable == u"linkedin_import_contacts" || sourceTable == u"linkedin_vault")
        return QStringLiteral("LinkedIn");
    if (sourceTable == u"contacts")
        return QStringLiteral("Contact");
    return QStringLiteral("Network");
}

std::optional<QUrl> profileLink(const NetworkPerson &person)
{
    return LinkedInAddresses::validatedProfileURL(person.linkedinUrl);
}

} // namespace NetworkPersonText
