#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The star of the company detail pane: flips at once, writes, then shows what the server
// confirmed, or rolls back. A generation makes a write count only while the controller
// still shows the same company and no newer toggle or reset came. Main thread only.
class CompanyFavoriteController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the company detail model")
    Q_PROPERTY(qint64 companyId READ companyId NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY stateChanged FINAL)
public:
    // The confirmed state, or none when the write failed.
    using FavoriteWriter = std::function<QCoro::Task<std::optional<bool>>(qint64 companyId, bool isFavorite)>;
    // Announces a confirmed write to the rest of the application.
    using SideEffects = std::function<void(qint64 companyId, bool isFavorite)>;

    CompanyFavoriteController(qint64 companyId, bool isFavorite, FavoriteWriter favoriteWriter, SideEffects sideEffects,
                              QObject *parent = nullptr);

    qint64 companyId() const { return m_companyId; }
    bool isFavorite() const { return m_isFavorite; }
    bool isUpdating() const { return m_isUpdating; }
    std::optional<bool> deferredExternalFavorite() const { return m_deferredExternalFavorite; }

    // The write's task, or none when a write is already in flight.
    std::optional<QCoro::Task<>> toggle();
    Q_INVOKABLE void toggleStar();
    Q_INVOKABLE void applyExternal(qint64 companyId, bool isFavorite);
    Q_INVOKABLE void reset(qint64 companyId, bool isFavorite);

signals:
    void stateChanged();

private:
    static QCoro::Task<> runWrite(QPointer<CompanyFavoriteController> self, FavoriteWriter writer, SideEffects sideEffects,
                                  qint64 companyId, quint64 generation, bool previous, bool requested);
    void settle(bool isFavorite);

    qint64 m_companyId;
    bool m_isFavorite;
    bool m_isUpdating = false;
    std::optional<bool> m_deferredExternalFavorite;
    quint64 m_generation = 0;
    FavoriteWriter m_favoriteWriter;
    SideEffects m_sideEffects;
};
