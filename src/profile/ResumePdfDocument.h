#pragma once

#include <QByteArray>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

// One resume PDF held in memory for the preview: its bytes go through a QBuffer into a
// QPdfDocument (never to disk), and its pages are drawn off the GUI thread by the
// "resumepdf" image provider at the width the view asks for
// ("image://resumepdf/<key>/<page>"). Bytes that are not a PDF give no pages.
class ResumePdfDocument : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged FINAL)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged FINAL)
    // Changes with every document, so views never show a page of the one before.
    Q_PROPERTY(QString key READ key NOTIFY pagesChanged FINAL)

public:
    explicit ResumePdfDocument(QObject *parent = nullptr);
    ~ResumePdfDocument() override;

    QByteArray data() const { return m_data; }
    void setData(const QByteArray &data);
    int pageCount() const;
    QString key() const { return m_key; }
    // Height over width of a page; 1.294 (US Letter) when unknown.
    Q_INVOKABLE double pageAspect(int page) const;

    void classBegin() override {}
    void componentComplete() override;

    // The bytes with the document read from them, shared with the jobs drawing its pages.
    struct LoadedPdf;

signals:
    void dataChanged();
    void pagesChanged();

private:
    void registerProvider();

    QByteArray m_data;
    QString m_key;
    std::shared_ptr<LoadedPdf> m_pdf;
};
