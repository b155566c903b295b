#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The QML face of every list a user scrolls: one role, "rowData", holding the row as QML
// reads it, a count, and a row by position or key for screens and tests. Rows change one
// by one (KeyedListModel), so a view keeps its place, its delegates and its selection.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { RowDataRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }
    // The row at `row` as QML reads it; undefined outside the list.
    Q_INVOKABLE QVariant get(int row) const;
    // The position of the row whose key is `key`; -1 when no row has it.
    Q_INVOKABLE int indexOfKey(const QVariant &key) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    virtual QVariant rowValue(int row) const = 0;
    virtual int rowOfKey(const QVariant &key) const = 0;
};
