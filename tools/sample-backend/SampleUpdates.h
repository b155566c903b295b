#pragma once

#include <QByteArray>
#include <QString>

class FakeBackend;

// The update feed of developer builds: "/appcast.xml", served over loopback, listing the
// running release (build 1, 1.0.0) and, unless `latestBuild` is "1", a newer one (1.1.0) that
// only tells of itself, with https release notes.
namespace SampleUpdates {

QByteArray feed(const QString &latestBuild);
void install(FakeBackend &backend, const QString &latestBuild = QStringLiteral("2"));

} // namespace SampleUpdates
