#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SearchFocusWorkspaceViewModel;

Q_MOC_INCLUDE("preferences/SearchFocusWorkspaceViewModel.h")

// One presentation of the search focus manager sheet: list or editor mode, the name and
// description drafts (cut to their limits, counted in characters as the user sees them),
// and the one create request a press of Create sends. While it saves, the sheet cannot be
// left. Main thread only.
class SearchFocusEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchFocusWorkspaceViewModel *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged FINAL)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString draftName READ draftName WRITE setDraftName NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString draftQuery READ draftQuery WRITE setDraftQuery NOTIFY draftChanged FINAL)
    Q_PROPERTY(int nameCount READ nameCount NOTIFY draftChanged FINAL)
    Q_PROPERTY(int queryCount READ queryCount NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool draftIsValid READ draftIsValid NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY savingChanged FINAL)
    Q_PROPERTY(QString saveError READ saveError NOTIFY savingChanged FINAL)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT FINAL)
    Q_PROPERTY(int queryLimit READ queryLimit CONSTANT FINAL)

public:
    static constexpr int maximumNameLength = 60;
    static constexpr int maximumQueryLength = 240;

    explicit SearchFocusEditor(QObject *parent = nullptr);

    SearchFocusWorkspaceViewModel *workspace() const { return m_workspace; }
    void setWorkspace(SearchFocusWorkspaceViewModel *workspace);
    bool isCreating() const { return m_isCreating; }
    QString draftName() const { return m_draftName; }
    void setDraftName(const QString &name);
    QString draftQuery() const { return m_draftQuery; }
    void setDraftQuery(const QString &query);
    int nameCount() const { return characterCount(m_draftName); }
    int queryCount() const { return characterCount(m_draftQuery); }
    bool draftIsValid() const;
    bool isSaving() const { return m_isSaving; }
    QString saveError() const { return m_saveError; }
    int nameLimit() const { return maximumNameLength; }
    int queryLimit() const { return maximumQueryLength; }

    // Characters as the user sees them: an emoji or an accented letter is one.
    static int characterCount(const QString &text);
    // The first `limit` characters of `text`.
    static QString cut(const QString &text, int limit);

    Q_INVOKABLE void startCreating();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save();

signals:
    void workspaceChanged();
    void modeChanged();
    void draftChanged();
    void savingChanged();

private:
    void setCreating(bool creating);

    QPointer<SearchFocusWorkspaceViewModel> m_workspace;
    bool m_isCreating = false;
    QString m_draftName;
    QString m_draftQuery;
    bool m_isSaving = false;
    QString m_saveError;
};
