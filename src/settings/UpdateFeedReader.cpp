/*
 * Turns the feed's bytes into offers in one forward pass. The read function walks the document and
 * hands each item to readItem, which gathers the children through readItemChild and then decides
 * whether they make an offer. A fault in the document rejects the whole feed, while an unusable
 * version drops just its item. Both helpers must leave the reader at the end of their element,
 * because the loops above them rely on that to keep their place.
 */
#include "settings/UpdateFeedReader.h"

#include "settings/UpdateFeedConfiguration.h"

#include <QXmlStreamReader>

namespace {

bool isUpdateElement(const QXmlStreamReader &xml, QStringView name)
{
    // Matched by namespace address, so a feed may bind it to whichever prefix it likes.
    return xml.namespaceUri() == UpdateFeedReader::updateNamespace && xml.name() == name;
}

std::optional<QUrl> address(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Measured after trimming; an address over the limit is treated like one that does not parse.
    if (trimmed.size() > UpdateFeedReader::maximumAddressLength)
        return std::nullopt;
    return UpdateFeedConfiguration::addressFromText(trimmed);
}

// Holds the versions apart from the offer until the item ends, since elements and enclosure may
// name them in either order.
struct ItemFields
{
    QString build;
    QString shortVersion;
    UpdateOffer offer;
};

void readEnclosure(QXmlStreamReader &xml, ItemFields &fields)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    fields.offer.hasEnclosure = true;
    fields.offer.enclosureURL = address(attributes.value(QStringLiteral("url")).toString());
    // Older feeds put the versions on the enclosure; the item's own elements win.
    const QString build = attributes.value(UpdateFeedReader::updateNamespace.toString(), QStringLiteral("version")).toString();
    const QString shortVersion =
        attributes.value(UpdateFeedReader::updateNamespace.toString(), QStringLiteral("shortVersionString")).toString();
    // Filled only when still empty, and a later element overwrites it: an enclosure's "811" gives
    // way to an element's "812" whichever comes first.
    if (fields.build.isEmpty())
        fields.build = build.trimmed();
    if (fields.shortVersion.isEmpty())
        fields.shortVersion = shortVersion.trimmed();
}

// One child element of an item; reads through its end.
void readItemChild(QXmlStreamReader &xml, ItemFields &fields)
{
    UpdateOffer &offer = fields.offer;
    if (xml.namespaceUri().isEmpty() && xml.name() == u"enclosure") {
        readEnclosure(xml, fields);
        // readEnclosure looks at attributes alone, so the reader still has to be moved to the
        // element's end.
        xml.skipCurrentElement();
    } else if (xml.namespaceUri().isEmpty() && xml.name() == u"link") {
        // The namespace test above keeps a link from another vocabulary, such as Atom, from
        // replacing this address. Skipping child elements matters too: by default, markup inside
        // the text is a reader error, which would reject the whole feed.
        offer.infoURL = address(xml.readElementText(QXmlStreamReader::SkipChildElements));
    } else if (isUpdateElement(xml, u"version")) {
        fields.build = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    } else if (isUpdateElement(xml, u"shortVersionString")) {
        fields.shortVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    } else if (isUpdateElement(xml, u"releaseNotesLink")) {
        offer.releaseNotesURL = address(xml.readElementText(QXmlStreamReader::SkipChildElements));
    } else if (isUpdateElement(xml, u"fullReleaseNotesLink")) {
        offer.fullReleaseNotesURL = address(xml.readElementText(QXmlStreamReader::SkipChildElements));
    } else if (isUpdateElement(xml, u"informationalUpdate")) {
        offer.isInformationOnly = true;
        xml.skipCurrentElement();
    } else {
        xml.skipCurrentElement();
    }
}

std::optional<UpdateOffer> readItem(QXmlStreamReader &xml)
{
    ItemFields fields;
    while (xml.readNextStartElement())
        readItemChild(xml, fields);
    if (fields.build.isEmpty() || fields.build.size() > UpdateFeedReader::maximumVersionLength
        || fields.shortVersion.size() > UpdateFeedReader::maximumVersionLength)
        return std::nullopt;
    fields.offer.buildVersion = fields.build;
    // An item with build "812" and no short version is shown as "812".
    fields.offer.displayVersion = fields.shortVersion.isEmpty() ? fields.build : fields.shortVersion;
    return fields.offer;
}

} // namespace

std::optional<QList<UpdateOffer>> UpdateFeedReader::read(const QByteArray &document)
{
    if (document.size() > maximumFeedBytes)
        return std::nullopt;
    QXmlStreamReader xml(document);
    QList<UpdateOffer> offers;
    bool sawRoot = false;
    bool sawChannel = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Entity declarations could expand without end; a feed has no use for them.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return std::nullopt;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!sawRoot) {
            if (xml.name() != u"rss")
                return std::nullopt;
            sawRoot = true;
            continue;
        }
        if (xml.name() == u"channel") {
            // Not skipped: the loop has to go on into the channel to meet its items.
            sawChannel = true;
            continue;
        }
        if (xml.name() == u"item" && xml.namespaceUri().isEmpty()) {
            if (std::optional<UpdateOffer> offer = readItem(xml))
                offers.append(std::move(*offer));
            continue;
        }
        // Skipped whole, so an item nested inside an unknown element is not taken for a release.
        xml.skipCurrentElement();
    }
    // The loop also ends on an error, so without this test a feed cut short would pass with the
    // items read so far. A channel without items gives an empty list, which the engine reports as
    // no update.
    if (xml.hasError() || !sawChannel)
        return std::nullopt;
    return offers;
}
