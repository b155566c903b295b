#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A small, valid one-page PDF built in memory: a title and lines of text in Helvetica, with
// a correct cross-reference table, so PDF viewers open it like any resume.
namespace SamplePdf {

QByteArray onePage(const QString &title, const QStringList &lines);
// A US Letter page per content stream, in order, with Helvetica as font F1.
QByteArray pages(const QList<QByteArray> &contentStreams);
// The sample user's resume.
QByteArray sampleResume();

} // namespace SamplePdf
