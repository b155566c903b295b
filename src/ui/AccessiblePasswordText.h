#pragma once

#include <QAccessibleTextInterface>
#include <QPointer>

class QQuickItem;

// The text a reader gets of a field that hides what is typed: what the field shows (its dots),
// never the typed text Qt Quick would hand over; a field shown plainly reads its text. Where
// the text is, the cursor and the selection are Qt Quick's, which count the same characters.
class AccessiblePasswordText : public QAccessibleTextInterface
{
public:
    // `qtText` is Qt Quick's text of the field's node (it may be missing).
    AccessiblePasswordText(QQuickItem *field, QAccessibleTextInterface *qtText);

    // What the field shows: its dots while it hides its text.
    QString shownText() const;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QPointer<QQuickItem> m_field;
    QAccessibleTextInterface *m_qtText;
};
