/*
 * Builds the Coverage dialog for a placed bet: a ticket table over the bet's split, a bar picture
 * filled from coverageBars, a line on how many of the marked runners' combinations the tickets
 * cover, the uncovered description and a Close button. coverageBars turns each ticket into a
 * covered bar with its combinations and flexi in hundredths, and adds one hollow bar when some
 * combinations are uncovered. showCoverage builds the dialog and runs it modally unless
 * CoverageHook holds an advance answer. Either way it records what shown() reports, whose picture
 * text is the bars' labels and values joined.
 */
#include "coveragedialog.h"

#include "base/conventions.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/titlewidth.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/qtext.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace norq::ui {

namespace {

const QString Caption = QStringLiteral("Coverage");

// The singular is used only for exactly one: 1 gives "1 combination", while 0 and 2 both give the
// plural.
QString combinationsText(long long count) {
    return qs(conventions::formatWhole(count)) +
           (count == 1 ? QStringLiteral(" combination") : QStringLiteral(" combinations"));
}

} // namespace

// Tickets and stakes are read at the same index, so the split's stakes must have at least one
// entry per ticket.
std::vector<CoveragePicture::Bar> coverageBars(const PlacedBet& bet, const Coverage& coverage,
                                               const std::vector<std::optional<double>>& chances) {
    std::vector<CoveragePicture::Bar> bars;
    for (std::size_t i = 0; i < bet.split.tickets.size(); ++i) {
        const long long combinations = bet.split.tickets[i].combinations();
        const long long flexi = flexiHundredths(bet.split.stakes.stakes[i], combinations);
        QString value = combinationsText(combinations) + QStringLiteral(", ") + qs(flexiText(flexi));
        // chances may be empty (no card) or shorter than the tickets; tickets past its end get no
        // chance text instead of an out-of-range read.
        if (i < chances.size()) {
            value += QStringLiteral(", chance ") + chanceText(chances[i]);
        }
        // The label counts from 1 (i + 1) while the stake and chance use the index from 0.
        bars.push_back(
            {QStringLiteral("Ticket ") + qs(conventions::formatWhole(static_cast<long long>(i + 1))),
             combinations, flexi, true, value});
    }
    // The uncovered bar has covered false and flexi 0, so the picture leaves it out of its shading
    // ranks; it is skipped when the tickets cover every marked combination.
    if (coverage.uncovered > 0) {
        bars.push_back({QStringLiteral("Uncovered"), coverage.uncovered, 0, false,
                        combinationsText(coverage.uncovered)});
    }
    return bars;
}

CoverageDialog::CoverageDialog(const PlacedBet& bet, const std::vector<std::optional<double>>& chances,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CoverageDialog"));
    setWindowTitle(Caption);
    setAccessibleName(Caption);

    model_ = new TicketModel(bet.split, this);
    table_ = tableView(model_, QStringLiteral("Tickets"), QStringLiteral("Tickets"), this);
    // The legs share the room left; the figures keep their width.
    fitColumns(table_, [this](int section) { return model_->column(section) == TicketModel::Column::Leg; });
    // The table shows every ticket without scrolling and takes no more room: the bet builder makes at
    // most one ticket per leg.
    table_->resizeRowsToContents();
    // Header, the frame on both sides and every row height after resizeRowsToContents: with three
    // tickets the table is exactly the header plus three rows tall.
    int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
    for (int row = 0; row < model_->rowCount(); ++row) {
        height += table_->rowHeight(row);
    }
    table_->setFixedHeight(height);

    // The qualification is needed because the local name being declared already hides the function
    // inside its own initializer.
    const Coverage coverage = norq::coverage(bet);
    std::vector<CoveragePicture::Bar> bars = coverageBars(bet, coverage, chances);
    // Built before the bars are moved into setBars below, giving e.g. "Ticket 1: …; Uncovered: 4
    // combinations" as the picture's accessible description, which shown() later reports.
    QStringList described;
    for (const CoveragePicture::Bar& bar : bars) {
        described << bar.label + QStringLiteral(": ") + bar.value;
    }
    picture_ = new CoveragePicture(this);
    picture_->setObjectName(QStringLiteral("CoveragePicture"));
    picture_->setAccessibleName(QStringLiteral("Coverage picture"));
    picture_->setAccessibleDescription(described.join(QStringLiteral("; ")));
    picture_->setToolTip(QStringLiteral("One bar per ticket, as long as its combinations; the stronger the "
                                        "shade, the higher its flexi percentage"));
    picture_->setBars(std::move(bars));

    uncovered_ = new QLabel(qs(coverage.description), this);
    uncovered_->setObjectName(QStringLiteral("Uncovered"));
    uncovered_->setWordWrap(true);
    // The accessible name repeats the text, and strong focus lets keyboard users reach and select
    // it.
    uncovered_->setAccessibleName(uncovered_->text());
    uncovered_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    uncovered_->setFocusPolicy(Qt::StrongFocus);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setAccessibleName(QStringLiteral("Close"));
    // Close ends the dialog through reject; showCoverage does not read exec's result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* marked = new QLabel(QStringLiteral("Of the marked runners' ") + combinationsText(coverage.marked) +
                                  QStringLiteral(", the tickets cover ") +
                                  qs(conventions::formatWhole(coverage.covered)) + QStringLiteral(":"),
                              this);
    marked->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(marked);
    layout->addWidget(picture_);
    layout->addWidget(uncovered_);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // Tab runs table, picture, description, Close, and focus starts on Close.
    setTabOrder(table_, picture_);
    setTabOrder(picture_, uncovered_);
    setTabOrder(uncovered_, close);
    close->setFocus(Qt::OtherFocusReason);
    fitToTitle(this);
    // Whatever width fitToTitle chose, the dialog is then resized to 620 pixels wide at the height
    // its layout asks for.
    resize(620, sizeHint().height());
}

// Each ticket row is the model's rowText, so it matches the table's cells.
CoverageShown CoverageDialog::shown() const {
    CoverageShown s;
    s.caption = windowTitle();
    for (int row = 0; row < model_->rowCount(); ++row) {
        s.tickets << model_->rowText(row);
    }
    s.uncovered = uncovered_->text();
    s.picture = picture_->accessibleDescription();
    return s;
}

void showCoverage(QWidget* parent, const PlacedBet& bet, const std::vector<std::optional<double>>& chances) {
    CoverageDialog dialog(bet, chances, parent);
    // With an advance answer the dialog is built but neither centred nor shown; what it shows is
    // recorded in both cases, after exec returns when it ran.
    if (!CoverageHook::takeNextAnswer()) {
        KitCenterWindow(&dialog);
        dialog.exec();
    }
    CoverageHook::recordShown(dialog.shown());
}

} // namespace norq::ui
