#pragma once
// A read-only list of rows from one statement, shown by a grid through a
// chosen set of columns with their titles and display formats. The rows are
// read in one pass and kept compactly; the grid draws only what it shows.
//
// The bill overview is also kept as a cache of its statement: parts of it
// (the newest bills, the bills of some numbers, the whole history read in
// the background) are merged into one list in the overview's order (bill
// date, then bill number as a number), the grid's selection and current row
// staying on their bills.
#include "db/Connection.h"
#include "db/Overviews.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <memory>

class QTableView;
class QThread;
class QTimer;

struct OverviewColumn {
    QString field;
    QString title;
    QString format; // display mask ("####0.00", "##0"), "date" or empty for text
};

// Which bills a read of the bill overview covers: every bill it could have
// returned, so that a bill it did not return is gone. A later read of a
// bill wins over an earlier one, whichever arrives last.
struct BillCoverage {
    quint64 read = 0; // the order in which the reads started
    bool everything = false;
    QString from; // numbers (as stored) from this one up, when not empty
    QSet<QString> numbers;
    bool covers(const QString& number) const;
};

class OverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    OverviewModel(QList<OverviewColumn> columns, QObject* parent = nullptr);

    // Shows the rows of a statement as they came.
    void setRows(overviews::Rows rows);
    // Empties the list, as a closed data set shows nothing.
    void clear();

    // The kept bill overview: merges a read's rows (those of the bills it
    // covers) and shows the kept list.
    void mergeBills(overviews::Rows rows, const BillCoverage& coverage);
    // Shows the kept bill list again after another statement's rows.
    void showBills();
    bool showsBills() const { return showingBills_; }
    // Forgets what reads started before this one covered (no such read is
    // outstanding any more).
    void forgetReadsBefore(quint64 read);
    // The greatest bill number (as stored) of the kept list, "" when empty.
    QString newestBillNumber() const;
    int keptBillCount() const { return int(bills_.rows.size()); }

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

    // The place of a bill in the overview's order.
    struct BillKey {
        qint64 date = 0;    // ms since the epoch; NULL dates first
        quint64 number = 0; // the number as the statement casts it
        QString room;
        double guest = 0;
        QString text; // the number as stored; not part of the order
        bool operator<(const BillKey& o) const;
        bool operator==(const BillKey& o) const;
    };

private:
    const overviews::Rows& shown() const { return showingBills_ ? bills_ : rows_; }
    int fieldIndex(const QString& name) const;
    void updateColumnFields();
    BillKey keyOf(const QVariantList& row) const;
    bool protectedByLaterRead(const QString& number, quint64 read) const;
    // Sums rows of one bill that the statement would have grouped as one
    // (the same number written differently).
    void combineEqual(std::vector<QVariantList>& rows, std::vector<BillKey>& keys) const;
    void mergeFew(std::vector<QVariantList> rows, std::vector<BillKey> keys, const BillCoverage& coverage);

    QList<OverviewColumn> columns_;
    QList<int> columnFields_;
    overviews::Rows rows_;
    overviews::Rows bills_;
    std::vector<BillKey> billKeys_;
    QList<BillCoverage> recent_;
    bool showingBills_ = false;
    int dateField_ = -1, numberField_ = -1, roomField_ = -1, guestField_ = -1;
    int totalField_ = -1, companyField_ = -1, invoicedField_ = -1;
};

class OverviewLoader;

// Keeps the main window's bill overview current without reading the whole
// history on the clerk's path: at start the newest bills are read and the
// rest arrives from a connection and thread of its own; after every write
// the bills written and the newest numbers are read; other workstations'
// saves arrive within kChangesEveryMs, anything else they change (an
// invoice mark of an old bill) within kHistoryEveryMs and the time of one
// read of the history.
class BillOverview : public QObject {
    Q_OBJECT
public:
    static constexpr int kNewestCharges = 4000;
    static constexpr int kChangesEveryMs = 15000;
    static constexpr int kHistoryEveryMs = 180000;

    BillOverview(OverviewModel& model, QTableView& grid, Connection& db, QObject* parent = nullptr);
    ~BillOverview() override;

    // Reads the newest bills (all of them when there are fewer than
    // `newestCharges` charges of saved bills) and starts the history.
    void start(int newestCharges = kNewestCharges);
    // After this workstation wrote the bills of these numbers.
    void afterWrite(const QStringList& numbers);
    // The bill of this number as the server has it now, merged into the
    // list: true when any of its rows went into an invoice.
    bool invoicedNow(const QString& number);
    // Reads the whole history again in the background (the periodic one).
    void reloadHistory();
    // Reads other workstations' saves in the background.
    void readChanges();
    bool historyComplete() const { return complete_; }
    // Waits, the window showing it, until the history is there; false when
    // it could not be read.
    bool waitForHistory();
    // Stops the periodic reads (tests, closing).
    void stop();

signals:
    // What the status bar says about the history ("" when nothing).
    void status(const QString& text);
    // Optional indexes this server lacks (once per run).
    void missingIndexes(const QStringList& names);
    void historyLoaded();
    void historyFailed();
    void changesMerged();

private:
    void ensureLoader();
    void merge(overviews::Rows rows, const BillCoverage& coverage);
    void onLoaded(const overviews::Rows& rows, const BillCoverage& coverage, qint64 lastChargeId);
    void onFailed(const QString& reason, bool whole);

    OverviewModel& model_;
    QPointer<QTableView> grid_;
    Connection& db_;
    quint64 reads_ = 0;
    quint64 pendingWhole_ = 0;
    quint64 pendingChanges_ = 0;
    bool complete_ = false;
    qint64 seenChargeId_ = 0;    // the newest row id seen by the last look for changes
    qint64 checkedChargeId_ = 0; // rows after this one are looked at next
    QThread* thread_ = nullptr;
    OverviewLoader* loader_ = nullptr;
    QTimer* changesTimer_ = nullptr;
    QTimer* historyTimer_ = nullptr;
};

// The worker of BillOverview, living in its thread with its own connection.
class OverviewLoader : public QObject {
    Q_OBJECT
public:
    explicit OverviewLoader(ConnectionSettings settings);
    ~OverviewLoader() override;

public slots:
    void loadWhole(quint64 read);
    void loadChanges(quint64 read, qint64 afterChargeId);

signals:
    void loaded(const overviews::Rows& rows, const BillCoverage& coverage, qint64 lastChargeId);
    void failed(const QString& reason, bool whole);
    void missingIndexes(const QStringList& names);

private:
    Connection& connection();

    ConnectionSettings settings_;
    std::unique_ptr<Connection> db_;
    bool indexesChecked_ = false;
};

Q_DECLARE_METATYPE(overviews::Rows)
Q_DECLARE_METATYPE(BillCoverage)
