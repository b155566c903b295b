/*
 * Answers a reader's questions about a field's text from what the field displays. Content and
 * length come from shownText(), read afresh on each call; selection, cursor, geometry and
 * attributes go with unchanged offsets to Qt's own text interface. Where there is none, changes do
 * nothing and questions get an empty answer.
 */
#include "ui/AccessiblePasswordText.h"

#include <QQuickItem>

// The Qt interface is borrowed: no method here deletes it.
AccessiblePasswordText::AccessiblePasswordText(QQuickItem *field, QAccessibleTextInterface *qtText)
    : m_field(field), m_qtText(qtText)
{
}

QString AccessiblePasswordText::shownText() const
{
    return m_field ? m_field->property("displayText").toString() : QString();
}

void AccessiblePasswordText::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // Both offsets are zeroed beforehand, so without a Qt interface the caller reads an empty
    // selection, not unset values.
    if (m_qtText)
        m_qtText->selection(selectionIndex, startOffset, endOffset);
}

int AccessiblePasswordText::selectionCount() const
{
    return m_qtText ? m_qtText->selectionCount() : 0;
}

void AccessiblePasswordText::addSelection(int startOffset, int endOffset)
{
    if (m_qtText)
        m_qtText->addSelection(startOffset, endOffset);
}

void AccessiblePasswordText::removeSelection(int selectionIndex)
{
    if (m_qtText)
        m_qtText->removeSelection(selectionIndex);
}

void AccessiblePasswordText::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (m_qtText)
        m_qtText->setSelection(selectionIndex, startOffset, endOffset);
}

int AccessiblePasswordText::cursorPosition() const
{
    return m_qtText ? m_qtText->cursorPosition() : 0;
}

void AccessiblePasswordText::setCursorPosition(int position)
{
    if (m_qtText)
        m_qtText->setCursorPosition(position);
}

QString AccessiblePasswordText::text(int startOffset, int endOffset) const
{
    const QString shown = shownText();
    // A negative or too large end means the end of the text. Settling it first gives qBound a
    // valid range for the start: with 8 characters shown, text(5, -1) returns the last 3, and
    // text(9, 4) starts at 4 and returns nothing.
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = int(shown.size());
    startOffset = qBound(0, startOffset, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int AccessiblePasswordText::characterCount() const
{
    // Counted on the displayed text, so that it agrees with the offsets text() accepts.
    return int(shownText().size());
}

QRect AccessiblePasswordText::characterRect(int offset) const
{
    return m_qtText ? m_qtText->characterRect(offset) : QRect();
}

int AccessiblePasswordText::offsetAtPoint(const QPoint &point) const
{
    // -1 stands for no character at that point.
    return m_qtText ? m_qtText->offsetAtPoint(point) : -1;
}

void AccessiblePasswordText::scrollToSubstring(int startIndex, int endIndex)
{
    if (m_qtText)
        m_qtText->scrollToSubstring(startIndex, endIndex);
}

QString AccessiblePasswordText::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return m_qtText ? m_qtText->attributes(offset, startOffset, endOffset) : QString();
}
