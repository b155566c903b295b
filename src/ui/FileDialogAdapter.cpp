#include "ui/FileDialogAdapter.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The first item under `item`, itself included, for which `matches` holds.
template<typename Matches>
QQuickItem *findItem(QQuickItem *item, Matches matches)
{
    if (!item)
        return nullptr;
    if (matches(item))
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

// The shown popup of Qt's own file dialog in `window`: its item's owner is the dialog.
QQuickItem *shownImplementation(QQuickWindow *window)
{
    return findItem(window ? window->contentItem() : nullptr, [](QQuickItem *item) {
        return item->isVisible() && item->parent() && item->parent()->inherits("QQuickFileDialogImpl");
    });
}

} // namespace

void FileDialogAdapter::setDialog(QObject *dialog)
{
    if (m_dialog == dialog)
        return;
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
    m_dialog = dialog;
    if (m_dialog) {
        // Qt makes and shows its dialog's items when the dialog opens, after this signal.
        connect(m_dialog, SIGNAL(visibleChanged()), this, SLOT(deferAdaptation()));
    }
    applyStartFolder();
    emit dialogChanged();
}

void FileDialogAdapter::setStartFolder(StartFolder folder)
{
    if (m_startFolder == folder)
        return;
    m_startFolder = folder;
    applyStartFolder();
    emit startFolderChanged();
}

QUrl FileDialogAdapter::folderUrl(StartFolder folder)
{
    const auto location = folder == StartFolder::Downloads ? QStandardPaths::DownloadLocation
                                                             : QStandardPaths::DocumentsLocation;
    const QString path = QStandardPaths::writableLocation(location);
    if (!path.isEmpty() && QDir(path).exists())
        return QUrl::fromLocalFile(path);
    return QUrl::fromLocalFile(QDir::homePath());
}

void FileDialogAdapter::componentComplete()
{
    m_complete = true;
    applyStartFolder();
}

void FileDialogAdapter::applyStartFolder()
{
    if (m_complete && m_dialog)
        m_dialog->setProperty("currentFolder", folderUrl(m_startFolder));
}

void FileDialogAdapter::deferAdaptation()
{
    if (m_dialog && m_dialog->property("visible").toBool())
        QTimer::singleShot(0, this, &FileDialogAdapter::adaptShownDialog);
}

void FileDialogAdapter::adaptShownDialog()
{
    if (!m_dialog)
        return;
    auto *window = qobject_cast<QQuickWindow *>(m_dialog->property("parentWindow").value<QWindow *>());
    QQuickItem *shown = shownImplementation(window);
    if (!shown)
        return; // the desktop's own dialog
    m_implementation = shown->parent();

    // The path bar's background takes its palette's field colour, as its text field does.
    if (QQuickItem *bar = findItem(shown, [](QQuickItem *item) { return item->inherits("QQuickFolderBreadcrumbBar"); })) {
        auto *background = bar->property("background").value<QQuickItem *>();
        auto *palette = bar->property("palette").value<QObject *>();
        if (background && palette)
            background->setProperty("color", palette->property("base"));
    }

    m_list = findItem(shown, [](QQuickItem *item) { return item->objectName() == u"fileDialogListView"; });
    if (!m_list)
        return;
    connect(m_list, SIGNAL(currentIndexChanged()), this, SLOT(selectHighlightedRow()), Qt::UniqueConnection);
    connect(m_list, SIGNAL(countChanged()), this, SLOT(selectHighlightedRow()), Qt::UniqueConnection);
    selectHighlightedRow();
}

bool FileDialogAdapter::inCurrentFolder(const QUrl &file) const
{
    const QUrl folder = m_implementation->property("currentFolder").toUrl();
    return QFileInfo(file.toLocalFile()).absolutePath() == QDir::cleanPath(folder.toLocalFile());
}

void FileDialogAdapter::selectHighlightedRow()
{
    if (!m_implementation || !m_list)
        return;
    auto *row = m_list->property("currentItem").value<QQuickItem *>();
    const QUrl file = row ? row->property("file").toUrl() : QUrl();
    // Qt lists the folder on a thread: until the new folder's rows arrive, the highlighted row
    // can still be one of the folder shown before (at first, the working directory). Taking
    // it would make Open return a file from another folder, and the next opening start there.
    if (!file.isValid() || !inCurrentFolder(file))
        return;
    if (m_implementation->property("selectedFile").toUrl() != file)
        m_implementation->setProperty("selectedFile", file);
}
