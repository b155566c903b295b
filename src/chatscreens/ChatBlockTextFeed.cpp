#include "chatscreens/ChatBlockTextFeed.h"

#include <QColor>

ChatBlockTextFeed::ChatBlockTextFeed(QObject *parent) : QObject(parent), m_watch(this, [this] { sync(); }) {}

void ChatBlockTextFeed::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    m_target = target;
    // A new item holds none of what the old one was given.
    m_text.clear();
    emit targetChanged();
    sync();
}

void ChatBlockTextFeed::setModel(QAbstractItemModel *model)
{
    if (m_watch.setModel(model))
        emit modelChanged();
}

void ChatBlockTextFeed::setRow(int row)
{
    if (m_watch.setRow(row))
        emit rowChanged();
}

void ChatBlockTextFeed::setRole(const QString &role)
{
    if (m_role == role)
        return;
    m_role = role;
    m_roleOf = nullptr;
    emit roleChanged();
    sync();
}

void ChatBlockTextFeed::setLinkColor(const QString &color)
{
    if (m_linkColor == color)
        return;
    m_linkColor = color;
    m_styleSheet = linkStyleSheet(color);
    emit linkColorChanged();
    sync();
}

QString ChatBlockTextFeed::linkStyleSheet(const QString &color)
{
    // Only a colour reaches the style sheet, in the one form QColor writes.
    if (color.isEmpty() || !QColor::isValidColorName(color))
        return {};
    return u"<style>a { color: %1; text-decoration: none; }</style>"_qs.arg(QColor::fromString(color).name());
}

int ChatBlockTextFeed::roleId()
{
    // Looked up once per model: role names are fixed for a model's life.
    QAbstractItemModel *source = m_watch.model();
    if (source != m_roleOf) {
        m_roleOf = source;
        m_roleId = source ? source->roleNames().key(m_role.toUtf8(), -1) : -1;
    }
    return m_roleId;
}

void ChatBlockTextFeed::sync()
{
    if (!m_target)
        return;
    const QModelIndex index = m_watch.index();
    const int role = roleId();
    const QString value = index.isValid() && role >= 0 ? index.data(role).toString() : QString();
    // Compared in place: most changes to a reply leave this block as it was.
    const bool same = value.isEmpty() ? m_text.isEmpty()
                                      : m_text.size() == m_styleSheet.size() + value.size()
                                            && QStringView(m_text).sliced(m_styleSheet.size()) == value
                                            && QStringView(m_text).first(m_styleSheet.size()) == m_styleSheet;
    if (same)
        return;
    m_text = value.isEmpty() ? QString() : m_styleSheet + value;
    m_target->setProperty("text", m_text);
}
