/*
 * Builds the What If dialog and its settling variant, plus the two entry points that run them. The
 * constructor lays out four entry fields, a table of winning combinations and a total label, and
 * connects every field's textChanged to workOut(). workOut() parses winners, dividends and
 * scratchings in that order, stops at the first error through showProblem(), and otherwise fills
 * the model and the total. Together, problem_ and the model's payoff decide givesReturn(), which
 * enables Settle and decides whether askSettlement() returns an answer. showWhatIf() and
 * askSettlement() use a hook's advance answer instead of running the dialog when one is waiting,
 * and record what the dialog showed either way.
 */
#include "whatifdialog.h"

#include "base/conventions.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/titlewidth.h"
#include "ui/shared/qtext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace norq::ui {

namespace {

const QString Caption = QStringLiteral("What If");

// "4 tickets, $40 in all: 1/4,5/6,7/8,9 ..." is too long for a heading; the count and the total do.
QString betHeading(const PlacedBet& bet) {
    // A count of exactly 1 takes the word "ticket"; any other count, 0 included, takes "tickets".
    const auto tickets = static_cast<long long>(bet.split.tickets.size());
    // total() is multiplied by 100 before centsText, so a total of 40 is passed as 4000.
    return QStringLiteral("%1 %2, %3 in all. Enter the winners of each leg: a dead heat as 7+9, an "
                          "abandoned leg as all.")
        .arg(qs(conventions::formatWhole(tickets)),
             tickets == 1 ? QStringLiteral("ticket") : QStringLiteral("tickets"),
             qs(centsText(bet.total() * 100)));
}

// The text as UTF-8, trimmed.
std::string entry(const QString& text) {
    // Because of the trim, a field holding only spaces counts as empty in workOut().
    return text.trimmed().toStdString();
}

// Reads a line edit's current text through the QString overload above.
std::string entry(const QLineEdit* edit) {
    return entry(edit->text());
}

// A field of leg:runner pairs, as norq-bet's options take them.
QLineEdit* legRunnerField(const QString& name, const QString& description, const QString& example,
                          QWidget* parent) {
    // The name serves as both object name and accessible name, and the description as both
    // accessible description and tooltip; the placeholder marks the field as optional.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    edit->setAccessibleDescription(description);
    edit->setToolTip(description);
    edit->setPlaceholderText(QStringLiteral("optional: ") + example);
    return edit;
}

} // namespace

WhatIfDialog::WhatIfDialog(const PlacedBet& bet, QWidget* parent, Kind kind, const QString& caption)
    : QDialog(parent), bet_(bet) {
    // An empty caption falls back to "What If"; the window title and the accessible name share the
    // result.
    const QString title = caption.isEmpty() ? Caption : caption;
    // The object name tells the two kinds apart, whatever caption the caller passes.
    setObjectName(kind == Kind::Settle ? QStringLiteral("SettleDialog") : QStringLiteral("WhatIfDialog"));
    setWindowTitle(title);
    setAccessibleName(title);

    auto* heading = new QLabel(betHeading(bet_), this);
    heading->setWordWrap(true);

    winners_ = new QLineEdit(this);
    winners_->setObjectName(QStringLiteral("Winners"));
    winners_->setAccessibleName(QStringLiteral("Winners"));
    winners_->setAccessibleDescription(QStringLiteral("The winner of each leg, legs separated by /"));
    winners_->setPlaceholderText(QStringLiteral("3/7+9/all/1"));

    dividends_ = new QLineEdit(this);
    dividends_->setObjectName(QStringLiteral("Dividends"));
    dividends_->setAccessibleName(QStringLiteral("Dividends"));
    // Settling stores the return, which the dividends decide: there they are required.
    const bool settling = kind == Kind::Settle;
    dividends_->setAccessibleDescription(
        (settling ? QStringLiteral("Required for settling") : QStringLiteral("Optional")) +
        QStringLiteral(": one dividend for a $1 unit, such as $1,234.50, or one per winning combination, "
                       "several separated by spaces or semicolons"));
    dividends_->setPlaceholderText((settling ? QStringLiteral("required: ") : QStringLiteral("optional: ")) +
                                   QStringLiteral("$1,234.50, or several separated by spaces or ;"));
    // The tooltip copies the description just set, so it also reads "Required" or "Optional"
    // according to the kind.
    dividends_->setToolTip(dividends_->accessibleDescription());

    scratched_ =
        legRunnerField(QStringLiteral("Scratched"),
                       QStringLiteral("Optional: runners scratched after the bet, as leg:runner, several "
                                      "separated by commas"),
                       QStringLiteral("2:7,3:1"), this);
    substitutes_ =
        legRunnerField(QStringLiteral("Substitutes"),
                       QStringLiteral("Optional: the tote's substitute of a leg with a scratched runner, as "
                                      "leg:runner, several separated by commas"),
                       QStringLiteral("2:1"), this);

    // The & in each label gives its field an Alt mnemonic: W, D, r and b.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Winners:"), winners_);
    form->addRow(settling ? QStringLiteral("&Dividends (required):") : QStringLiteral("&Dividends:"),
                 dividends_);
    form->addRow(QStringLiteral("Sc&ratched:"), scratched_);
    form->addRow(QStringLiteral("Su&bstitutes:"), substitutes_);

    model_ = new WinningCombinationModel(this);
    table_ = tableView(model_, QStringLiteral("WinningCombinations"), QStringLiteral("Winning combinations"),
                       this);
    // Only the Combination column stretches; Ticket, Flexi, Dividend and Return keep the width of
    // their widest text.
    fitColumns(table_, [](int section) { return section == WinningCombinationModel::Combination; });

    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("Total"));
    total_->setWordWrap(true);
    total_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // StrongFocus puts the label in the tab chain (see setTabOrder below), so keyboard users can
    // reach and select the return or the problem text.
    total_->setFocusPolicy(Qt::StrongFocus);

    auto* buttons =
        new QDialogButtonBox(kind == Kind::Settle ? QDialogButtonBox::Cancel : QDialogButtonBox::Close, this);
    // In the settling kind the dismissing button is Cancel, otherwise Close; `close` holds
    // whichever one exists.
    QPushButton* close =
        buttons->button(kind == Kind::Settle ? QDialogButtonBox::Cancel : QDialogButtonBox::Close);
    close->setAccessibleName(kind == Kind::Settle ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    // Enter in an entry works nothing out twice and must not close the dialog: only a click, Space on
    // the button or Escape closes it.
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (kind == Kind::Settle) {
        // Settling stores the bet's result for good: a button of its own (Alt+S), never Enter.
        settle_ = buttons->addButton(QStringLiteral("&Settle"), QDialogButtonBox::AcceptRole);
        settle_->setObjectName(QStringLiteral("Settle"));
        settle_->setAccessibleName(QStringLiteral("Settle"));
        settle_->setAutoDefault(false);
        // Accept only when the entries give a return; otherwise the accepted signal leaves the
        // dialog open.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (givesReturn()) {
                accept();
            }
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(table_, 1);
    layout->addWidget(total_);
    layout->addWidget(buttons);

    // Every edit to any of the four fields recomputes the whole answer.
    connect(winners_, &QLineEdit::textChanged, this, &WhatIfDialog::workOut);
    connect(dividends_, &QLineEdit::textChanged, this, &WhatIfDialog::workOut);
    connect(scratched_, &QLineEdit::textChanged, this, &WhatIfDialog::workOut);
    connect(substitutes_, &QLineEdit::textChanged, this, &WhatIfDialog::workOut);
    setTabOrder(winners_, dividends_);
    setTabOrder(dividends_, scratched_);
    setTabOrder(scratched_, substitutes_);
    setTabOrder(substitutes_, table_);
    setTabOrder(table_, total_);
    // The chain ends with Settle and then Cancel in the settling kind, or with Close alone.
    setTabOrder(total_, settle_ != nullptr ? settle_ : close);
    if (settle_ != nullptr) {
        setTabOrder(settle_, close);
    }
    winners_->setFocus(Qt::OtherFocusReason);
    fitToTitle(this);
    resize(560, 420);
    // Runs once with the fields empty, so the total already shows the prompt to enter the winners.
    workOut();
}

void WhatIfDialog::enter(const WhatIfAnswer& answer) {
    winners_->setText(answer.winners);
    dividends_->setText(answer.dividends);
    scratched_->setText(answer.scratched);
    substitutes_->setText(answer.substitutes);
}

void WhatIfDialog::showProblem(const std::string& text) {
    problem_ = qs(text);
    // Capitalises the message's first letter: "enter the winners of each leg." is shown as "Enter
    // the winners of each leg.".
    if (!problem_.isEmpty()) {
        problem_[0] = problem_[0].toUpper();
    }
    // Clears the table so that combinations from an earlier answer do not stay beside the problem.
    model_->setPayoff({});
    total_->setText(problem_);
    total_->setAccessibleName(problem_);
    if (settle_ != nullptr) {
        // A non-empty problem_ already makes givesReturn() false; disabling the button keeps it in
        // step.
        settle_->setEnabled(false);
    }
}

void WhatIfDialog::workOut() {
    // Checked before parsing so that an empty field shows a prompt rather than a parse error.
    if (entry(winners_).empty()) {
        showProblem("enter the winners of each leg.");
        return;
    }
    const Parsed<Result> result = parseResult(entry(winners_));
    if (const auto* e = std::get_if<PayoffError>(&result)) {
        showProblem(e->text);
        return;
    }
    const Parsed<std::vector<Cents>> dividends = parseDividendField(entry(dividends_));
    if (const auto* e = std::get_if<PayoffError>(&dividends)) {
        showProblem(e->text);
        return;
    }
    const Parsed<std::vector<LegScratchings>> scratchings =
        parseScratchings(entry(scratched_), entry(substitutes_), bet_.bet.legCount());
    if (const auto* e = std::get_if<PayoffError>(&scratchings)) {
        showProblem(e->text);
        return;
    }
    const auto& legs = std::get<std::vector<LegScratchings>>(scratchings);
    // An unknown substitute is asked for, never guessed.
    if (const auto unknown = unknownSubstitutes(bet_.split.tickets, legs); !unknown.empty()) {
        // For an unknown substitute in leg 2, this appends " (enter it under Substitutes as 2:R)".
        showProblem(unknownSubstituteText(unknown.front()) + " (enter it under Substitutes as " +
                    conventions::formatWhole(unknown.front().leg) + ":R)");
        return;
    }
    // Without scratchings, the overload without legs is used; otherwise the substituted payoff is
    // computed.
    Parsed<Payoff> answer =
        legs.empty()
            ? payoff(bet_.split, std::get<Result>(result), std::get<std::vector<Cents>>(dividends))
            : payoff(bet_.split, legs, std::get<Result>(result), std::get<std::vector<Cents>>(dividends));
    if (const auto* e = std::get_if<PayoffError>(&answer)) {
        showProblem(e->text);
        return;
    }
    // This is the only place problem_ is cleared, so it stays set until an entry parses and pays
    // off.
    problem_.clear();
    const Payoff& p = std::get<Payoff>(answer);
    // With a total, this reads "Return: " plus the amount; without one, settle_ is non-null only
    // in the settling kind, which chooses the prompt.
    const QString total = p.total   ? QStringLiteral("Return: ") + qs(centsText(*p.total))
                          : settle_ ? QStringLiteral("Enter the dividends: they are required for settling.")
                                    : QStringLiteral("Enter a dividend to see the return.");
    model_->setPayoff(p);
    total_->setText(total);
    total_->setAccessibleName(total);
    if (settle_ != nullptr) {
        settle_->setEnabled(givesReturn());
    }
}

bool WhatIfDialog::givesReturn() const {
    // Both are needed: no pending problem, and a payoff that carries a total.
    return problem_.isEmpty() && model_->payoff().total.has_value();
}

WhatIfShown WhatIfDialog::shown() const {
    WhatIfShown s;
    s.caption = windowTitle();
    // The fields are recorded as typed, untrimmed.
    s.entered = {winners_->text(), dividends_->text(), scratched_->text(), substitutes_->text()};
    s.problem = problem_;
    for (const WinningCombination& c : model_->payoff().combinations) {
        s.lines << qs(payoffLine(c));
    }
    if (givesReturn()) {
        // The total is recorded only when it is a return; a prompt or a problem is left out.
        s.total = total_->text();
    }
    return s;
}

void showWhatIf(QWidget* parent, const PlacedBet& bet) {
    WhatIfDialog dialog(bet, parent);
    // An advance answer is typed into the fields, and the dialog is never executed or shown.
    if (const auto answer = WhatIfHook::takeNextAnswer()) {
        dialog.enter(*answer);
    } else {
        KitCenterWindow(&dialog);
        dialog.exec();
    }
    WhatIfHook::recordShown(dialog.shown());
}

std::optional<WhatIfAnswer> askSettlement(QWidget* parent, const PlacedBet& bet, const QString& caption) {
    WhatIfDialog dialog(bet, parent, WhatIfDialog::Kind::Settle, caption);
    bool settled = false;
    // The outer optional means the hook had an answer; an empty inner one stands for cancelling.
    if (const auto answer = SettleHook::takeNextAnswer()) {
        if (*answer) {
            dialog.enter(**answer);
            // An advance answer settles only if its entries give a return; otherwise it counts as
            // cancelled.
            settled = dialog.givesReturn();
        }
    } else {
        KitCenterWindow(&dialog);
        // Accepting is not enough on its own; the entries must still give a return.
        settled = dialog.exec() == QDialog::Accepted && dialog.givesReturn();
    }
    const WhatIfShown shown = dialog.shown();
    // What was shown is recorded even when nothing is settled.
    SettleHook::recordShown(shown);
    if (!settled) {
        return std::nullopt;
    }
    // The book takes the dividends as a list separated by commas: "$1,234.50" or "12.40 8.10" goes
    // to it as 1234.50 or 12.40,8.10; what the list reads the same way goes as typed.
    WhatIfAnswer answer = shown.entered;
    const Parsed<std::vector<Cents>> field = parseDividendField(entry(answer.dividends));
    const auto* typed = std::get_if<std::vector<Cents>>(&field);
    // Only a field that parses is rewritten. Because whole Parsed values are compared, an error
    // from parseDividends also counts as a difference and leads to the rewrite.
    if (typed != nullptr && parseDividends(entry(answer.dividends)) != Parsed<std::vector<Cents>>(*typed)) {
        answer.dividends = qs(dividendsText(*typed));
    }
    return answer;
}

} // namespace norq::ui
