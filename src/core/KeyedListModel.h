#pragma once

#include "core/RowListModel.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>

// A list of rows that each carry a unique key. `setRows` brings the model to a new list
// with row-level removals, inserts, moves and data changes (never a reset), so that a
// view over it keeps its scroll position and the delegates of rows that stay. A later row
// repeating an earlier key is dropped. Main thread only.
template <typename Row, typename Key>
class KeyedListModel : public RowListModel
{
public:
    using KeyOf = std::function<Key(const Row &)>;
    using ToVariant = std::function<QVariant(const Row &)>;

    KeyedListModel(KeyOf keyOf, ToVariant toVariant, QObject *parent = nullptr)
        : RowListModel(parent)
        , m_keyOf(std::move(keyOf))
        , m_toVariant(std::move(toVariant))
    {
    }

    // How a change too scattered to report row by row reaches the view: as a reset (the
    // default), or as rows rewritten where they stand, so that a view over a long list keeps
    // its delegates and its place instead of making every delegate again.
    enum class ScatteredChange { Reset, RewriteInPlace };
    void setScatteredChange(ScatteredChange how) { m_scatteredChange = how; }

    const QList<Row> &rows() const { return m_rows; }
    const Row &at(int row) const { return m_rows.at(row); }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    int indexOf(const Key &key) const
    {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_keyOf(m_rows.at(i)) == key)
                return i;
        return -1;
    }

    void setRows(QList<Row> next)
    {
        dropRepeatedKeys(next);
        const int before = int(m_rows.size());
        if (scatteredRuns(next) > maximumRuns) {
            // Hundreds of scattered runs (a filter over thousands of rows, cleared) cost the
            // view far more one by one than a fresh start or rows rewritten where they stand.
            if (m_scatteredChange == ScatteredChange::RewriteInPlace) {
                rewriteInPlace(next);
            } else {
                beginResetModel();
                m_rows = std::move(next);
                endResetModel();
            }
        } else {
            removeRowsMissingFrom(next);
            arrangeAs(next);
        }
        if (before != m_rows.size())
            emit countChanged();
    }

    // Replaces the one row with `row`'s key, if any; a change of data, never of order.
    void updateRow(const Row &row)
    {
        const int i = indexOf(m_keyOf(row));
        if (i < 0 || m_rows.at(i) == row)
            return;
        m_rows[i] = row;
        emit dataChanged(index(i), index(i), {RowDataRole});
    }

protected:
    QVariant rowValue(int row) const override { return m_toVariant(m_rows.at(row)); }
    int rowOfKey(const QVariant &key) const override { return indexOf(key.value<Key>()); }

private:
    static constexpr int maximumRuns = 100;

    // The rows past the new end go in one removal, the new rows past the old end come in one
    // insert, and every place whose row differs is reported changed, in runs.
    void rewriteInPlace(const QList<Row> &next)
    {
        const qsizetype kept = std::min(m_rows.size(), next.size());
        if (kept < m_rows.size()) {
            beginRemoveRows({}, int(kept), int(m_rows.size()) - 1);
            m_rows.remove(kept, m_rows.size() - kept);
            endRemoveRows();
        }
        int changedFrom = -1;
        for (qsizetype i = 0; i <= kept; ++i) {
            if (i < kept && !(m_rows.at(i) == next.at(i))) {
                m_rows[i] = next.at(i);
                if (changedFrom < 0)
                    changedFrom = int(i);
            } else if (changedFrom >= 0) {
                emit dataChanged(index(changedFrom), index(int(i) - 1), {RowDataRole});
                changedFrom = -1;
            }
        }
        if (kept < next.size()) {
            beginInsertRows({}, int(kept), int(next.size()) - 1);
            m_rows.append(next.mid(kept));
            endInsertRows();
        }
    }

    // How many runs of removed rows there are, plus runs of added rows.
    int scatteredRuns(const QList<Row> &next) const
    {
        QSet<Key> kept;
        for (const Row &row : next)
            kept.insert(m_keyOf(row));
        QSet<Key> present;
        int runs = 0;
        bool inRun = false;
        for (const Row &row : m_rows) {
            const Key key = m_keyOf(row);
            present.insert(key);
            const bool removed = !kept.contains(key);
            runs += removed && !inRun;
            inRun = removed;
        }
        inRun = false;
        for (const Row &row : next) {
            const bool added = !present.contains(m_keyOf(row));
            runs += added && !inRun;
            inRun = added;
        }
        return runs;
    }

    void dropRepeatedKeys(QList<Row> &rows) const
    {
        QSet<Key> seen;
        rows.removeIf([&](const Row &row) {
            const Key key = m_keyOf(row);
            if (seen.contains(key))
                return true;
            seen.insert(key);
            return false;
        });
    }

    void removeRowsMissingFrom(const QList<Row> &next)
    {
        QSet<Key> kept;
        for (const Row &row : next)
            kept.insert(m_keyOf(row));
        for (int last = int(m_rows.size()) - 1; last >= 0;) {
            if (kept.contains(m_keyOf(m_rows.at(last)))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !kept.contains(m_keyOf(m_rows.at(first - 1))))
                --first;
            beginRemoveRows({}, first, last);
            m_rows.remove(first, last - first + 1);
            endRemoveRows();
            last = first - 1;
        }
    }

    // Every row of the model is in `next` now; new rows are inserted in runs, rows out of
    // place are moved up, and rows whose data differ are reported in runs.
    void arrangeAs(const QList<Row> &next)
    {
        QSet<Key> present;
        for (const Row &row : m_rows)
            present.insert(m_keyOf(row));
        int changedFrom = -1;
        auto flushChanged = [&](int end) {
            if (changedFrom >= 0)
                emit dataChanged(index(changedFrom), index(end - 1), {RowDataRole});
            changedFrom = -1;
        };
        for (int i = 0; i < next.size();) {
            if (!present.contains(m_keyOf(next.at(i)))) {
                flushChanged(i);
                int end = i;
                while (end < next.size() && !present.contains(m_keyOf(next.at(end))))
                    ++end;
                beginInsertRows({}, i, end - 1);
                QList<Row> merged = m_rows.mid(0, i);
                merged.append(next.mid(i, end - i));
                merged.append(m_rows.mid(i));
                m_rows = std::move(merged);
                endInsertRows();
                i = end;
                continue;
            }
            const Key key = m_keyOf(next.at(i));
            if (m_keyOf(m_rows.at(i)) != key) {
                flushChanged(i);
                const auto found = std::find_if(m_rows.cbegin() + i + 1, m_rows.cend(),
                                                [&](const Row &row) { return m_keyOf(row) == key; });
                const int from = int(found - m_rows.cbegin());
                beginMoveRows({}, from, from, {}, i);
                m_rows.move(from, i);
                endMoveRows();
            }
            if (!(m_rows.at(i) == next.at(i))) {
                m_rows[i] = next.at(i);
                if (changedFrom < 0)
                    changedFrom = i;
            } else {
                flushChanged(i);
            }
            ++i;
        }
        flushChanged(int(next.size()));
    }

    KeyOf m_keyOf;
    ToVariant m_toVariant;
    QList<Row> m_rows;
    ScatteredChange m_scatteredChange = ScatteredChange::Reset;
};
