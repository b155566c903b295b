/*
 * Serves rows to views through `data` and to direct callers through `get`; both check the position
 * first, so from here `rowValue` is asked only for rows inside the list.
 */
#include "core/RowListModel.h"

QVariant RowListModel::get(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return rowValue(row);
}

int RowListModel::indexOfKey(const QVariant &key) const { return rowOfKey(key); }

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != RowDataRole)
        return {};
    return rowValue(index.row());
}

QHash<int, QByteArray> RowListModel::roleNames() const { return {{RowDataRole, QByteArrayLiteral("rowData")}}; }
