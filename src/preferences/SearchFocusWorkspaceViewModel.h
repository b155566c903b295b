#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The search focus workspace that replaces the New Jobs list while its preview is on; the
// main window reads and closes its filter panel.
class SearchFocusWorkspaceViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(bool isFilterPanelOpen READ isFilterPanelOpen WRITE setFilterPanelOpen NOTIFY isFilterPanelOpenChanged)

public:
    SearchFocusWorkspaceViewModel(int pageSize, int maxBrowseOffset, QObject *parent = nullptr)
        : QObject(parent)
        , m_pageSize(pageSize)
        , m_maxBrowseOffset(maxBrowseOffset)
    {
    }

    int pageSize() const { return m_pageSize; }
    int maxBrowseOffset() const { return m_maxBrowseOffset; }
    bool isFilterPanelOpen() const { return m_isFilterPanelOpen; }
    void setFilterPanelOpen(bool open)
    {
        if (m_isFilterPanelOpen == open)
            return;
        m_isFilterPanelOpen = open;
        emit isFilterPanelOpenChanged();
    }

signals:
    void isFilterPanelOpenChanged();

private:
    int m_pageSize;
    int m_maxBrowseOffset;
    bool m_isFilterPanelOpen = false;
};
