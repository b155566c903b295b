/*
 * Keeps the drafts of a new search focus and drives its one create request. Typed text passes
 * through cut before it is stored, so the drafts stay within their limits, and save sends trimmed
 * copies to the workspace. The create and cancel paths share the saving flag: while it is set,
 * neither cancel nor a second save does anything. Success leaves editor mode and empties the
 * drafts, while failure keeps both and shows the message.
 */
#include "preferences/SearchFocusEditor.h"

#include "core/PropertySetter.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"

#include <QCoroTask>
#include <QTextBoundaryFinder>

SearchFocusEditor::SearchFocusEditor(QObject *parent) : QObject(parent) {}

void SearchFocusEditor::setWorkspace(SearchFocusWorkspaceViewModel *workspace)
{
    if (m_workspace == workspace)
        return;
    m_workspace = workspace;
    emit workspaceChanged();
}

int SearchFocusEditor::characterCount(const QString &text)
{
    // Counts grapheme ends; toNextBoundary gives -1 past the last one, so empty text counts 0. An
    // "e" followed by a combining accent is two QChars but counts 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString SearchFocusEditor::cut(const QString &text, int limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < limit; ++i)
        if (finder.toNextBoundary() < 0)
            return text;
    // The position is a QChar index on a grapheme boundary, so the cut never splits an emoji. With
    // limit 2, "abcd" stops at position 2 and gives "ab".
    return text.left(finder.position());
}

void SearchFocusEditor::setDraftName(const QString &name)
{
    assignProperty(m_draftName, cut(name, maximumNameLength), this, &SearchFocusEditor::draftChanged);
}

void SearchFocusEditor::setDraftQuery(const QString &query)
{
    assignProperty(m_draftQuery, cut(query, maximumQueryLength), this, &SearchFocusEditor::draftChanged);
}

bool SearchFocusEditor::draftIsValid() const
{
    // Trimmed as save trims, so a draft of three spaces counts 0 and is invalid.
    const int name = characterCount(m_draftName.trimmed());
    const int query = characterCount(m_draftQuery.trimmed());
    return name >= 1 && name <= maximumNameLength && query >= 1 && query <= maximumQueryLength;
}

void SearchFocusEditor::setCreating(bool creating)
{
    assignProperty(m_isCreating, creating, this, &SearchFocusEditor::modeChanged);
}

// Drafts kept from an earlier cancelled attempt stay in the fields.
void SearchFocusEditor::startCreating()
{
    setCreating(true);
}

void SearchFocusEditor::cancel()
{
    if (m_isSaving)
        return;
    setCreating(false);
    assignProperty(m_saveError, QString(), this, &SearchFocusEditor::savingChanged);
}

// isSaving is set before the request leaves and tested here, so a second press while one
// create runs sends nothing.
void SearchFocusEditor::save()
{
    if (!draftIsValid() || m_isSaving || !m_workspace)
        return;
    m_isSaving = true;
    m_saveError.clear();
    emit savingChanged();
    // The lambda captures nothing: its arguments are copied into the coroutine frame, which
    // outlives the lambda object. The QPointer reads null if the editor is destroyed during the
    // request.
    [](QPointer<SearchFocusEditor> self, QPointer<SearchFocusWorkspaceViewModel> workspace, QString name,
       QString query) -> QCoro::Task<> {
        auto create = workspace->createFocus(name, query);
        const std::optional<QString> failure = co_await create;
        if (!self)
            co_return;
        self->m_isSaving = false;
        if (failure) {
            self->m_saveError = *failure;
            emit self->savingChanged();
            co_return;
        }
        emit self->savingChanged();
        self->setCreating(false);
        self->m_draftName.clear();
        self->m_draftQuery.clear();
        emit self->draftChanged();
    }(this, m_workspace, m_draftName.trimmed(), m_draftQuery.trimmed());
}
