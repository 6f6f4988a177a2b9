#pragma once

#include "book/book.h"

#include <QAbstractTableModel>

#include <vector>

namespace norq::ui::book {

// The bets of the book that pass a filter, newest first, read a page at a time as the view scrolls
// (canFetchMore/fetchMore over keyset pages), so that a book of any size opens at once.
class BookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Date,
        Tote,
        Meeting,
        BetType,
        Structure,
        Legs,
        Stake,
        Status,
        Return,
        Profit,
        Note,
        ColumnCount
    };
    static constexpr int PageSize = 200;

    explicit BookModel(norq::book::Book& book, QObject* parent = nullptr);

    const norq::book::Filter& filter() const { return filter_; }
    // Shows the bets of the filter from the first page.
    void setFilter(const norq::book::Filter& filter);
    // Reads the book again from the first page (after a change made elsewhere).
    void reload();
    // Why the book could not be read or written last time; empty when it could.
    const QString& failure() const { return failure_; }
    // The bet of a row; nullptr for a row outside the model.
    const norq::book::Entry* entryAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the note is edited, and it is written to the book at once.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The book could not be read or written; the reason names the file.
    void failed(const QString& reason);

private:
    std::vector<norq::book::Entry> nextPage();

    norq::book::Book& book_;
    norq::book::Filter filter_;
    std::vector<norq::book::Entry> rows_;
    bool exhausted_ = false;
    QString failure_;
};

// The local date and time of a book's UTC time: "2026-12-08 04:14".
QString localTimeText(const std::string& isoUtc);

} // namespace norq::ui::book
