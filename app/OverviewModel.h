#pragma once
// A read-only list of rows from one statement, shown by a grid through a
// chosen set of columns with their titles and display formats. The rows are
// read in one pass and kept compactly; the grid draws only what it shows.
#include "db/Overviews.h"

#include <QAbstractTableModel>

struct OverviewColumn {
    QString field;
    QString title;
    QString format; // display mask ("####0.00", "##0"), "date" or empty for text
};

class OverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    OverviewModel(QList<OverviewColumn> columns, QObject* parent = nullptr);

    void setRows(overviews::Rows rows);
    // Empties the list, as a closed data set shows nothing.
    void clear();

    // Any field of the statement's row, shown as a column or not.
    QVariant field(int row, const QString& name) const;
    QString text(int row, const QString& name) const { return field(row, name).toString(); }
    // The first row whose field equals the text exactly, or -1.
    int find(const QString& name, const QString& text) const;
    const QList<OverviewColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int fieldIndex(const QString& name) const;

    QList<OverviewColumn> columns_;
    QList<int> columnFields_;
    overviews::Rows rows_;
};
