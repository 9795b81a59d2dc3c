#pragma once

#include "search/SearchThread.h"

#include <QAbstractTableModel>
#include <QStringList>

// The rows of Find in Files: "Name" and "Position" of each occurrence, with
// the names of the documents of the search that made them. Rows come in
// batches, which a list of tens of thousands of rows takes in at once.
class TSearchResults : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A new search: its documents' names, no rows.
    void reset(const QStringList &names = {});
    void append(const QList<TSearchRow> &rows);
    TSearchRow row(int index) const { return m_rows.value(index); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_names;
    QList<TSearchRow> m_rows;
};
