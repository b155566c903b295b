#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Fits a QtQuick.Dialogs FileDialog to the app. It opens in the folder the user keeps such
// files in (Downloads for an export, Documents for a resume). Where the desktop offers its
// own dialog (the XDG desktop portal, when the session's Qt platform theme provides it)
// that dialog is shown as it is; where Qt draws its own, two faults of Qt 6.4's are mended
// each time it opens: its path bar has a white background whatever the palette, so in our
// dark theme its white names were unreadable, and the row it highlights on opening was not
// what Open took (Open stayed disabled until a click).
//
//   FileDialog { id: picker; ... }
//   FileDialogAdapter { dialog: picker; startFolder: FileDialogAdapter.Downloads }
class FileDialogAdapter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject *dialog READ dialog WRITE setDialog NOTIFY dialogChanged)
    Q_PROPERTY(StartFolder startFolder READ startFolder WRITE setStartFolder NOTIFY startFolderChanged)
public:
    enum class StartFolder { Downloads, Documents };
    Q_ENUM(StartFolder)

    using QObject::QObject;

    QObject *dialog() const { return m_dialog; }
    void setDialog(QObject *dialog);
    StartFolder startFolder() const { return m_startFolder; }
    void setStartFolder(StartFolder folder);

    // The folder a dialog starts in: the user's folder of that kind, or their home when
    // it does not exist.
    Q_INVOKABLE static QUrl folderUrl(FileDialogAdapter::StartFolder folder);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void dialogChanged();
    void startFolderChanged();

private:
    bool inCurrentFolder(const QUrl &file) const;

private slots:
    void deferAdaptation();
    void selectHighlightedRow();

private:
    void applyStartFolder();
    void adaptShownDialog();

    QPointer<QObject> m_dialog;
    // The items of Qt's own dialog, once it has been shown.
    QPointer<QObject> m_implementation;
    QPointer<QQuickItem> m_list;
    StartFolder m_startFolder = StartFolder::Downloads;
    bool m_complete = false;
};
