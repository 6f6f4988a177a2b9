#pragma once

#include "engine/suggest.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

template <class T> class QFutureWatcher;
class QTimer;

namespace norq::ui {

// Runs the bet suggestion off the GUI thread. A new search cancels the one running, and only the
// latest search's answer is ever reported: a cancelled or stale one is dropped. The running search
// reports its progress a few times a second.
class SuggestRunner : public QObject {
    Q_OBJECT

public:
    // The search itself: suggestBet(), or a stand-in a test gives.
    using Search = std::function<Suggestion(const SuggestRequest&, const SearchControl&)>;

    explicit SuggestRunner(QObject* parent = nullptr);
    // Cancels every search still running and waits for it.
    ~SuggestRunner() override;

    void start(const SuggestRequest& request);
    // Cancels the running search; nothing is reported for it.
    void cancel();
    bool busy() const { return current_ != nullptr; }

    // For tests: the search the runners made from now on use; an empty one restores suggestBet().
    static void setSearch(Search search);

signals:
    void finished(const norq::Suggestion& suggestion);
    // The search threw: the request was not valid.
    void failed(const QString& reason);
    // Work done of the running search, 0 to 1000.
    void progressed(int permille);

private:
    struct Job;
    struct Outcome;
    void done(const std::shared_ptr<Job>& job, QFutureWatcher<Outcome>* watcher);
    void reportProgress();

    std::shared_ptr<Job> current_;
    std::vector<QFutureWatcher<Outcome>*> running_;
    QTimer* timer_;
};

} // namespace norq::ui
