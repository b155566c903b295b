/*
 * Watches one row of a model and runs a callback when its content may have changed. Setting a new
 * model or row also runs it, before the setter returns true, so an owner has already synced when
 * it emits its own change signal.
 */
#include "chatscreens/ChatModelRowWatch.h"

ChatModelRowWatch::ChatModelRowWatch(QObject *owner, std::function<void()> changed)
    : m_owner(owner), m_changed(std::move(changed))
{
}

// The handlers capture this but are bound to the owner, so they must be cut here or a later signal
// would reach a destroyed watch.
ChatModelRowWatch::~ChatModelRowWatch() { disconnectAll(); }

bool ChatModelRowWatch::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return false;
    disconnectAll();
    m_model = model;
    if (model) {
        // Insertions and removals notify wherever they happen, since they can shift another row
        // into the watched position or create or remove it.
        m_connections = {
            QObject::connect(model, &QAbstractItemModel::dataChanged, m_owner,
                             [this](const QModelIndex &from, const QModelIndex &to) {
                                 // Both ends of the range are inclusive.
                                 if (from.row() <= m_row && m_row <= to.row())
                                     m_changed();
                             }),
            QObject::connect(model, &QAbstractItemModel::rowsInserted, m_owner, [this] { m_changed(); }),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, m_owner, [this] { m_changed(); }),
            QObject::connect(model, &QAbstractItemModel::modelReset, m_owner, [this] { m_changed(); }),
        };
    }
    m_changed();
    return true;
}

bool ChatModelRowWatch::setRow(int row)
{
    if (m_row == row)
        return false;
    m_row = row;
    m_changed();
    return true;
}

QModelIndex ChatModelRowWatch::index() const
{
    // The row may be set before the model has it; until then the index is invalid.
    if (!m_model || m_row < 0 || m_row >= m_model->rowCount())
        return {};
    return m_model->index(m_row, 0);
}

void ChatModelRowWatch::disconnectAll()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}
