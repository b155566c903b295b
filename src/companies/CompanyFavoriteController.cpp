/*
 * Runs the star as a small state machine: a toggle shows the new state at once and starts a write,
 * whose answer confirms or undoes it. Changes reported from elsewhere are applied directly, or
 * held back while a write is pending. Moving to another company bumps the generation, which cuts
 * the old write off from the display.
 */
#include "companies/CompanyFavoriteController.h"

CompanyFavoriteController::CompanyFavoriteController(qint64 companyId, bool isFavorite, FavoriteWriter favoriteWriter,
                                                     SideEffects sideEffects, QObject *parent)
    : QObject(parent)
    , m_companyId(companyId)
    , m_isFavorite(isFavorite)
    , m_favoriteWriter(std::move(favoriteWriter))
    , m_sideEffects(std::move(sideEffects))
{
}

std::optional<QCoro::Task<>> CompanyFavoriteController::toggle()
{
    if (m_isUpdating)
        return std::nullopt;
    const bool previous = m_isFavorite;
    const quint64 generation = ++m_generation;
    m_isFavorite = !previous;
    m_isUpdating = true;
    m_deferredExternalFavorite.reset();
    emit stateChanged();
    // The callbacks are copied into the coroutine, so the write can finish after the controller is
    // gone.
    return runWrite(QPointer<CompanyFavoriteController>(this), m_favoriteWriter, m_sideEffects, m_companyId, generation,
                    previous, !previous);
}

void CompanyFavoriteController::toggleStar()
{
    auto task = toggle();
    Q_UNUSED(task);
}

QCoro::Task<> CompanyFavoriteController::runWrite(QPointer<CompanyFavoriteController> self, FavoriteWriter writer,
                                                  SideEffects sideEffects, qint64 companyId, quint64 generation,
                                                  bool previous, bool requested)
{
    auto write = writer(companyId, requested);
    const std::optional<bool> confirmed = co_await write;
    const bool current = self && self->m_companyId == companyId && self->m_generation == generation;
    if (!confirmed) {
        // If another surface reported a state during the failed write, that is newer than the one
        // before the press and wins.
        if (current)
            self->settle(self->m_deferredExternalFavorite.value_or(previous));
        co_return;
    }
    if (current)
        self->settle(*confirmed);
    // A confirmed change happened on the server whether or not this pane still shows it.
    if (sideEffects)
        sideEffects(companyId, *confirmed);
}

void CompanyFavoriteController::settle(bool isFavorite)
{
    m_isFavorite = isFavorite;
    m_isUpdating = false;
    m_deferredExternalFavorite.reset();
    emit stateChanged();
}

void CompanyFavoriteController::applyExternal(qint64 companyId, bool isFavorite)
{
    if (companyId != m_companyId)
        return;
    // Held back so the star does not flicker mid-write; a confirmed answer discards it.
    if (m_isUpdating) {
        m_deferredExternalFavorite = isFavorite;
        return;
    }
    if (m_isFavorite != isFavorite) {
        m_isFavorite = isFavorite;
        emit stateChanged();
    }
}

void CompanyFavoriteController::reset(qint64 companyId, bool isFavorite)
{
    // Lets a new toggle start at once, while an unfinished write can no longer settle this star.
    ++m_generation;
    m_companyId = companyId;
    m_isFavorite = isFavorite;
    m_isUpdating = false;
    m_deferredExternalFavorite.reset();
    emit stateChanged();
}
