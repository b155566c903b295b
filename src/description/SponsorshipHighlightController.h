#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Where the sponsorship evidence sits in the description on screen. The detail screen owns
// one, configures or clears it when the resolved evidence changes and pulses it when the
// user asks to see the evidence; the description view locates the evidence in its text and
// reports back. `highlightKey` changes with every configure and clear, so a location found
// for an older configuration is dropped.
class SponsorshipHighlightController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList matchCandidates READ matchCandidates NOTIFY matchCandidatesChanged FINAL)
    Q_PROPERTY(QString statusClass READ statusClassValue NOTIFY statusClassChanged FINAL)
    Q_PROPERTY(bool hasYOffset READ hasYOffset NOTIFY yOffsetChanged FINAL)
    Q_PROPERTY(qreal yOffset READ yOffsetValue NOTIFY yOffsetChanged FINAL)
    Q_PROPERTY(int pulseToken READ pulseToken NOTIFY pulseTokenChanged FINAL)
    Q_PROPERTY(bool didAttemptLocate READ didAttemptLocate NOTIFY didAttemptLocateChanged FINAL)
    Q_PROPERTY(bool located READ located NOTIFY locatedChanged FINAL)
    Q_PROPERTY(bool markPlaced READ markPlaced NOTIFY markPlacedChanged FINAL)
    Q_PROPERTY(int highlightKey READ highlightKey NOTIFY highlightKeyChanged FINAL)

public:
    explicit SponsorshipHighlightController(QObject *parent = nullptr);

    const QStringList &matchCandidates() const { return m_matchCandidates; }
    const std::optional<QString> &statusClass() const { return m_statusClass; }
    QString statusClassValue() const { return m_statusClass.value_or(QString()); }
    bool isActive() const { return m_statusClass.has_value() && !m_matchCandidates.isEmpty(); }
    const std::optional<qreal> &yOffset() const { return m_yOffset; }
    bool hasYOffset() const { return m_yOffset.has_value(); }
    qreal yOffsetValue() const { return m_yOffset.value_or(0); }
    int pulseToken() const { return m_pulseToken; }
    bool didAttemptLocate() const { return m_didAttemptLocate; }
    bool located() const { return m_located; }
    bool markPlaced() const { return m_markPlaced; }
    int highlightKey() const { return m_highlightKey; }

    Q_INVOKABLE void configure(const QStringList &candidates, const QString &statusClass);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void pulse();

    // The view's answer for the configuration `key`: dropped when the key is stale. No `y`
    // means the evidence was not found.
    void applyLocation(int key, std::optional<qreal> y, bool marked);

signals:
    void matchCandidatesChanged();
    void statusClassChanged();
    void yOffsetChanged();
    void pulseTokenChanged();
    void didAttemptLocateChanged();
    void locatedChanged();
    void markPlacedChanged();
    void highlightKeyChanged();

private:
    void setConfiguration(const QStringList &candidates, std::optional<QString> statusClass);
    void setLocation(bool attempted, bool located, bool marked, std::optional<qreal> y);
    void resetLocationState();

    QStringList m_matchCandidates;
    std::optional<QString> m_statusClass;
    std::optional<qreal> m_yOffset;
    int m_pulseToken = 0;
    bool m_didAttemptLocate = false;
    bool m_located = false;
    bool m_markPlaced = false;
    int m_highlightKey = 0;
};
