/*
 * Derives a contact row's words from its fields without keeping state, giving a fallback text
 * where the fields offer nothing; the profile link has no fallback and stays empty when the
 * address fails validation.
 */
#include "network/NetworkPersonText.h"

#include "network/LinkedInAddresses.h"
#include "ui/NameInitial.h"

namespace NetworkPersonText {

QString initials(const QString &name)
{
    // The first two words that show something: a word of format characters alone (a
    // zero-width space between spaces) has no initial to give.
    QString out;
    // Counts words that gave an initial, not the length of `out`, since one grapheme can take
    // several QChars. "Ana Maria Lopez" stops after two words with "AM".
    int taken = 0;
    for (const QString &word : name.split(u' ', Qt::SkipEmptyParts)) {
        const QString initial = NameInitial::ofName(word);
        if (initial.isEmpty())
            continue;
        out += initial;
        if (++taken == 2)
            break;
    }
    return out.isEmpty() ? QStringLiteral("?") : out;
}

QString detailText(const std::optional<QString> &title, const std::optional<QString> &company)
{
    QStringList parts;
    for (const auto &value : {title, company}) {
        // Blank values are dropped before joining, so a blank title with the company "Acme" gives
        // "Acme" and no stray " at ".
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
