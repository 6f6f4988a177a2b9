/*
 * Lists the bet book's entries in a table through a BookModel, with date, tote, meeting, status
 * and note filters above it and a cumulative profit chart and totals line below. Each filter
 * change runs applyFilter, which builds one Filter, hands it to the model and recomputes totals
 * and chart from the book with that same filter. A timer polls the book's data version, and
 * refresh refills the choosers, reapplies the filter and puts the cursor back on the bet it was
 * on. Settle only emits the current bet's id, and Export writes the filtered entries as CSV.
 */
#include "betbookwindow.h"

#include "bookmodel.h"
#include "datefilter.h"

#include "book/bookcsv.h"
#include "ui/charts/chartplugin.h"
#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/savefile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace norq::ui::book {

using namespace norq::book;

namespace {

// How often the window asks whether another window or norq-bet changed the book.
constexpr int WatchIntervalMs = 250;
// The rows the table shows at the window's default size, and the height of the chart beside them.
constexpr int DefaultRows = 12;
constexpr int DefaultChartHeight = 220;

// The status filter's choices, in order.
struct StatusChoice {
    const char* text;
    std::optional<Status> status;
    bool includeVoid;
};
// Indexed by the status chooser's current index in applyFilter, so this order must match the items
// added to the chooser; only the Void and last choices set includeVoid, so the first choice has no
// status limit yet leaves void bets out.
const StatusChoice StatusChoices[] = {{"Open and settled", std::nullopt, false},
                                      {"Open", Status::Open, false},
                                      {"Settled", Status::Settled, false},
                                      {"Void", Status::Void, true},
                                      {"All, void included", std::nullopt, true}};

// The UTC time of a local date's first or last second, as the book compares times; none for an
// empty field, which sets no limit.
std::optional<std::string> utcBound(const DateFilter* edit, QTime time) {
    // An invalid date, as an empty field gives, sets no limit on that side.
    if (!edit->date().isValid()) {
        return std::nullopt;
    }
    // The local date and time become their UTC instant in ISO form, so in a zone ahead of UTC the
    // From date's midnight falls on the previous UTC day.
    return QDateTime(edit->date(), time).toUTC().toString(Qt::ISODate).toStdString();
}

// "$120", "$140.50", "-$40": the totals line leaves out cents when there are none.
QString amount(Cents cents) {
    QString text = QString::fromStdString(moneyText(cents));
    if (text.endsWith(QLatin1String(".00"))) {
        text.chop(3);
    }
    return text;
}

} // namespace

// Built without a parent: the controls and model must exist before hosting, and the window is then
// either hosted by the parent's ChildWindowHost or made a separate top-level window owned by the
// parent.
BetBookWindow::BetBookWindow(QWidget* parent, Book& book) : QWidget(nullptr), book_(book) {
    setWindowTitle(QString::fromLatin1(Caption));
    setObjectName(QStringLiteral("BetBookWindow"));
    setAccessibleName(QString::fromLatin1(Caption));
    buildControls();
    host_ = ChildWindowHost::of(parent);
    if (host_ != nullptr) {
        host_->HostChildWindow(this);
        host_->AddChildWindow(this);
    } else if (parent != nullptr) {
        setParent(parent, Qt::Window);
    }
    if (book_.readOnly()) {
        notice_->setText(QString::fromStdString(book_.readOnlyReason()));
        notice_->show();
    }
    // A failure the model met while being built came before buildControls connected its failed
    // signal to showFailure, so it is shown here.
    if (!model_->failure().isEmpty()) {
        showFailure(model_->failure());
    }
    // fillChoosers runs before updateSummary, and updateSummary before updateButtons, because
    // Export's state reads the totals updateSummary stores.
    fillChoosers();
    updateSummary();
    updateButtons();
    watchBook();
}

BetBookWindow::~BetBookWindow() = default;

void BetBookWindow::buildControls() {
    auto* filters = new QHBoxLayout();
    // The buddy lets each label's mnemonic, such as Alt+F, move the focus to its control.
    auto addFilter = [&](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption);
        label->setBuddy(control);
        filters->addWidget(label);
        filters->addWidget(control);
    };
    from_ = new DateFilter(QStringLiteral("From date"));
    to_ = new DateFilter(QStringLiteral("To date"));
    tote_ = new QComboBox();
    tote_->setAccessibleName(QStringLiteral("Tote"));
    meeting_ = new QComboBox();
    meeting_->setAccessibleName(QStringLiteral("Meeting"));
    status_ = new QComboBox();
    status_->setAccessibleName(QStringLiteral("Status"));
    for (const StatusChoice& choice : StatusChoices) {
        status_->addItem(QString::fromLatin1(choice.text));
    }
    note_ = new QLineEdit();
    note_->setAccessibleName(QStringLiteral("Note contains"));
    note_->setPlaceholderText(QStringLiteral("Search the notes"));
    note_->setClearButtonEnabled(true);
    addFilter(QStringLiteral("&From"), from_);
    addFilter(QStringLiteral("&To"), to_);
    addFilter(QStringLiteral("T&ote"), tote_);
    addFilter(QStringLiteral("&Meeting"), meeting_);
    addFilter(QStringLiteral("&Status"), status_);
    addFilter(QStringLiteral("&Note"), note_);

    model_ = new BookModel(book_, this);
    table_ = new QTableView();
    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Bets"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells open for editing by F2 or a double click only, so typing in the table moves the cursor
    // rather than starting an edit.
    table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    // Tab leaves the table instead of walking its cells, keeping the window's tab order usable.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows, so scrolling stays smooth at any size.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The chart's plugin is loaded the first time a Bet Book opens: start-up never pays for it.
    QWidget* chart = nullptr;
    // Without the plugin chart_ stays null and a label takes the chart's place; updateSummary
    // checks chart_ before drawing.
    if (charts::ChartPlugin* plugin = charts::chartPlugin()) {
        chart_ = plugin->createProfitChart(nullptr);
        chart = chart_->widget();
    } else {
        auto* missing = new QLabel(
            QStringLiteral("The profit chart cannot be shown: %1.").arg(charts::chartPluginProblem()));
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        missing->setAccessibleName(QStringLiteral("Cumulative profit"));
        chart = missing;
    }

    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->addWidget(table_);
    splitter_->addWidget(chart);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({tableHeight(DefaultRows), DefaultChartHeight});

    totals_ = new QLabel();
    totals_->setAccessibleName(QStringLiteral("Totals"));
    totals_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notice_ = new QLabel();
    notice_->setAccessibleName(QStringLiteral("Notice"));
    notice_->setWordWrap(true);
    notice_->hide();
    settle_ = new QPushButton(QStringLiteral("S&ettle…"));
    settle_->setAccessibleName(QStringLiteral("Settle"));
    export_ = new QPushButton(QStringLiteral("E&xport As CSV…"));
    export_->setAccessibleName(QStringLiteral("Export As CSV"));
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(totals_, 1);
    bottom->addWidget(settle_);
    bottom->addWidget(export_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(notice_);
    layout->addWidget(splitter_, 1);
    layout->addLayout(bottom);
    // Tab runs filters, then table, then the two buttons, in reading order.
    const QList<QWidget*> order = {from_, to_, tote_, meeting_, status_, note_, table_, settle_, export_};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // Each keystroke in the note field restarts the 250 ms timer, so the filter applies once
    // typing pauses; Enter applies at once, and applyFilter stops the timer so it does not apply
    // twice.
    noteDelay_ = new QTimer(this);
    noteDelay_->setSingleShot(true);
    noteDelay_->setInterval(250);
    connect(noteDelay_, &QTimer::timeout, this, &BetBookWindow::applyFilter);
    connect(note_, &QLineEdit::textChanged, noteDelay_, qOverload<>(&QTimer::start));
    connect(note_, &QLineEdit::returnPressed, this, &BetBookWindow::applyFilter);
    for (DateFilter* edit : {from_, to_}) {
        connect(edit, &DateFilter::dateChanged, this, &BetBookWindow::applyFilter);
    }
    auto* reread = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reread->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reread, &QShortcut::activated, this, &BetBookWindow::refresh);
    // activated fires only on a user's choice, so the clear and refill in fillChoosers never start
    // applyFilter themselves.
    for (QComboBox* box : {tote_, meeting_, status_}) {
        connect(box, &QComboBox::activated, this, &BetBookWindow::applyFilter);
    }
    connect(model_, &BookModel::failed, this, &BetBookWindow::showFailure);
    // A reset replaces the rows, so the current row, and with it Settle's state, may have changed.
    connect(model_, &QAbstractItemModel::modelReset, this, &BetBookWindow::updateButtons);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &BetBookWindow::updateButtons);
    // The window settles nothing itself; whoever listens to settleRequested does, and no signal is
    // sent without a current bet.
    connect(settle_, &QPushButton::clicked, this, [this] {
        if (const auto id = currentBet()) {
            emit settleRequested(*id);
        }
    });
    connect(export_, &QPushButton::clicked, this, &BetBookWindow::exportCsv);
}

// The choosers offer "All" and what the book holds, keeping the choice made when it is still there.
void BetBookWindow::fillChoosers() {
    auto fill = [](QComboBox* box, const QString& all, const std::vector<std::string>& values) {
        // Index 0 is the All item, so only a real choice is kept; findText returns -1 when that
        // value left the book, and std::max turns it into 0, All.
        const QString chosen = box->currentIndex() > 0 ? box->currentText() : QString();
        box->clear();
        box->addItem(all);
        for (const std::string& value : values) {
            box->addItem(QString::fromStdString(value));
        }
        box->setCurrentIndex(std::max(0, box->findText(chosen)));
    };
    try {
        fill(tote_, QStringLiteral("All totes"), book_.totes());
        fill(meeting_, QStringLiteral("All meetings"), book_.meetings());
        // The one entry list returns for an unrestricted filter, void bets included, gives the
        // month both calendars open on; an empty book opens them on today.
        Filter everything;
        everything.includeVoid = true;
        const std::vector<Entry> newest = book_.list(everything, 1);
        const QDate month =
            newest.empty() ? QDate::currentDate()
                           : QDateTime::fromString(QString::fromStdString(newest.front().time), Qt::ISODate)
                                 .toLocalTime()
                                 .date();
        from_->setCalendarStart(month);
        to_->setCalendarStart(month);
    } catch (const BookError& error) {
        showFailure(QString::fromStdString(error.what()));
    }
}

void BetBookWindow::applyFilter() {
    // Stops a pending note delay so a later timeout does not apply the same filter again.
    noteDelay_->stop();
    Filter filter;
    filter.from = utcBound(from_, QTime(0, 0, 0));
    filter.to = utcBound(to_, QTime(23, 59, 59));
    filter.tote = tote_->currentIndex() > 0 ? tote_->currentText().toStdString() : std::string();
    filter.meeting = meeting_->currentIndex() > 0 ? meeting_->currentText().toStdString() : std::string();
    // currentIndex is -1 for an empty chooser; std::max keeps the index inside StatusChoices.
    const StatusChoice& choice = StatusChoices[std::max(0, status_->currentIndex())];
    filter.status = choice.status;
    filter.includeVoid = choice.includeVoid;
    filter.noteText = note_->text().toStdString();
    model_->setFilter(filter);
    updateSummary();
}

void BetBookWindow::refresh() {
    // Taken before reading: a change committed while the book is read is read again next time.
    const std::int64_t version = bookVersion();
    // The current bet and column are taken before the model is refiltered, since setFilter can
    // move or drop that row.
    const std::optional<std::int64_t> current = currentBet();
    const int column = std::max(0, table_->currentIndex().column());
    fillChoosers();
    // A chooser whose choice left the book falls back to "All": the filter follows the choosers.
    applyFilter();
    if (current) {
        // The bet is found again by id, not by row; if the new filter hides it, the table is left
        // without a restored cursor.
        for (int row = 0; row < model_->rowCount(); ++row) {
            if (model_->entryAt(row)->id == *current) {
                table_->setCurrentIndex(model_->index(row, column));
                break;
            }
        }
    }
    // The version taken before reading is stored, so a commit during the read still differs next
    // tick.
    seenVersion_ = version;
}

// Another window or norq-bet records, settles and voids bets in the same file: the book says when
// another connection committed a change, and the window reads it again.
void BetBookWindow::watchBook() {
    seenVersion_ = bookVersion();
    watch_ = new QTimer(this);
    watch_->setInterval(WatchIntervalMs);
    connect(watch_, &QTimer::timeout, this, [this] {
        // A note being typed is not thrown away: the window looks again once it is written.
        const bool editing = table_->viewport()->isAncestorOf(QApplication::focusWidget());
        if (!editing && bookVersion() != seenVersion_) {
            refresh();
        }
    });
    watch_->start();
}

// On a failure the last seen version is returned, so the watcher sees no change and does not
// refresh on every tick while the book fails.
std::int64_t BetBookWindow::bookVersion() {
    try {
        return book_.dataVersion();
    } catch (const BookError&) {
        return seenVersion_; // the next read of the book says what is wrong
    }
}

// Header, rows, horizontal scroll bar and frame on both sides: with a 24 px header, 30 px rows, a
// 16 px bar and a 1 px frame, 12 rows give 24 + 360 + 16 + 2 = 402.
int BetBookWindow::tableHeight(int rows) const {
    const int header = table_->horizontalHeader()->sizeHint().height();
    const int scrollBar = table_->horizontalScrollBar()->sizeHint().height();
    return header + rows * table_->verticalHeader()->defaultSectionSize() + scrollBar +
           2 * table_->frameWidth();
}

QSize BetBookWindow::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    // Wide enough for every column at its current width, plus frame and 40 px of room.
    const int width = table_->horizontalHeader()->length() + 2 * table_->frameWidth() + 40;
    // The splitter's own hint is swapped for the default table height, the chart height and the
    // handle between them.
    const int height = hint.height() - splitter_->sizeHint().height() + tableHeight(DefaultRows) +
                       DefaultChartHeight + splitter_->handleWidth();
    return {std::max(hint.width(), width), std::max(hint.height(), height)};
}

void BetBookWindow::updateSummary() {
    try {
        // Totals and chart both read the book with the model's filter, so the line describes
        // exactly the bets the table lists; the settled count is the number of points on the
        // profit curve.
        shown_ = book_.totals(model_->filter());
        const std::vector<ProfitPoint> curve = book_.profitCurve(model_->filter());
        settled_ = static_cast<std::int64_t>(curve.size());
        if (chart_ != nullptr) {
            chart_->setCurve(curve);
        }
    } catch (const BookError& error) {
        // On a failure the line shows zeros rather than figures from an earlier filter.
        shown_ = {};
        settled_ = 0;
        showFailure(QString::fromStdString(error.what()));
    }
    totals_->setText(totalsText());
    // The label's name says what it is; a screen reader reads the figures from its description.
    totals_->setAccessibleDescription(totals_->text());
}

QString BetBookWindow::totalsText() const {
    QString roi = QStringLiteral("–");
    // ROI is profit over settled stake: a profit of 2000 cents on a settled stake of 10000 cents
    // reads 20.0%; with no settled stake it stays a dash.
    if (shown_.settledStake != 0) {
        roi = QString::number(100.0 * static_cast<double>(shown_.profit()) /
                                  static_cast<double>(shown_.settledStake),
                              'f', 1) +
              QLatin1Char('%');
    }
    // Open bets have no return yet: profit and ROI are those of the settled bets alone.
    return QStringLiteral("Bets %1, staked %2.   Settled %3: staked %4, returned %5, profit %6, ROI %7")
        .arg(shown_.bets)
        .arg(amount(shown_.staked))
        .arg(settled_)
        .arg(amount(shown_.settledStake), amount(shown_.returned), amount(shown_.profit()), roi);
}

std::optional<std::int64_t> BetBookWindow::currentBet() const {
    const Entry* entry = model_->entryAt(table_->currentIndex().row());
    return entry != nullptr ? std::optional(entry->id) : std::nullopt;
}

void BetBookWindow::updateButtons() {
    const Entry* entry = model_->entryAt(table_->currentIndex().row());
    // Settle is offered only in a writable book, on a current row that is not void.
    settle_->setEnabled(!book_.readOnly() && entry != nullptr && entry->status != Status::Void);
    export_->setEnabled(shown_.bets > 0 || model_->rowCount() > 0);
}

void BetBookWindow::exportCsv() {
    std::vector<Entry> entries;
    try {
        // Entries are read afresh from the book with the model's filter; on failure nothing is
        // saved.
        entries = book_.list(model_->filter());
    } catch (const BookError& error) {
        showFailure(QString::fromStdString(error.what()));
        return;
    }
    const SaveRequest request{QStringLiteral("Export As CSV"), QStringLiteral("Bet Book.csv"),
                              QStringLiteral("CSV files (*.csv);;All files (*)")};
    saveBytesAs(this, request, QByteArray::fromStdString(norq::book::exportCsv(entries)));
}

// The reason goes to the window's notice line and, when hosted, to the shell's status bar.
void BetBookWindow::showFailure(const QString& reason) {
    notice_->setText(reason);
    notice_->show();
    if (host_ != nullptr) {
        host_->ShowStatusNote(reason);
    }
}

void BetBookWindow::closeEvent(QCloseEvent* event) {
    // closed_ makes the host remove the window once only, however many close events arrive; the
    // event is accepted either way.
    if (!closed_) {
        closed_ = true;
        if (host_ != nullptr) {
            host_->DeleteChildWindow(this);
        }
    }
    event->accept();
}

} // namespace norq::ui::book
