#pragma once

#include "core/Clock.h"
#include "core/KeyedListModel.h"
#include "tracker/TrackerNote.h"
#include "tracker/TrackerViewModel.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The notes of one tracked job: the list the pane hands over, one note edited in place and
// a field that adds a note. Text the user typed is a draft of its job, kept until the
// server has accepted it or the user discards it: another job opened meanwhile keeps it
// for the way back, and text typed while a save runs outlives that save. A request in
// flight disables the control that sent it (a delete's until the reload has taken the note
// away), also after its job was left and opened again: the draft that comes back is not
// sent a second time while the first send is out, and a send refused meanwhile says so
// when its job opens again.
class TrackerNotesEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tracker detail pane")
    Q_PROPERTY(RowListModel *notes READ notesModel CONSTANT FINAL)
    Q_PROPERTY(QString newNoteText READ newNoteText WRITE setNewNoteText NOTIFY newNoteTextChanged FINAL)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY newNoteTextChanged FINAL)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY busyChanged FINAL)
    Q_PROPERTY(qint64 editingNoteId READ editingNoteId NOTIFY editingChanged FINAL)
    Q_PROPERTY(QString editingText READ editingText WRITE setEditingText NOTIFY editingChanged FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureMessageChanged FINAL)

public:
    using Refresh = std::function<QCoro::Task<>()>;

    TrackerNotesEditor(TrackerViewModel &viewModel, Clock &clock, Refresh refresh, QObject *parent = nullptr);

    // Keeps the shown job's drafts and brings back those of `jobId`.
    void setJobId(qint64 jobId);
    void setNotes(QList<TrackerNote> notes);
    const QList<TrackerNote> &notes() const { return m_notes; }
    // The rows the pane draws; they change row by row, so a note being edited keeps its
    // field, its cursor and its focus while others come and go.
    RowListModel *notesModel() const { return m_noteRows; }
    QList<QVariantMap> noteRows() const;
    QString newNoteText() const { return m_newNoteText; }
    void setNewNoteText(const QString &text);
    bool canSubmit() const { return !m_newNoteText.trimmed().isEmpty() && !isCreating(); }
    bool isCreating() const { return m_creatingJobIds.contains(m_jobId); }
    qint64 editingNoteId() const { return m_editingNoteId.value_or(-1); }
    QString editingText() const { return m_editingText; }
    void setEditingText(const QString &text);
    QString failureMessage() const { return m_failureMessage; }
    // Forgets the shown notes and message when another job opens; drafts and the requests
    // on their way stay.
    void reset();

    Q_INVOKABLE void submit();
    Q_INVOKABLE void beginEdit(qint64 noteId);
    Q_INVOKABLE void saveEdit();
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void remove(qint64 noteId);

signals:
    void notesChanged();
    void newNoteTextChanged();
    void busyChanged();
    void editingChanged();
    void failureMessageChanged();

private:
    QCoro::Task<> create(qint64 jobId, QString text);
    QCoro::Task<> update(qint64 noteId, QString text);
    QCoro::Task<> erase(qint64 noteId);
    void setFailure(const QString &message);
    QString failureText() const;
    // The text sent for `jobId` was accepted: its draft goes unless typing changed it since.
    void dropSavedDraft(qint64 jobId, const QString &sent);
    // A save for `jobId` answered while another job is shown.
    void noteAwayOutcome(qint64 jobId, bool accepted);
    void refreshRows() { m_noteRows->setRows(noteRows()); }

    struct EditDraft
    {
        qint64 noteId = -1;
        QString text;
    };

    TrackerViewModel &m_viewModel;
    Clock &m_clock;
    Refresh m_refresh;
    qint64 m_jobId = -1;
    QList<TrackerNote> m_notes;
    QString m_newNoteText;
    // The jobs whose new note is on its way, and the notes being saved or deleted.
    QSet<qint64> m_creatingJobIds;
    std::optional<qint64> m_editingNoteId;
    QString m_editingText;
    QSet<qint64> m_busyNoteIds;
    QString m_failureMessage;
    // Drafts of the jobs not shown now.
    QHash<qint64, QString> m_newNoteDrafts;
    QHash<qint64, EditDraft> m_editDrafts;
    // What a save refused while its job was not shown says when the job opens again.
    QHash<qint64, QString> m_awayFailures;
    KeyedListModel<QVariantMap, qint64> *m_noteRows = nullptr;
};
