/*
 * A flat two-column table model over rows of search hits. reset starts a search with its document
 * names and no rows, and append adds each batch at the end as one insertion.
 */
#include "SearchResults.h"

void TSearchResults::reset(const QStringList &names)
{
    beginResetModel();
    m_names = names;
    m_rows.clear();
    endResetModel();
}

void TSearchResults::append(const QList<TSearchRow> &rows)
{
    if (rows.isEmpty())
        return;
    // Rows go after the last one: with 10 rows and a batch of 3, rows 10 to 12 are announced. An
    // empty batch returns earlier, because its last row would fall below its first.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows += rows;
    endInsertRows();
}

int TSearchResults::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TSearchResults::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TSearchResults::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const TSearchRow &row = m_rows[index.row()];
    // A document index outside the names list shows an empty name.
    return index.column() == 0 ? QVariant(m_names.value(row.document)) : QVariant(QString::number(row.position));
}

QVariant TSearchResults::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("Position");
}
