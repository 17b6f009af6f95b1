#include "app/OverviewModel.h"

#include "core/Formats.h"

#include <QDateTime>

OverviewModel::OverviewModel(QList<OverviewColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void OverviewModel::setRows(overviews::Rows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    columnFields_.clear();
    for (const OverviewColumn& c : columns_)
        columnFields_.append(fieldIndex(c.field));
    endResetModel();
}

void OverviewModel::clear() {
    setRows({});
}

int OverviewModel::fieldIndex(const QString& name) const {
    for (int i = 0; i < rows_.fields.size(); ++i)
        if (rows_.fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant OverviewModel::field(int row, const QString& name) const {
    const int f = fieldIndex(name);
    if (row < 0 || row >= rowCount() || f < 0)
        return {};
    return rows_.rows[size_t(row)][f];
}

int OverviewModel::find(const QString& name, const QString& text) const {
    const int f = fieldIndex(name);
    if (f < 0)
        return -1;
    for (size_t r = 0; r < rows_.rows.size(); ++r)
        if (rows_.rows[r][f].toString() == text)
            return int(r);
    return -1;
}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.rows.size());
}

int OverviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnFields_.size())
        return {};
    const int f = columnFields_[index.column()];
    if (f < 0)
        return {};
    const QVariant& value = rows_.rows[size_t(index.row())][f];
    const QString& format = columns_[index.column()].format;
    if (role == Qt::TextAlignmentRole && !format.isEmpty() && format != QStringLiteral("date"))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (value.isNull())
        return QString();
    if (format == QStringLiteral("date"))
        return formats::shortDate(value.toDateTime().date());
    if (!format.isEmpty())
        return formats::formatFloat(format, value.toDouble());
    return value.toString();
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
        return columns_[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
