/*
 * Moves a list's selected index by key and signals on Return or Enter; the setters signal only
 * real changes.
 */
#include "ui/KeyboardNavigation.h"

void KeyboardNavigation::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void KeyboardNavigation::setItemCount(int count)
{
    if (m_itemCount == count)
        return;
    m_itemCount = count;
    emit itemCountChanged();
}

bool KeyboardNavigation::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
        // With no items, 0 < -1 fails and the index stays 0. Index 4 in a list shrunk to 2 ignores
        // Down and goes to 3 on Up.
        if (m_selectedIndex < m_itemCount - 1)
            setSelectedIndex(m_selectedIndex + 1);
        return true;
    case Qt::Key_Up:
        if (m_selectedIndex > 0)
            setSelectedIndex(m_selectedIndex - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit select();
        return true;
    default:
        return false;
    }
}
