/*
 * Presents a working table as a five-column grid. reload reads all of the table's fields and rows
 * into memory and insists on the row-key column. Rows are then addressed by position, while
 * changes reach the database by row key. writeRow and appendRow write through worktable and read
 * the row back, so the cached row holds what the database stored. writeRow, deleteRow and
 * appendRow use the connection reload stored, so they need a reload first.
 */
#include "workspace/WorkTableModel.h"

#include "core/Formats.h"
#include "db/DbError.h"
#include "db/WorkTable.h"

#include <algorithm>

namespace {

struct GridColumn {
    const char* field;
    const char* title;
};
// The grid's columns: field, then title.
const GridColumn kColumns[] = {
    {"pokoj", "ČÍSLO"}, {"text", "TEXT"}, {"typ", "TYP"}, {"celkem", "CELKEM"}, {"datum", "DATUM"}};

} // namespace

WorkTableModel::WorkTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void WorkTableModel::reload(Connection& db, const QString& table) {
    worktable::Rows read = worktable::readRows(db, table);
    const qsizetype key = read.fields.indexOf(QLatin1String(worktable::kRowKey));
    // The key is checked before the reset, so a table without a key leaves the model as it was.
    if (key < 0)
        throw DbError(QStringLiteral("Pracovní tabulka ") + table + QStringLiteral(" nemá klíč řádků."));
    beginResetModel();
    db_ = &db;
    table_ = table;
    fields_ = std::move(read.fields);
    rows_ = std::move(read.rows);
    keyColumn_ = key;
    endResetModel();
}

void WorkTableModel::close() {
    beginResetModel();
    db_ = nullptr;
    table_.clear();
    fields_.clear();
    rows_.clear();
    keyColumn_ = -1;
    endResetModel();
}

void WorkTableModel::sortBy(const QString& field) {
    const qsizetype c = fields_.indexOf(field);
    if (c < 0)
        return;
    beginResetModel();
    // Values are compared as text, so "10" sorts before "9". The stable sort keeps equal values in
    // their earlier order. An unknown field leaves the order unchanged.
    std::stable_sort(rows_.begin(), rows_.end(), [c](const QVariantList& a, const QVariantList& b) {
        return a.at(c).toString() < b.at(c).toString();
    });
    endResetModel();
}

qint64 WorkTableModel::rowKey(int row) const {
    return rows_.at(size_t(row)).at(keyColumn_).toLongLong();
}

int WorkTableModel::rowOfKey(qint64 key) const {
    // A linear scan over the cache; it gives -1 when no cached row has the key.
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].at(keyColumn_).toLongLong() == key)
            return int(r);
    return -1;
}

QVariant WorkTableModel::value(int row, const QString& field) const {
    const qsizetype c = fields_.indexOf(field);
    if (c < 0 || row < 0 || size_t(row) >= rows_.size())
        return {};
    return rows_[size_t(row)].at(c);
}

void WorkTableModel::writeRow(int row, const QVariantMap& values) {
    const qint64 key = rowKey(row);
    worktable::updateRow(*db_, table_, key, values);
    // If the row cannot be read back, the cache keeps its old values.
    if (std::optional<QVariantList> fresh = worktable::readRow(*db_, table_, key)) {
        rows_[size_t(row)] = std::move(*fresh);
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void WorkTableModel::deleteRow(int row) {
    // The cached row is removed only after the database call returns.
    worktable::deleteRow(*db_, table_, rowKey(row));
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

int WorkTableModel::appendRow(const QVariantMap& values) {
    const qint64 key = worktable::insertRow(*db_, table_, values);
    std::optional<QVariantList> fresh = worktable::readRow(*db_, table_, key);
    if (!fresh)
        throw DbError(QStringLiteral("Nový řádek pracovní tabulky nelze přečíst."));
    const int row = int(rows_.size());
    // The new row goes at the end, whatever order sortBy set.
    beginInsertRows({}, row, row);
    rows_.push_back(std::move(*fresh));
    endInsertRows();
    return row;
}

int WorkTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int WorkTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QVariant WorkTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QString field = QLatin1String(kColumns[index.column()].field);
    const QVariant v = value(index.row(), field);
    // EditRole gives the raw value; a null value stays null and so shows as empty.
    if (role == Qt::EditRole || v.isNull())
        return v;
    if (field == QStringLiteral("datum"))
        return formats::shortDate(v.toDate());
    if (field == QStringLiteral("celkem"))
        return formats::sqlNumber(v.toDouble());
    return v.toString();
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(kColumns)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kColumns[section].title);
}
