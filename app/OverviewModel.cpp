/*
 * Keeps a table model that shows either plain overview rows or the list of bills, and keeps the
 * bill list current by merging database reads into it. Each read gets a rising number, and its
 * BillCoverage tells which bill numbers it speaks for. recent_ keeps those coverages so that a
 * slower, older read never overwrites bills that a newer read already reported. BillOverview makes
 * synchronous reads on its own connection at start and after writes. On timers it asks
 * OverviewLoader, which runs on its own thread with its own connection, for the whole history and
 * for changes by charge id; those results come back by queued signals into merge.
 */
#include "app/OverviewModel.h"

#include "core/Formats.h"
#include "db/DbError.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The number as "cast(cislouctu as unsigned)" reads it: the leading digits.
quint64 castUnsigned(const QString& text) {
    // Skips leading spaces, then takes ASCII digits up to the first other character. "  42a" gives
    // 42 and "a42" gives 0, and a value past the 64-bit range stops at the maximum instead of
    // wrapping.
    quint64 value = 0;
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    // The unicode() < 128 test keeps out digits of other scripts: isDigit accepts them, but
    // subtracting '0' would misread them.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        const quint64 digit = quint64(text[i].unicode() - u'0');
        // Checks before multiplying that value * 10 + digit still fits.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::numeric_limits<quint64>::max();
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

// A bill number is covered when the read is whole, when the read lists it, or when it sorts at or
// after from as text. With from "0500", "0499" is not covered and "0500" is; an empty from covers
// nothing by itself.
bool BillCoverage::covers(const QString& number) const {
    return everything || numbers.contains(number) || (!from.isEmpty() && number >= from);
}

// Orders by date, then by numeric bill number, then by room ignoring case, then by guest.
// mergeBills and mergeFew keep billKeys_ sorted this way and rely on that order for merging and
// for binary search.
bool OverviewModel::BillKey::operator<(const BillKey& o) const {
    if (date != o.date)
        return date < o.date;
    if (number != o.number)
        return number < o.number;
    if (const int c = room.compare(o.room, Qt::CaseInsensitive))
        return c < 0;
    return guest < o.guest;
}

// The number's text is not compared, so "012" and "12" with the same date, room and guest count as
// one bill, and combineEqual joins them.
bool OverviewModel::BillKey::operator==(const BillKey& o) const {
    return date == o.date && number == o.number && guest == o.guest &&
           room.compare(o.room, Qt::CaseInsensitive) == 0;
}

OverviewModel::OverviewModel(QList<OverviewColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

// Maps each column to its position among the fields of the rows shown now, or to -1 when there is
// no such field, which data() then shows as empty. It must run again whenever the shown fields
// change.
void OverviewModel::updateColumnFields() {
    columnFields_.clear();
    for (const OverviewColumn& c : columns_)
        columnFields_.append(fieldIndex(c.field));
}

// Plain rows take over the view, and bills_ is left untouched for a later showBills.
void OverviewModel::setRows(overviews::Rows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    showingBills_ = false;
    updateColumnFields();
    endResetModel();
}

void OverviewModel::clear() {
    setRows({});
}

// Switches the view to bills_ and drops the plain rows. When bills are already shown it does
// nothing, so no reset disturbs the view.
void OverviewModel::showBills() {
    if (showingBills_)
        return;
    beginResetModel();
    rows_ = {};
    showingBills_ = true;
    updateColumnFields();
    endResetModel();
}

int OverviewModel::fieldIndex(const QString& name) const {
    const QStringList& fields = shown().fields;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A null date or a null guest becomes the lowest value, so such rows sort before all others. This
// needs the field positions that the first mergeBills sets.
OverviewModel::BillKey OverviewModel::keyOf(const QVariantList& row) const {
    BillKey key;
    const QVariant& date = row[dateField_];
    key.date = date.isNull() ? std::numeric_limits<qint64>::min() : date.toDateTime().toMSecsSinceEpoch();
    key.text = row[numberField_].toString();
    key.number = castUnsigned(key.text);
    key.room = row[roomField_].toString();
    const QVariant& guest = row[guestField_];
    key.guest = guest.isNull() ? -std::numeric_limits<double>::infinity() : guest.toDouble();
    return key;
}

// True when a read numbered after this one covers the bill. That read's rows are newer, so this
// read's rows for the bill must not add it, replace it or remove it.
bool OverviewModel::protectedByLaterRead(const QString& number, quint64 read) const {
    for (const BillCoverage& c : recent_)
        if (c.read > read && c.covers(number))
            return true;
    return false;
}

// Drops coverages older than the given read. merge passes the oldest read still pending, because
// only such a read can still be checked against them.
void OverviewModel::forgetReadsBefore(quint64 read) {
    recent_.removeIf([read](const BillCoverage& c) { return c.read < read; });
}

// Expects rows sorted by key, so that equal keys sit next to each other, and compacts them in
// place. The first row of a run is kept, celkem is summed, and "F" in iico or uzfa in any row of
// the run carries over. Totals of 100 and 50 for one key give one row of 150.
void OverviewModel::combineEqual(std::vector<QVariantList>& rows, std::vector<BillKey>& keys) const {
    size_t out = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (out > 0 && keys[out - 1] == keys[i]) {
            QVariantList& into = rows[out - 1];
            into[totalField_] = into[totalField_].toDouble() + rows[i][totalField_].toDouble();
            for (int f : {companyField_, invoicedField_})
                if (rows[i][f].toString() == QStringLiteral("F"))
                    into[f] = QStringLiteral("F");
            continue;
        }
        if (out != i) {
            rows[out] = std::move(rows[i]);
            keys[out] = std::move(keys[i]);
        }
        ++out;
    }
    rows.resize(out);
    keys.resize(out);
}

void OverviewModel::mergeBills(overviews::Rows in, const BillCoverage& coverage) {
    // The first read's field names fix the field positions for every later read. Names are looked
    // up exactly, and a name that is not found gives -1.
    if (bills_.fields.isEmpty()) {
        bills_.fields = in.fields;
        const auto index = [&](const char* name) { return int(bills_.fields.indexOf(QLatin1String(name))); };
        dateField_ = index("datumuctu");
        numberField_ = index("cislouctu");
        roomField_ = index("pokoj");
        guestField_ = index("cisloz");
        totalField_ = index("celkem");
        companyField_ = index("iico");
        invoicedField_ = index("uzfa");
        if (showingBills_)
            updateColumnFields();
    }
    // A read without fields, arriving before any read with fields, leaves the list as it is.
    if (bills_.fields.isEmpty())
        return;

    // What the read brings, less the bills a later read has already told.
    std::vector<QVariantList> incoming;
    std::vector<BillKey> incomingKeys;
    incoming.reserve(in.rows.size());
    incomingKeys.reserve(in.rows.size());
    for (QVariantList& row : in.rows) {
        // Rows that a later read has already reported are dropped here, before sorting.
        if (protectedByLaterRead(row[numberField_].toString(), coverage.read))
            continue;
        incomingKeys.push_back(keyOf(row));
        incoming.push_back(std::move(row));
    }
    in.rows.clear();
    // Sorts a permutation of indexes stably and then moves the rows into that order, so rows with
    // equal keys keep their read order before combineEqual joins them.
    std::vector<size_t> order(incoming.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return incomingKeys[a] < incomingKeys[b]; });
    std::vector<QVariantList> sortedRows;
    std::vector<BillKey> sortedKeys;
    sortedRows.reserve(order.size());
    sortedKeys.reserve(order.size());
    for (size_t i : order) {
        sortedRows.push_back(std::move(incoming[i]));
        sortedKeys.push_back(std::move(incomingKeys[i]));
    }
    incoming.clear();
    incomingKeys.clear();
    combineEqual(sortedRows, sortedKeys);
    // A read that covers only some bills goes to mergeFew. Past this point the read covers all
    // bills.
    if (!coverage.everything) {
        mergeFew(std::move(sortedRows), std::move(sortedKeys), coverage);
        return;
    }

    // The kept rows the read does not replace, and the read's rows, in order.
    std::vector<QVariantList> rows;
    std::vector<BillKey> keys;
    rows.reserve(bills_.rows.size() + sortedRows.size());
    keys.reserve(rows.capacity());
    // Maps each old row to its new position, or to -1 when the row is gone, for moving the
    // persistent indexes below.
    std::vector<int> moved(bills_.rows.size(), -1);
    size_t j = 0;
    bool sameShape = true;
    // Walks the kept rows and the sorted read together, as when merging two sorted lists. Read
    // rows that sort before the kept row go in first. The kept row is then kept as it is, replaced
    // by the read row with the equal key, or dropped when the read no longer has it.
    for (size_t i = 0; i < bills_.rows.size(); ++i) {
        const QString& number = billKeys_[i].text;
        const bool replaced = coverage.covers(number) && !protectedByLaterRead(number, coverage.read);
        while (j < sortedRows.size() && sortedKeys[j] < billKeys_[i]) {
            rows.push_back(std::move(sortedRows[j]));
            keys.push_back(std::move(sortedKeys[j]));
            ++j;
            sameShape = false;
        }
        if (!replaced) {
            moved[i] = int(rows.size());
            rows.push_back(bills_.rows[i]);
            keys.push_back(billKeys_[i]);
        } else if (j < sortedRows.size() && sortedKeys[j] == billKeys_[i]) {
            moved[i] = int(rows.size()); // the same bill, read again
            rows.push_back(std::move(sortedRows[j]));
            keys.push_back(std::move(sortedKeys[j]));
            ++j;
        } else {
            sameShape = false; // gone
        }
    }
    for (; j < sortedRows.size(); ++j) {
        rows.push_back(std::move(sortedRows[j]));
        keys.push_back(std::move(sortedKeys[j]));
        sameShape = false;
    }
    // Recorded so that an older read arriving later leaves these bills alone.
    recent_.append(coverage);

    // While the bills are not in view, no signals are needed and the new list is simply swapped
    // in.
    if (!showingBills_) {
        bills_.rows = std::move(rows);
        billKeys_ = std::move(keys);
        return;
    }
    // When no row was added or removed, every row kept its position, so only the span from the
    // first to the last changed row is signalled. If nothing differs, no signal goes out.
    if (sameShape) {
        int first = -1, last = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] != bills_.rows[i]) {
                first = first < 0 ? int(i) : first;
                last = int(i);
            }
        bills_.rows = std::move(rows);
        billKeys_ = std::move(keys);
        if (first >= 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
        return;
    }
    // Rows have moved, so persistent indexes such as the selection are carried to each row's new
    // position. Indexes of rows that are gone become invalid.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& p : before) {
        const int to = p.row() < int(moved.size()) ? moved[size_t(p.row())] : -1;
        after << (to < 0 ? QModelIndex() : createIndex(to, p.column()));
    }
    bills_.rows = std::move(rows);
    billKeys_ = std::move(keys);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// A read of a few bills (those written, the newest): their rows are
// replaced in place, removed or joined by new ones, each change signalled
// by itself; the rest of the list is not rebuilt.
void OverviewModel::mergeFew(std::vector<QVariantList> rows, std::vector<BillKey> keys,
                             const BillCoverage& coverage) {
    // Each kept row that the read covers is looked up among the read's keys by binary search. used
    // marks read rows already matched, so a second kept row with the same key counts as gone. Read
    // rows left unmatched are inserted afterwards.
    std::vector<bool> used(rows.size(), false);
    std::vector<int> gone;
    for (size_t i = 0; i < bills_.rows.size(); ++i) {
        const QString& number = billKeys_[i].text;
        if (!coverage.covers(number) || protectedByLaterRead(number, coverage.read))
            continue;
        const auto at = std::lower_bound(keys.begin(), keys.end(), billKeys_[i]);
        const size_t j = size_t(at - keys.begin());
        if (at == keys.end() || !(*at == billKeys_[i]) || used[j]) {
            gone.push_back(int(i));
            continue;
        }
        used[j] = true; // the same bill, read again
        if (rows[j] != bills_.rows[i]) {
            bills_.rows[i] = std::move(rows[j]);
            billKeys_[i] = std::move(keys[j]);
            if (showingBills_)
                emit dataChanged(index(int(i), 0), index(int(i), columnCount() - 1));
        }
    }
    // Removes rows from the highest index down, so the positions stored in gone stay valid, and
    // signals each removal by itself.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        if (showingBills_)
            beginRemoveRows({}, *it, *it);
        bills_.rows.erase(bills_.rows.begin() + *it);
        billKeys_.erase(billKeys_.begin() + *it);
        if (showingBills_)
            endRemoveRows();
    }
    for (size_t j = 0; j < rows.size(); ++j) {
        if (used[j])
            continue;
        // upper_bound places a new row after any kept rows with an equal key and keeps billKeys_
        // sorted.
        const int at = int(std::upper_bound(billKeys_.begin(), billKeys_.end(), keys[j]) - billKeys_.begin());
        if (showingBills_)
            beginInsertRows({}, at, at);
        bills_.rows.insert(bills_.rows.begin() + at, std::move(rows[j]));
        billKeys_.insert(billKeys_.begin() + at, std::move(keys[j]));
        if (showingBills_)
            endInsertRows();
    }
    recent_.append(coverage);
}

// Returns the greatest bill number compared as text, not as a number, or an empty string when
// there are no bills.
QString OverviewModel::newestBillNumber() const {
    QString newest;
    for (const BillKey& key : billKeys_)
        if (key.text > newest)
            newest = key.text;
    return newest;
}

// Reads a field by name, ignoring case, from the rows shown now. An unknown name or a row outside
// the list gives an invalid value.
QVariant OverviewModel::field(int row, const QString& name) const {
    const int f = fieldIndex(name);
    if (row < 0 || row >= rowCount() || f < 0)
        return {};
    return shown().rows[size_t(row)][f];
}

// Returns the first row whose field text equals the given text, or -1 when there is none or the
// name is unknown.
int OverviewModel::find(const QString& name, const QString& text) const {
    const int f = fieldIndex(name);
    if (f < 0)
        return -1;
    const std::vector<QVariantList>& rows = shown().rows;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r][f].toString() == text)
            return int(r);
    return -1;
}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown().rows.size());
}

int OverviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

// Columns with a number format other than "date" are right-aligned. A value shows as empty when
// null, as a short date, as a formatted number, or as plain text. Roles other than display and
// alignment give nothing.
QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnFields_.size())
        return {};
    const int f = columnFields_[index.column()];
    if (f < 0)
        return {};
    const QVariant& value = shown().rows[size_t(index.row())][f];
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

// --- BillOverview

BillOverview::BillOverview(OverviewModel& model, QTableView& grid, Connection& db, QObject* parent)
    : QObject(parent), model_(model), grid_(&grid), db_(db) {
    // Registered so that the loader's signals can carry these types across threads over queued
    // connections.
    qRegisterMetaType<overviews::Rows>();
    qRegisterMetaType<BillCoverage>();
    changesTimer_ = new QTimer(this);
    changesTimer_->setInterval(kChangesEveryMs);
    // While the history is incomplete, each changes tick also retries it. reloadHistory does
    // nothing while a whole read is still pending.
    connect(changesTimer_, &QTimer::timeout, this, [this] {
        if (!complete_)
            reloadHistory(); // a failed load is tried again
        readChanges();
    });
    historyTimer_ = new QTimer(this);
    historyTimer_->setInterval(kHistoryEveryMs);
    connect(historyTimer_, &QTimer::timeout, this, &BillOverview::reloadHistory);
}

BillOverview::~BillOverview() {
    stop();
}

void BillOverview::stop() {
    changesTimer_->stop();
    historyTimer_->stop();
    // The loader and thread are taken out first and the loader is disconnected, so no result
    // reaches this object once stop begins. If the thread has not ended within three seconds, it
    // is deleted when it finishes.
    if (!thread_)
        return;
    // The worker ends in its own thread, after a read under way; a read
    // that hangs on a dead server is left to its time-out.
    QThread* thread = thread_;
    OverviewLoader* loader = loader_;
    thread_ = nullptr;
    loader_ = nullptr;
    loader->disconnect(this);
    QMetaObject::invokeMethod(
        loader,
        [loader, thread] {
            delete loader;
            thread->quit();
        },
        Qt::QueuedConnection);
    if (thread->wait(3000))
        delete thread;
    else
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

void BillOverview::start(int newestCharges) {
    complete_ = false;
    model_.showBills();
    // Both charge ids start at the newest charge, so change reads look only at charges stored
    // after the start.
    seenChargeId_ = checkedChargeId_ = overviews::lastChargeId(db_);
    BillCoverage coverage;
    coverage.read = ++reads_;
    coverage.from = overviews::newestBillsFrom(db_, newestCharges);
    // An empty from means the whole list is read here at once. Otherwise the newest bills are read
    // now and the rest comes from the loader.
    if (coverage.from.isEmpty()) {
        coverage.everything = true;
        merge(overviews::allBillGroups(db_), coverage);
        complete_ = true;
    } else {
        merge(overviews::billGroupsOf(db_, coverage.from), coverage);
        reloadHistory();
    }
    changesTimer_->start();
    historyTimer_->start();
}

void BillOverview::afterWrite(const QStringList& numbers) {
    BillCoverage coverage;
    coverage.read = ++reads_;
    for (const QString& n : numbers)
        if (!n.isEmpty())
            coverage.numbers.insert(n);
    // The newest number known here and everything after it: what other
    // workstations saved meanwhile.
    coverage.from = model_.newestBillNumber();
    overviews::Rows rows;
    if (coverage.from.isEmpty() && complete_) {
        coverage.everything = true; // no bill yet: nothing to read but the new ones
        rows = overviews::allBillGroups(db_);
    } else {
        // Otherwise the read covers the written numbers and every number from the newest known
        // one. With no known bill and the history still loading, from stays empty and only the
        // written numbers are covered.
        rows = overviews::billGroupsOf(db_, coverage.from,
                                       QStringList(coverage.numbers.begin(), coverage.numbers.end()));
    }
    model_.showBills();
    merge(std::move(rows), coverage);
}

// Reads the one bill again, merges it into the list, and answers whether any of its rows has uzfa
// "F". With no uzfa field, value(-1) gives an empty value and the answer is false.
bool BillOverview::invoicedNow(const QString& number) {
    BillCoverage coverage;
    coverage.read = ++reads_;
    coverage.numbers.insert(number);
    overviews::Rows rows = overviews::billGroupsOf(db_, QString(), {number});
    const int uzfa = int(rows.fields.indexOf(QStringLiteral("uzfa")));
    bool invoiced = false;
    for (const QVariantList& row : rows.rows)
        invoiced = invoiced || row.value(uzfa).toString() == QStringLiteral("F");
    merge(std::move(rows), coverage);
    return invoiced;
}

void BillOverview::merge(overviews::Rows rows, const BillCoverage& coverage) {
    // The clerk's view stays on the rows it showed.
    QPersistentModelIndex top;
    // The row at the top of the grid is kept as a persistent index, which the model moves along
    // with its row.
    if (grid_ && model_.showsBills() && model_.rowCount() > 0)
        top = grid_->indexAt(QPoint(1, 1));
    const int topRow = top.row();
    model_.mergeBills(std::move(rows), coverage);
    // Only when that row changed position is the grid laid out again and scrolled to put the row
    // back at the top.
    if (top.isValid() && top.row() != topRow) {
        grid_->doItemsLayout(); // the scroll range of the new row count
        grid_->scrollTo(top, QAbstractItemView::PositionAtTop);
    }
    // Forgets coverages older than the oldest pending read. With none pending, reads_ + 1 forgets
    // them all, since any later read gets a higher number. With reads_ at 7 and whole read 5
    // pending, the coverages of reads 5 to 7 stay.
    quint64 oldest = reads_ + 1;
    for (quint64 pending : {pendingWhole_, pendingChanges_})
        if (pending)
            oldest = std::min(oldest, pending);
    model_.forgetReadsBefore(oldest);
}

// Created on first need. The loader runs on a low-priority thread and opens its own connection
// from the same settings.
void BillOverview::ensureLoader() {
    if (loader_)
        return;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("bill history"));
    loader_ = new OverviewLoader(db_.settings());
    loader_->moveToThread(thread_);
    connect(loader_, &OverviewLoader::loaded, this, &BillOverview::onLoaded);
    connect(loader_, &OverviewLoader::failed, this, &BillOverview::onFailed);
    connect(loader_, &OverviewLoader::missingIndexes, this, &BillOverview::missingIndexes);
    thread_->start(QThread::LowPriority);
}

void BillOverview::reloadHistory() {
    // Only one whole read runs at a time. Its number is taken when it is requested, so synchronous
    // reads made meanwhile count as later and win over its rows.
    if (pendingWhole_)
        return;
    ensureLoader();
    pendingWhole_ = ++reads_;
    if (!complete_)
        emit status(QStringLiteral("Načítá se historie účtů…"));
    QMetaObject::invokeMethod(
        loader_, [loader = loader_, read = pendingWhole_] { loader->loadWhole(read); }, Qt::QueuedConnection);
}

// Only one changes read runs at a time, and it looks at charges after checkedChargeId_.
void BillOverview::readChanges() {
    if (pendingChanges_)
        return;
    ensureLoader();
    pendingChanges_ = ++reads_;
    QMetaObject::invokeMethod(
        loader_,
        [loader = loader_, read = pendingChanges_, after = checkedChargeId_] {
            loader->loadChanges(read, after);
        },
        Qt::QueuedConnection);
}

void BillOverview::onLoaded(const overviews::Rows& rows, const BillCoverage& coverage, qint64 lastChargeId) {
    // The result is identified by its read number, which clears either the whole read's pending
    // flag or the changes read's.
    const bool whole = coverage.read == pendingWhole_;
    if (whole) {
        pendingWhole_ = 0;
    } else if (coverage.read == pendingChanges_) {
        pendingChanges_ = 0;
        // Rows are looked for twice, so that a save that committed late
        // with an earlier row id is not missed.
        checkedChargeId_ = seenChargeId_;
        // Starting with both ids at 100, a read after 100 that finds last id 105 sets them to 100
        // and 105. The next read is again after 100, and the one after that is after 105, so every
        // charge id is looked at by two reads.
        seenChargeId_ = std::max(seenChargeId_, lastChargeId);
    }
    // A changes read that found no new charges covers nothing and is not merged, so it leaves no
    // coverage behind.
    if (coverage.everything || coverage.numbers.size() > 0 || !coverage.from.isEmpty())
        merge(rows, coverage);
    if (whole) {
        const bool wasComplete = complete_;
        complete_ = true;
        if (!wasComplete)
            emit status(QString());
        emit historyLoaded();
    } else {
        emit changesMerged();
    }
}

// Clearing the pending read lets the next timer tick try again.
void BillOverview::onFailed(const QString& reason, bool whole) {
    if (whole) {
        pendingWhole_ = 0;
        if (!complete_)
            emit status(QStringLiteral("Historii účtů se nepodařilo načíst, zkusím to znovu: ") + reason);
        emit historyFailed();
    } else {
        pendingChanges_ = 0;
    }
}

// Runs a local event loop that takes no user input until the whole read ends, whether it succeeds
// or fails. Returns whether the history is now complete.
bool BillOverview::waitForHistory() {
    if (complete_)
        return true;
    reloadHistory();
    emit status(QStringLiteral("Načítá se historie účtů, vyčkejte…"));
    QEventLoop loop;
    connect(this, &BillOverview::historyLoaded, &loop, &QEventLoop::quit);
    connect(this, &BillOverview::historyFailed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return complete_;
}

// --- OverviewLoader

OverviewLoader::OverviewLoader(ConnectionSettings settings) : settings_(std::move(settings)) {}

OverviewLoader::~OverviewLoader() = default;

// Opened on first use, in the loader's thread, under a name built from this object's address so
// that it differs from other connections. An open failure throws DbError, which the load methods
// turn into failed. Missing indexes are checked only once per loader.
Connection& OverviewLoader::connection() {
    if (!db_) {
        auto db = std::make_unique<Connection>(
            QStringLiteral("mshotel-history-%1").arg(quintptr(this), 0, 16), nullptr);
        QString error;
        if (!db->open(settings_, &error))
            throw DbError(error, QString());
        db_ = std::move(db);
    }
    if (!indexesChecked_) {
        indexesChecked_ = true;
        const QStringList missing = overviews::missingOptionalIndexes(*db_);
        if (!missing.isEmpty())
            emit missingIndexes(missing);
    }
    return *db_;
}

void OverviewLoader::loadWhole(quint64 read) {
    try {
        Connection& db = connection();
        const qint64 last = overviews::lastChargeId(db);
        BillCoverage coverage;
        coverage.read = read;
        coverage.everything = true;
        emit loaded(overviews::allBillGroups(db), coverage, last);
    } catch (const DbError& e) {
        emit failed(e.message(), true);
    } catch (const std::exception& e) {
        emit failed(QString::fromLocal8Bit(e.what()), true);
    }
}

// Only when a charge newer than afterChargeId exists are the numbers of bills stored after it
// read, along with their rows. The coverage lists those numbers, so a listed bill that has no rows
// left is removed from the list.
void OverviewLoader::loadChanges(quint64 read, qint64 afterChargeId) {
    try {
        Connection& db = connection();
        const qint64 last = overviews::lastChargeId(db);
        BillCoverage coverage;
        coverage.read = read;
        overviews::Rows rows;
        if (last > afterChargeId) {
            const QStringList numbers = overviews::billsStoredAfter(db, afterChargeId);
            coverage.numbers = QSet<QString>(numbers.begin(), numbers.end());
            if (!numbers.isEmpty())
                rows = overviews::billGroupsOf(db, QString(), numbers);
        }
        emit loaded(rows, coverage, last);
    } catch (const DbError& e) {
        emit failed(e.message(), false);
    } catch (const std::exception& e) {
        emit failed(QString::fromLocal8Bit(e.what()), false);
    }
}
