#pragma once
// The data set msprac: the working table's rows for the grid, each known by
// the table's own row key, so two identical charges stay two rows. It reads
// the whole table on reload() and writes single rows by their key.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class Connection;

class WorkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WorkTableModel(QObject* parent = nullptr);

    // The grid's columns: POKOJ, TEXT, TYP, CELKEM, DATUM.
    static constexpr int kTextColumn = 1;
    static constexpr int kTypColumn = 2;
    static constexpr int kCelkemColumn = 3;

    // Reads every row of the table; an empty name closes the data set.
    void reload(Connection& db, const QString& table);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    qint64 rowKey(int row) const;
    int rowOfKey(qint64 key) const; // -1 when there is no such row
    QVariant value(int row, const QString& field) const;
    const QStringList& fields() const { return fields_; }

    // Orders the rows shown by a field (the table itself is not touched).
    void sortBy(const QString& field);
    // Writes the given columns of one row and reads the row back.
    void writeRow(int row, const QVariantMap& values);
    void deleteRow(int row);
    // Adds a row; returns its place in the data set.
    int appendRow(const QVariantMap& values);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Connection* db_ = nullptr;
    QString table_;
    QStringList fields_;
    std::vector<QVariantList> rows_;
    qsizetype keyColumn_ = -1;
};
