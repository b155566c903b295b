/*
 * Holds the shown job's notes, the text typed for a new one and a single edit in place, and sends
 * changes through the view model. Each change runs as a coroutine that marks its job or note busy,
 * waits for the answer and, if its job is still shown, reloads the list. Drafts and refused saves
 * are filed by job id, so an answer that comes after a job switch does not disturb the job shown
 * by then. The list model is rebuilt from notesChanged, so a change to anything a row shows, the
 * busy marks included, has to be followed by that signal.
 */
#include "tracker/TrackerNotesEditor.h"

#include "tracker/RelativeDateText.h"

TrackerNotesEditor::TrackerNotesEditor(TrackerViewModel &viewModel, Clock &clock, Refresh refresh, QObject *parent)
    : QObject(parent)
    , m_viewModel(viewModel)
    , m_clock(clock)
    , m_refresh(std::move(refresh))
    , m_noteRows(new KeyedListModel<QVariantMap, qint64>(
          [](const QVariantMap &row) { return row.value(QStringLiteral("noteId")).toLongLong(); },
          [](const QVariantMap &row) { return QVariant(row); }, this))
{
    connect(this, &TrackerNotesEditor::notesChanged, this, &TrackerNotesEditor::refreshRows);
}

void TrackerNotesEditor::setNotes(QList<TrackerNote> notes)
{
    m_notes = std::move(notes);
    emit notesChanged();
}

QList<QVariantMap> TrackerNotesEditor::noteRows() const
{
    QList<QVariantMap> rows;
    // Read once, so the relative dates of all rows count from the same moment.
    const QDateTime now = m_clock.now();
    for (const TrackerNote &note : m_notes) {
        rows.append(QVariantMap{
            {QStringLiteral("noteId"), note.id},
            {QStringLiteral("text"), note.noteText},
            {QStringLiteral("hasDate"), note.createdAt.has_value()},
            {QStringLiteral("dateText"),
             note.createdAt ? RelativeDateText::abbreviatedOrVerbatim(*note.createdAt, now) : QString()},
            {QStringLiteral("busy"), m_busyNoteIds.contains(note.id)}});
    }
    return rows;
}

void TrackerNotesEditor::setNewNoteText(const QString &text)
{
    if (m_newNoteText == text)
        return;
    m_newNoteText = text;
    emit newNoteTextChanged();
}

void TrackerNotesEditor::setEditingText(const QString &text)
{
    if (m_editingText == text)
        return;
    m_editingText = text;
    emit editingChanged();
}

// Files the typed text under the old job id before m_jobId changes, then takes out what was filed
// for the new one. With "call back" typed for job 7, opening job 9 files it under 7 and shows 9's
// draft or an empty field; returning to 7 takes it out again, so a draft is either shown or filed,
// not both.
void TrackerNotesEditor::setJobId(qint64 jobId)
{
    if (m_jobId == jobId)
        return;
    if (!m_newNoteText.isEmpty())
        m_newNoteDrafts.insert(m_jobId, m_newNoteText);
    if (m_editingNoteId)
        m_editDrafts.insert(m_jobId, {*m_editingNoteId, m_editingText});
    m_jobId = jobId;
    m_newNoteText = m_newNoteDrafts.take(jobId);
    const EditDraft edit = m_editDrafts.take(jobId);
    // take() returns a default EditDraft when nothing was filed; its noteId of -1 means no edit is
    // open.
    m_editingNoteId = edit.noteId >= 0 ? std::optional(edit.noteId) : std::nullopt;
    m_editingText = edit.text;
    // An empty result clears the old job's message, and taking the entry out means a refusal is
    // brought back once.
    setFailure(m_awayFailures.take(jobId));
    // isCreating depends on m_jobId, so it can change here though no request started or ended.
    emit busyChanged();
    emit newNoteTextChanged();
    emit editingChanged();
}

// Compares trimmed text because submit() sends it trimmed: a field holding "call " still matches
// the sent "call" and is emptied, while "call again" typed meanwhile stays.
void TrackerNotesEditor::dropSavedDraft(qint64 jobId, const QString &sent)
{
    if (jobId == m_jobId) {
        if (m_newNoteText.trimmed() == sent)
            setNewNoteText(QString());
    } else if (m_newNoteDrafts.value(jobId).trimmed() == sent) {
        m_newNoteDrafts.remove(jobId);
    }
}

// An accepted save also removes an older refusal filed for the job, which would otherwise show
// when it opens.
void TrackerNotesEditor::noteAwayOutcome(qint64 jobId, bool accepted)
{
    if (accepted)
        m_awayFailures.remove(jobId);
    else
        m_awayFailures.insert(jobId, failureText());
}

void TrackerNotesEditor::reset()
{
    m_notes.clear();
    m_failureMessage.clear();
    emit busyChanged();
    emit notesChanged();
    emit newNoteTextChanged();
    emit editingChanged();
    emit failureMessageChanged();
}

void TrackerNotesEditor::setFailure(const QString &message)
{
    if (m_failureMessage == message)
        return;
    m_failureMessage = message;
    emit failureMessageChanged();
}

QString TrackerNotesEditor::failureText() const
{
    return m_viewModel.errorMessageText();
}

void TrackerNotesEditor::submit()
{
    const QString text = m_newNoteText.trimmed();
    if (text.isEmpty() || isCreating())
        return;
    create(m_jobId, text);
}

// The text is taken by value: a coroutine keeps its own copy of such parameters, while the
// caller's local is gone once this suspends.
QCoro::Task<> TrackerNotesEditor::create(qint64 jobId, QString text)
{
    // The editor can be destroyed while the request is out, so no member may be touched after the
    // wait until this pointer has been checked.
    QPointer<TrackerNotesEditor> self(this);
    m_creatingJobIds.insert(jobId);
    emit busyChanged();
    // canSubmit also depends on isCreating but notifies through this signal, so it is emitted
    // though the text is the same.
    emit newNoteTextChanged();
    setFailure(QString());
    auto sent = m_viewModel.createNote(jobId, text);
    const bool accepted = co_await sent;
    if (!self)
        co_return;
    if (accepted)
        self->dropSavedDraft(jobId, text);
    // Cleared before the job check, so a job that was left can send again when it is reopened.
    m_creatingJobIds.remove(jobId);
    if (self->m_jobId != jobId) {
        noteAwayOutcome(jobId, accepted);
        co_return;
    }
    emit busyChanged();
    emit newNoteTextChanged();
    // Kept on failure, so nothing typed is lost.
    if (!accepted)
        setFailure(failureText());
    // The reload runs after a refusal too.
    auto refresh = m_refresh();
    co_await refresh;
}

// Starts from the stored text of the note; an id that is no longer in the list changes nothing.
void TrackerNotesEditor::beginEdit(qint64 noteId)
{
    const auto note = std::find_if(m_notes.cbegin(), m_notes.cend(), [noteId](const TrackerNote &n) { return n.id == noteId; });
    if (note == m_notes.cend())
        return;
    m_editingNoteId = noteId;
    m_editingText = note->noteText;
    emit editingChanged();
}

void TrackerNotesEditor::saveEdit()
{
    const QString text = m_editingText.trimmed();
    // Blank text is not sent and the edit stays open; a note already being saved or deleted is
    // left alone.
    if (!m_editingNoteId || text.isEmpty() || m_busyNoteIds.contains(*m_editingNoteId))
        return;
    update(*m_editingNoteId, text);
}

QCoro::Task<> TrackerNotesEditor::update(qint64 noteId, QString text)
{
    QPointer<TrackerNotesEditor> self(this);
    // Remembers the job at sending time, since m_jobId may name another one when the answer
    // arrives.
    const qint64 jobId = m_jobId;
    m_busyNoteIds.insert(noteId);
    emit notesChanged();
    setFailure(QString());
    auto sent = m_viewModel.updateNote(noteId, text);
    const bool accepted = co_await sent;
    if (!self)
        co_return;
    // The filed edit goes only if it is still for this note with the text that was sent. value()
    // gives noteId -1 for a job without a filed edit and adds no entry.
    if (accepted && self->m_jobId != jobId && self->m_editDrafts.value(jobId).noteId == noteId
        && self->m_editDrafts.value(jobId).text.trimmed() == text)
        self->m_editDrafts.remove(jobId);
    m_busyNoteIds.remove(noteId);
    if (self->m_jobId != jobId) {
        noteAwayOutcome(jobId, accepted);
        co_return;
    }
    emit notesChanged();
    // On failure the note stays in edit mode with the text as typed; an edit typed on
    // while the save ran stays open.
    if (accepted && m_editingNoteId == noteId && m_editingText.trimmed() == text) {
        m_editingNoteId.reset();
        m_editingText.clear();
        emit editingChanged();
    } else if (!accepted) {
        setFailure(failureText());
    }
    auto refresh = m_refresh();
    co_await refresh;
}

void TrackerNotesEditor::cancelEdit()
{
    m_editingNoteId.reset();
    m_editingText.clear();
    emit editingChanged();
}

void TrackerNotesEditor::remove(qint64 noteId)
{
    if (m_busyNoteIds.contains(noteId))
        return;
    erase(noteId);
}

QCoro::Task<> TrackerNotesEditor::erase(qint64 noteId)
{
    QPointer<TrackerNotesEditor> self(this);
    const qint64 jobId = m_jobId;
    m_busyNoteIds.insert(noteId);
    emit notesChanged();
    setFailure(QString());
    auto sent = m_viewModel.deleteNote(noteId);
    const bool accepted = co_await sent;
    if (!self)
        co_return;
    // With another job shown there is nothing to reload here, and the busy mark is lifted straight
    // away.
    if (m_jobId == jobId) {
        if (!accepted)
            setFailure(failureText());
        // A deleted note stays in the list until the reload takes it away: its buttons stay
        // off until then, or a second click would delete it again.
        auto refresh = m_refresh();
        co_await refresh;
        // The reload is a second wait in which the editor may be destroyed, so the pointer is
        // checked again.
        if (!self)
            co_return;
    }
    m_busyNoteIds.remove(noteId);
    emit notesChanged();
}
