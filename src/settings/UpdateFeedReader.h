#pragma once

#include "settings/UpdateOffer.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Reads the update feed: an RSS document whose channel lists one item per release, with the
// release's build, version, notes pages and download in the feed's update namespace. A
// document that is not well-formed, declares a DTD or is larger than `maximumFeedBytes` gives
// none; an item without a build is passed over.
namespace UpdateFeedReader {

constexpr qsizetype maximumFeedBytes = 1024 * 1024;
// Longer versions are passed over: nobody reads them in a toast.
constexpr qsizetype maximumVersionLength = 64;
constexpr qsizetype maximumAddressLength = 2048;
inline constexpr QStringView updateNamespace = u"http://www.andymatuschak.org/xml-namespaces/sparkle";

std::optional<QList<UpdateOffer>> read(const QByteArray &document);

} // namespace UpdateFeedReader
