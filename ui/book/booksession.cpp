#include "booksession.h"

#include "book/settlement.h"

#include <exception>

namespace norq::ui {

namespace {

// "Bets are not being recorded: the bet book "/home/x/bets.sqlite" is locked ...".
QString notRecording(const std::string& reason) {
    return QStringLiteral("Bets are not being recorded: %1.").arg(QString::fromStdString(reason));
}

// The engine's and the book's reasons start in lower case, to follow a program name; alone in a
// box they start a sentence.
QString sentence(const std::string& reason) {
    QString text = QString::fromStdString(reason);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

} // namespace

BookSession::BookSession(QObject* parent) : QObject(parent) {}

void BookSession::open() {
    if (opened_) {
        return;
    }
    opened_ = true;
    try {
        book_ = std::make_unique<Book>(Book::defaultPath());
        if (book_->readOnly()) {
            reportProblem(notRecording(book_->readOnlyReason()));
        }
    } catch (const std::exception& error) {
        // BookError names the file and the reason; anything else (out of memory, say) is still no
        // reason to stop the program.
        book_.reset();
        reportProblem(notRecording(error.what()));
    }
}

Book* BookSession::book() {
    return book_.get();
}

bool BookSession::recording() const {
    return book_ != nullptr && !book_->readOnly();
}

QString BookSession::problem() const {
    return problem_;
}

void BookSession::reportProblem(const QString& why) {
    problem_ = why;
    if (!reported_) {
        reported_ = true;
        emit problemFound(why);
    }
}

std::int64_t BookSession::record(const PlacedBet& bet, std::optional<double> chance) {
    if (!recording()) {
        return 0;
    }
    try {
        const std::int64_t id = book_->record(bet, chance);
        problem_.clear();
        emit betsChanged();
        return id;
    } catch (const std::exception& error) {
        // The bet stays in the window; a book that could not take it (a full disk, a lock held past
        // the busy timeout) may take the next one, so the book stays open.
        reportProblem(notRecording(error.what()));
        return 0;
    }
}

bool BookSession::markVoid(std::int64_t id) {
    if (!recording() || id <= 0) {
        return false;
    }
    try {
        book_->markVoid(id);
    } catch (const std::exception&) {
        return false;
    }
    emit betsChanged();
    return true;
}

QString BookSession::settle(std::int64_t id, const QString& result, const QString& dividends) {
    return settle(id, result, dividends, {});
}

QString BookSession::settle(std::int64_t id, const QString& result, const QString& dividends,
                            const std::vector<LegScratchings>& scratchings) {
    if (!recording()) {
        return problem_.isEmpty() ? QStringLiteral("The bet book is not open.") : problem_;
    }
    try {
        if (const auto refused = norq::book::settleByResult(*book_, id, result.trimmed().toStdString(),
                                                            dividends.trimmed().toStdString(), scratchings)) {
            return sentence(refused->text);
        }
    } catch (const std::exception& error) {
        return sentence(error.what());
    }
    emit betsChanged();
    return {};
}

} // namespace norq::ui
