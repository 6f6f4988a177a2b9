/*
 * Builds the modal dialog that shows what runners scratched after a bet do to it. The constructor
 * works out one ScratchingsReport from the bet's split, the races and the card's scratchings. It
 * gives that report to two table models and writes the summary labels from it. Rebuild is enabled
 * only when the report lists a scratched runner; pressing it sets rebuild_, emits rebuildRequested
 * and accepts. showScratchings either runs the dialog modally or, when the hook holds an advance
 * answer, acts on it without showing the dialog. Either way it records what the dialog showed
 * through ScratchingsHook before returning the choice.
 */
#include "scratchingsdialog.h"

#include "scratchingsmodels.h"
#include "ui/shared/qtext.h"

#include "base/conventions.h"
#include "engine/payoff.h"
#include "engine/suggestcard.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/titlewidth.h"
#include "ui/payoff/payoffmodels.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace norq::ui {

namespace {

const QString Caption = QStringLiteral("Scratchings");

// Upper-cases only the first character, so a problem text starting in lower case can open a
// sentence; empty text comes back empty.
QString sentence(const std::string& text) {
    QString s = qs(text);
    if (!s.isEmpty()) {
        s[0] = s[0].toUpper();
    }
    return s;
}

QString chanceText(const std::optional<double>& chance) {
    // An absent chance reads "unknown" instead of a percentage, so the label never shows a number
    // the report does not have.
    return chance ? qs(chancePercentText(*chance)) : QStringLiteral("unknown");
}

QString headingText(const PlacedBet& bet, const ScratchingsReport& report) {
    // The ticket count comes from the split, and bet.total() is scaled by 100 to give centsText
    // cents. For example, 3 tickets totalling 40 reads "3 tickets", with 4000 cents as the amount.
    const auto tickets = static_cast<long long>(bet.split.tickets.size());
    const QString placed = QStringLiteral("%1 %2, %3 in all. ")
                               .arg(qs(conventions::formatWhole(tickets)),
                                    tickets == 1 ? QStringLiteral("ticket") : QStringLiteral("tickets"),
                                    qs(centsText(bet.total() * 100)));
    // The same empty-scratched test decides whether Rebuild is enabled, so this plain sentence
    // always appears with a disabled Rebuild.
    if (report.scratched.empty()) {
        return placed + QStringLiteral("No runner of the bet is scratched.");
    }
    return placed + QStringLiteral("Each ticket counts its race's substitute for a runner scratched after "
                                   "the bet; a ticket that already held the substitute holds it more than "
                                   "once.");
}

QString paidTwiceText(const ScratchingsReport& report) {
    // A report problem takes precedence: the paid-twice count is not shown at all while the
    // problem stands.
    if (report.problem) {
        return sentence(*report.problem) +
               QStringLiteral(": the tickets after the scratchings are worked out once it is declared.");
    }
    if (report.cover.paidTwice == 0) {
        return QStringLiteral("No combination is paid twice.");
    }
    // The noun follows the count, so 1 gives "combination" and 2 or more give "combinations".
    const long long n = report.cover.paidTwice;
    return QStringLiteral("Paid twice or more: %1 %2, carrying %3 of the stake.")
        .arg(qs(conventions::formatWhole(n)),
             n == 1 ? QStringLiteral("combination") : QStringLiteral("combinations"),
             qs(centsText(report.cover.paidTwiceCents)));
}

// A label a punter reaches with Tab and can copy from, read out as it reads.
QLabel* readout(const QString& objectName, const QString& text, QWidget* parent) {
    // StrongFocus lets Tab reach a label, which otherwise takes no focus, so a keyboard user can
    // select and copy it. The accessible name is fixed to the text given here.
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(text);
    return label;
}

} // namespace

ScratchingsDialog::ScratchingsDialog(const PlacedBet& bet, const std::vector<Race>& races, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ScratchingsDialog"));
    setWindowTitle(Caption);
    setAccessibleName(Caption);

    // The report is worked out once, and setReport gives each model its own copy; report() later
    // reads the runner model's copy.
    const ScratchingsReport report = scratchingsReport(bet.split, races, cardScratchings(races));
    runners_ = new ScratchedRunnerModel(this);
    runners_->setReport(report);
    tickets_ = new ChangedTicketModel(this);
    tickets_->setReport(report);

    auto* heading = new QLabel(headingText(bet, report), this);
    heading->setWordWrap(true);
    QTableView* runnerTable =
        tableView(runners_, QStringLiteral("ScratchedRunners"), QStringLiteral("Scratched runners"), this);
    // fitColumns receives a predicate over section numbers; here it picks every column except Leg.
    fitColumns(runnerTable, [](int section) { return section != ScratchedRunnerModel::Leg; });
    auto* runnersCaption = new QLabel(QStringLiteral("&Scratched runners:"), this);
    // The & in each caption gives a mnemonic, so Alt+S moves focus to the runner table and Alt+T
    // to the ticket table through their buddies.
    runnersCaption->setBuddy(runnerTable);
    auto* ticketsCaption = new QLabel(QStringLiteral("&Tickets that change:"), this);
    QTableView* ticketTable =
        tableView(tickets_, QStringLiteral("ChangedTickets"), QStringLiteral("Tickets that change"), this);
    fitColumns(ticketTable, [](int section) {
        return section == ChangedTicketModel::Before || section == ChangedTicketModel::After;
    });
    ticketsCaption->setBuddy(ticketTable);
    // Both readouts are kept as members so shown() can read back their text after the dialog
    // closes.
    paidTwice_ = readout(QStringLiteral("PaidTwice"), paidTwiceText(report), this);
    chance_ = readout(QStringLiteral("Chance"),
                      QStringLiteral("Chance to collect: %1 before, %2 after.")
                          .arg(chanceText(report.chanceBefore), chanceText(report.chanceAfter)),
                      this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setAccessibleName(QStringLiteral("Close"));
    // AcceptRole routes Rebuild through the box's accepted signal, handled below, while Close
    // keeps the rejected path.
    rebuildButton_ = buttons->addButton(QStringLiteral("&Rebuild"), QDialogButtonBox::AcceptRole);
    rebuildButton_->setObjectName(QStringLiteral("Rebuild"));
    rebuildButton_->setAccessibleName(QStringLiteral("Rebuild"));
    rebuildButton_->setToolTip(QStringLiteral("Calculate the bet anew over the runners that remain"));
    rebuildButton_->setAccessibleDescription(rebuildButton_->toolTip());
    // Rebuild stays disabled when nothing the bet holds is scratched, since there is nothing to
    // rebuild over.
    rebuildButton_->setEnabled(!report.scratched.empty());
    // A new bet goes into the tally: a button of its own (Alt+R), never Enter.
    rebuildButton_->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // rebuild_ is set before the signal and accept(), so both a slot on rebuildRequested and a
    // caller reading rebuildChosen() after exec see true.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        rebuild_ = true;
        emit rebuildRequested();
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(runnersCaption);
    layout->addWidget(runnerTable, 1);
    layout->addWidget(ticketsCaption);
    layout->addWidget(ticketTable, 2);
    layout->addWidget(paidTwice_);
    layout->addWidget(chance_);
    layout->addWidget(buttons);
    // Each consecutive pair is linked, so Tab runs runner table, ticket table, paid-twice, chance,
    // Rebuild, then Close.
    const QList<QWidget*> order = {runnerTable, ticketTable, paidTwice_, chance_, rebuildButton_, close};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    runnerTable->setFocus(Qt::OtherFocusReason);
    fitToTitle(this);
    resize(600, 440);
}

const ScratchingsReport& ScratchingsDialog::report() const {
    return runners_->report();
}

// Reads back exactly what the punter saw: every row through rowText, both readout texts and the
// Rebuild flag.
ScratchingsShown ScratchingsDialog::shown() const {
    ScratchingsShown s;
    s.caption = windowTitle();
    for (int row = 0; row < runners_->rowCount(); ++row) {
        s.scratched << runners_->rowText(row);
    }
    for (int row = 0; row < tickets_->rowCount(); ++row) {
        s.tickets << tickets_->rowText(row);
    }
    s.paidTwice = paidTwice_->text();
    s.chance = chance_->text();
    s.rebuild = rebuild_;
    return s;
}

bool showScratchings(QWidget* parent, const PlacedBet& bet, const std::vector<Race>& races) {
    ScratchingsDialog dialog(bet, races, parent);
    bool rebuild = false;
    // With an advance answer the dialog is built but never executed, so its labels and models can
    // still be recorded.
    if (const auto answer = ScratchingsHook::takeNextAnswer()) {
        // Rebuild is pressed as a punter would: only while it is enabled.
        if (*answer && dialog.findChild<QPushButton*>(QStringLiteral("Rebuild"))->isEnabled()) {
            dialog.findChild<QPushButton*>(QStringLiteral("Rebuild"))->click();
        }
        // A true answer while Rebuild is disabled, as with no scratched runner, still yields false
        // here.
        rebuild = dialog.rebuildChosen();
    } else {
        KitCenterWindow(&dialog);
        dialog.exec();
        rebuild = dialog.rebuildChosen();
    }
    // Recorded on both paths, after the choice is final, so the record's rebuild flag matches the
    // return value.
    ScratchingsHook::recordShown(dialog.shown());
    return rebuild;
}

} // namespace norq::ui
