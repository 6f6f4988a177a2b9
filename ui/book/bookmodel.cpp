/*
 * Serves the book's bets to a table view, read in keyset pages. nextPage asks Book::list for up to
 * PageSize entries after the last row's time and id. The constructor, setFilter and reload start
 * again from the first page, and fetchMore appends pages until one comes back short. data renders
 * each column as text with money right-aligned. Only the Note column is editable, and setData
 * writes it to the book before it changes the row. Any read or write failure is kept in failure_
 * and announced through failed.
 */
#include "bookmodel.h"

#include "book/bookcsv.h"
#include "book/legstext.h"

#include <QDateTime>

namespace norq::ui::book {

using namespace norq::book;

namespace {

// One header per Column value, in the enum's order, because headerData indexes this array directly
// by section.
const char* const Headers[BookModel::ColumnCount] = {"Date",      "Tote",   "Meeting", "Bet Type",
                                                     "Structure", "Legs",   "Stake",   "Status",
                                                     "Return",    "Profit", "Note"};

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

// Text that does not parse as an ISO date and time is shown as stored, not left blank.
QString localTimeText(const std::string& isoUtc) {
    const QDateTime time = QDateTime::fromString(text(isoUtc), Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : text(isoUtc);
}

// Reads the first page with a default Filter at once, so the view has rows before any filter is
// set.
BookModel::BookModel(Book& book, QObject* parent) : QAbstractTableModel(parent), book_(book) {
    rows_ = nextPage();
}

void BookModel::setFilter(const Filter& filter) {
    filter_ = filter;
    reload();
}

// rows_ must be emptied before nextPage, which builds its cursor from rows_.back(); otherwise the
// "first" page would continue after the old last row. Clearing exhausted_ lets fetching resume
// under the new filter.
void BookModel::reload() {
    beginResetModel();
    rows_.clear();
    exhausted_ = false;
    rows_ = nextPage();
    endResetModel();
}

// A short page means the book has no more rows. A full one may be followed by more: with exactly
// 200 matching bets the first page is full, and the next fetch returns empty and only then sets
// exhausted_.
std::vector<Entry> BookModel::nextPage() {
    std::optional<Cursor> after;
    if (!rows_.empty()) {
        after = Cursor{rows_.back().time, rows_.back().id};
    }
    try {
        std::vector<Entry> page = book_.list(filter_, PageSize, after);
        exhausted_ = page.size() < static_cast<std::size_t>(PageSize);
        return page;
    } catch (const BookError& error) {
        exhausted_ = true;
        failure_ = QString::fromStdString(error.what());
        emit failed(failure_);
        return {};
    }
}

const Entry* BookModel::entryAt(int row) const {
    return row >= 0 && row < rowCount() ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

int BookModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BookModel::data(const QModelIndex& index, int role) const {
    const Entry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (entry == nullptr) {
        return {};
    }
    const bool money = index.column() == Stake || index.column() == Return || index.column() == Profit;
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter | (money ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Any other role, such as decoration or font, gets no value, so the view uses its defaults.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole &&
        role != Qt::ToolTipRole) {
        return {};
    }
    switch (static_cast<Column>(index.column())) {
    case Date:
        return localTimeText(entry->time);
    case Tote:
        return text(entry->bet.tote);
    case Meeting:
        return text(entry->bet.meeting);
    case BetType:
        return QString::fromLatin1(betTypeText(entry->bet.type));
    case Structure:
        return text(structureText(entry->bet));
    case Legs:
        return text(legsText(entry->bet.legs));
    case Stake:
        return text(moneyText(entry->stake));
    case Status:
        return QString::fromLatin1(statusText(entry->status));
    case Return:
        // Return and Profit stay blank until the entry has a returned amount or a profit to show.
        return entry->returned ? text(moneyText(*entry->returned)) : QString();
    case Profit:
        return entry->profit() ? text(moneyText(*entry->profit())) : QString();
    case Note:
        return text(entry->note);
    // ColumnCount is a count, not a column, so it falls through to an empty value.
    case ColumnCount:
        break;
    }
    return {};
}

// Only horizontal headers get names; vertical ones come from the base class.
QVariant BookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)) {
        return QString::fromLatin1(Headers[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BookModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A read-only book offers no editable cells, so the view never opens an editor on it.
    if (index.isValid() && index.column() == Note && !book_.readOnly()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool BookModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != Note || entryAt(index.row()) == nullptr) {
        return false;
    }
    Entry& entry = rows_[static_cast<std::size_t>(index.row())];
    const std::string note = value.toString().toStdString();
    // The book is written first and the row only after, so a failed write leaves the row's note as
    // it was and the editor shows the old text.
    try {
        book_.setNote(entry.id, note);
    } catch (const BookError& error) {
        failure_ = QString::fromStdString(error.what());
        emit failed(failure_);
        return false;
    }
    entry.note = note;
    emit dataChanged(index, index);
    return true;
}

bool BookModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !exhausted_;
}

void BookModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    std::vector<Entry> page = nextPage();
    // An empty page, whether the book ran out or a read failed, inserts nothing, so no empty row
    // range is announced.
    if (page.empty()) {
        return;
    }
    const int first = rowCount();
    // New rows go at the end: with 200 rows and a page of 200, rows 200 to 399 are inserted.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(page.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

} // namespace norq::ui::book
