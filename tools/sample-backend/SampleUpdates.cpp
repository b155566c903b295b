/*
 * Builds an RSS update feed as text and registers it with the backend as a fixed reply. The feed
 * is put together once, at install time, from one or two items.
 */
#include "SampleUpdates.h"

#include "FakeBackend.h"

namespace {

// Both values go into the XML as they are, without escaping, so they must be plain text such as 2
// and 1.1.0.
QByteArray item(const QByteArray &build, const QByteArray &version)
{
    return "    <item>\n"
           "      <title>Pellora " + version + "</title>\n"
           "      <sparkle:version>" + build + "</sparkle:version>\n"
           "      <sparkle:shortVersionString>" + version + "</sparkle:shortVersionString>\n"
           "      <sparkle:releaseNotesLink>https://pellora.app/changelog#" + version + "</sparkle:releaseNotesLink>\n"
           "      <link>https://pellora.app/changelog</link>\n"
           "      <sparkle:informationalUpdate/>\n"
           "    </item>\n";
}

} // namespace

QByteArray SampleUpdates::feed(const QString &latestBuild)
{
    QByteArray items = item("1", "1.0.0");
    // The newer item goes in front: build "2" lists 1.1.0, then 1.0.0. For "1" a second item would
    // repeat the same build.
    if (latestBuild != u"1")
        items.prepend(item(latestBuild.toUtf8(), "1.1.0"));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "  <channel>\n"
           "    <title>Pellora</title>\n" + items +
           "  </channel>\n"
           "</rss>\n";
}

void SampleUpdates::install(FakeBackend &backend, const QString &latestBuild)
{
    backend.on(QStringLiteral("GET"), QStringLiteral("/appcast.xml"),
               FakeReply::raw(200, feed(latestBuild), "application/rss+xml; charset=utf-8"));
}
