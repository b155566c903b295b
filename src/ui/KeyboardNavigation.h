#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Drives a focused list from the keyboard: Down and Up move `selectedIndex` within
// 0 … itemCount − 1 without wrapping, Return asks to open the selection. Every one of those
// keys is reported handled, even when the index cannot move; the index is never corrected
// when its owner set it outside the range. Modifiers are not looked at.
//
//   KeyboardNavigation { id: nav; itemCount: list.count; onSelect: open(nav.selectedIndex) }
//   Keys.onPressed: (event) => event.accepted = nav.handleKey(event.key)
class KeyboardNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged FINAL)
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged FINAL)

public:
    using QObject::QObject;

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count);

    // A Qt::Key; true when the key is one of Down, Up, Return or Enter.
    Q_INVOKABLE bool handleKey(int key);

signals:
    void selectedIndexChanged();
    void itemCountChanged();
    void select();

private:
    int m_selectedIndex = 0;
    int m_itemCount = 0;
};
