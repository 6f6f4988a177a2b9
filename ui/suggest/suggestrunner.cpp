/*
 * Runs a bet search on Qt's thread pool and reports its outcome through signals on the runner's
 * own thread. Each start() makes a Job that the worker and the finish handler share. The worker
 * writes the progress counters and polls the cancel flag. A 100 ms timer samples those counters
 * into permille progress. current_ marks the one job whose answer may be reported, and done()
 * drops any other job.
 */
#include "suggestrunner.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace norq::ui {

namespace {

std::mutex searchLock;

SuggestRunner::Search& chosenSearch() {
    static SuggestRunner::Search search;
    return search;
}

SuggestRunner::Search currentSearch() {
    const std::lock_guard lock(searchLock);
    const SuggestRunner::Search& search = chosenSearch();
    // An empty stored search falls back to norq::suggestBet. A copy is returned, so a running
    // worker is unaffected by a later setSearch.
    return search ? search : SuggestRunner::Search(&norq::suggestBet);
}

} // namespace

// What a search shares with the thread that runs it.
struct SuggestRunner::Job {
    // The fields are atomic because the worker writes them while the GUI thread reads them.
    std::atomic<bool> cancel = false;
    std::atomic<long long> done = 0;
    std::atomic<long long> total = 0;
};

struct SuggestRunner::Outcome {
    Suggestion suggestion;
    QString failure;
};

SuggestRunner::SuggestRunner(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SuggestRunner::reportProgress);
}

// Disconnecting first keeps done() from running during destruction. The waits then block until
// every worker has returned.
SuggestRunner::~SuggestRunner() {
    for (QFutureWatcher<Outcome>* watcher : running_) {
        watcher->disconnect(this);
    }
    cancel();
    for (QFutureWatcher<Outcome>* watcher : running_) {
        watcher->waitForFinished();
    }
}

void SuggestRunner::setSearch(Search search) {
    const std::lock_guard lock(searchLock);
    chosenSearch() = std::move(search);
}

void SuggestRunner::start(const SuggestRequest& request) {
    cancel();
    auto job = std::make_shared<Job>();
    current_ = job;
    auto* watcher = new QFutureWatcher<Outcome>(this);
    running_.push_back(watcher);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, job, watcher] { done(job, watcher); });
    // The search is chosen when the job starts, so setSearch only affects later starts.
    watcher->setFuture(QtConcurrent::run([job, request, search = currentSearch()] {
        SearchControl control;
        control.cancel = &job->cancel;
        control.progress = [&job](long long done, long long total) {
            job->total = total;
            job->done = done;
        };
        Outcome outcome;
        try {
            outcome.suggestion = search(request, control);
        } catch (const std::exception& e) {
            outcome.failure = QString::fromStdString(e.what());
        }
        return outcome;
    }));
    emit progressed(0);
    timer_->start();
}

void SuggestRunner::cancel() {
    if (current_) {
        current_->cancel = true;
        current_.reset();
    }
    timer_->stop();
}

void SuggestRunner::done(const std::shared_ptr<Job>& job, QFutureWatcher<Outcome>* watcher) {
    running_.erase(std::find(running_.begin(), running_.end(), watcher));
    watcher->deleteLater();
    if (job != current_) {
        return; // cancelled or replaced: its answer is stale
    }
    current_.reset();
    timer_->stop();
    const Outcome outcome = watcher->result();
    if (!outcome.failure.isEmpty()) {
        emit failed(outcome.failure);
    } else if (!outcome.suggestion.cancelled) {
        emit progressed(1000);
        emit finished(outcome.suggestion);
    }
}

void SuggestRunner::reportProgress() {
    if (current_) {
        const long long total = current_->total;
        // done is clamped to total, so progress never exceeds 1000; 30 done of 120 gives 250.
        const long long done = std::min(current_->done.load(), total);
        emit progressed(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    }
}

} // namespace norq::ui
