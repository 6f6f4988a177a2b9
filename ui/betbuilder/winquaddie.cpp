/*
 * Puts the bet builder in a window. The builder holds the betting state, and the window serves as
 * its host for message boxes, the clipboard, the status bar and bet recording. The window also
 * observes the builder and redraws the form or a grid for each aspect it reports. postInit wires
 * the results box, the host shell, the grids, the builder's setUp, the observer link and the
 * controls in that order, then draws the form once. A race day from the host supplies the card and
 * the scratchings. Exit and the close box both ask the builder before finishClose runs its
 * one-time teardown.
 */
#include "winquaddie.h"

#include "betbuildergrids.h"
#include "contextmenus.h"
#include "engine/betrecorder.h"
#include "formaccessibility.h"
#include "geometryreport.h"
#include "pictureedit.h"
#include "resultsbox.h"
#include "routing.h"
#include "ticketnotes.h"
#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/savefile.h"
#include "ui/foundation/windowclasses.h"
#include "ui/raceday/raceday.h"
#include "ui/shared/betfiles.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/closewindow.h"
#include "ui/shared/windowreport.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace norq::ui::betbuilder {
namespace {

// Each push button and the window's method that it calls.
// The push buttons that run the builder's command of the same name; CALC, Clear Tally and Exit are
// the window's own (connectControls).
struct PushButtonCommand {
    Control control;
    // A BetBuilder member taking no arguments, called on the window's builder when the button is
    // clicked.
    void (BetBuilder::*command)();
};
// connectControls connects each entry here to its button, so a builder command with its own button
// needs only a row in this table.
constexpr PushButtonCommand PushButtonCommands[] = {
    {Control::ONCLEARFIRST, &BetBuilder::clearFirstLeg},
    {Control::ONCLEARSECOND, &BetBuilder::clearSecondLeg},
    {Control::ONCLEARTHIRD, &BetBuilder::clearThirdLeg},
    {Control::ONCLEARFOURTH, &BetBuilder::clearFourthLeg},
    {Control::ONFORECASTCOSTS, &BetBuilder::forecastCosts},
    {Control::ONCOPYBETS, &BetBuilder::copyBets},
    {Control::ONCLEARBETS, &BetBuilder::clearBets},
};

QString fromUtf8(std::string_view text) {
    // Built from the view's pointer and length, so the text needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shows a chooser's items and current item; refills only when the items changed.
void showChooser(QComboBox& box, const Choice& chooser) {
    // The items are compared one by one first, so an unchanged list is not cleared and refilled on
    // every form refresh.
    bool same = box.count() == static_cast<int>(chooser.items.size());
    for (int i = 0; same && i < box.count(); ++i) {
        same = box.itemText(i) == QString::fromStdString(chooser.items[static_cast<std::size_t>(i)]);
    }
    // Blocking the box's signals keeps the clear, the refill and setCurrentIndex from sending
    // change signals while the program sets the box.
    const QSignalBlocker blocker(box);
    if (!same) {
        box.clear();
        for (const std::string& item : chooser.items) {
            box.addItem(QString::fromStdString(item));
        }
    }
    box.setCurrentIndex(chooser.current);
}

} // namespace

// The form is built with no parent; postInit later gives it a host sub-window or a top-level
// owner. The builder gets the window as its host.
BetBuilderWindow::BetBuilderWindow(QWidget* owner) : BetBuilderForm(nullptr), builder_(*this) {
    preInit();
    buildForm();
    setObjectName(QStringLiteral("WINQUADDIE"));
    // Because of this attribute, an accepted close deletes the window, so closeEvent finishes the
    // teardown before it accepts.
    setAttribute(Qt::WA_DeleteOnClose);
    postInit(owner);
}

BetBuilderWindow::~BetBuilderWindow() {
    // The builder is detached before the members go, so it cannot call back into a window that is
    // being destroyed or use the deleted results box.
    builder_.setObserver(nullptr);
    builder_.setResultsText(nullptr);
    // The grids let go of the builder's tables and unregister as their event handler. The shell
    // drops a child destroyed without closing from its list itself.
    grids_.reset();
}

void BetBuilderWindow::preInit() {
    // The tote and meeting tables are the builder's, made with it.
}

void BetBuilderWindow::postInit(QWidget* owner) {
    // The builder reads, replaces and appends the results text through this box, which wraps the
    // form's results edit.
    results_ = std::make_unique<ResultsBox>(*resultsEdit());
    builder_.setResultsText(results_.get());
    // host_ is null when the owner is not a child-window shell. The window then becomes a
    // top-level window of the owner, or stays parentless if there is no owner.
    host_ = ChildWindowHost::of(owner);
    if (host_ != nullptr) {
        // The sub-window takes the form's size with its own frame around it.
        host_->HostChildWindow(this)->adjustSize();
    } else if (owner != nullptr) {
        setParent(owner, Qt::Window);
    }
    MoveWindow(this, MoveWinTopLeft);
    if (host_ != nullptr) {
        host_->AddChildWindow(this);
    }
    // The selection grid and the bet list are set up here, before the builder's setUp. The
    // forecast grid is set up only when the builder reports Aspect::Forecast.
    grids_ = std::make_unique<BetBuilderGrids>(builder_, *grid(Control::BBROWSER1),
                                               *grid(Control::BBFORECASTCOSTS), *grid(Control::BBBETLIST));
    grids_->setUpSelectionGrid();
    grids_->setUpBetList();
    builder_.setUp();
    // The observer is linked after setUp, and refreshForm then draws the form once from the state
    // setUp left.
    builder_.setObserver(this);
    connectControls();
    refreshForm();
    // With no host or no race day, no card is taken and no scratchings arrive. takeCard runs once
    // here for the card that is already open.
    if (RaceDay* day = host_ != nullptr ? host_->raceDay() : nullptr) {
        connect(day, &RaceDay::cardChanged, this, &BetBuilderWindow::takeCard);
        connect(day, &RaceDay::scratched, this, &BetBuilderWindow::takeOffScratched);
        takeCard();
    }
    new ContextMenus(builder_, *grid(Control::BBROWSER1), *resultsEdit(), *grid(Control::BBBETLIST), *this);
    // The report reads the geometry through the lambda each time it is asked, so it matches the
    // window as it is then.
    attachWindowReport(*this, [this] { return geometryReport(*this); });
}

void BetBuilderWindow::connectControls() {
    for (const PushButtonCommand& b : PushButtonCommands) {
        // Each lambda captures its member pointer by value, so each table entry becomes one
        // connection that calls that command on the builder.
        connect(button(b.control), &QPushButton::clicked, this,
                [this, command = b.command] { (builder_.*command)(); });
    }
    connect(button(Control::ONCALC), &QPushButton::clicked, this, &BetBuilderWindow::calculate);
    connect(button(Control::ONCLEARTALLY), &QPushButton::clicked, this, &BetBuilderWindow::clearTally);
    connect(button(Control::ONEXIT), &QPushButton::clicked, this, &BetBuilderWindow::exitWindow);
    for (const Control c :
         {Control::RBTTVEXTER, Control::RBTTALLWAYS, Control::RBTQQUADDIE, Control::RBTQTREBLE}) {
        // Only radio controls are passed here, so radioClicked's result is not needed.
        connect(radio(c), &QRadioButton::clicked, this, [this, c] { radioClicked(builder_, c); });
    }
    // activated fires only when the punter chooses an item, not when showChooser sets the box, so
    // the builder is not told back what it set itself.
    connect(chooser(Control::CBXTOTE), &QComboBox::activated, this, &BetBuilderWindow::toteChosen);
    connect(chooser(Control::CBXMEETING), &QComboBox::activated, this, &BetBuilderWindow::meetingChosen);
}

CursorGrid* BetBuilderWindow::selectionGrid() const {
    return grid(Control::BBROWSER1);
}

void BetBuilderWindow::calculate() {
    // The note on the tickets lasts until the next CALC, whichever window makes it.
    const int bets = builder_.BetCounter();
    builder_.calculate();
    note_.show(host_, builder_.BetCounter() != bets ? calcNote(builder_) : QString(), true);
}

void BetBuilderWindow::clearTally() {
    builder_.clearTally();
    // A refused confirmation leaves the counter above zero, so the note stays.
    if (builder_.BetCounter() == 0) {
        note_.show(host_, QString(), true); // no bet left for the note to speak of
    }
}

void BetBuilderWindow::exitWindow() {
    if (!builder_.confirmExit()) {
        return;
    }
    exitConfirmed_ = true; // the question is not asked a second time as the window closes
    ui::closeWindow(this);
}

void BetBuilderWindow::toteChosen(int index) {
    // The builder receives the chosen item's text, not its index.
    builder_.toteSelected(chooser(Control::CBXTOTE)->itemText(index).toStdString());
}

void BetBuilderWindow::meetingChosen(int index) {
    builder_.meetingSelected(chooser(Control::CBXMEETING)->itemText(index).toStdString());
}

void BetBuilderWindow::takeCard() {
    // host_ is not checked here: this slot is connected, and called from postInit, only when the
    // host has a race day. The selection grid is redrawn after the new races are in place.
    builder_.session().setRaces(cardRaces(host_->raceDay()));
    chance_.forget();
    grids_->refreshSelectionGrid();
}

void BetBuilderWindow::takeOffScratched(const std::vector<Scratching>& runners) {
    // Like takeCard, this is connected only when the host has a race day.
    RaceDay* day = host_->raceDay();
    const Bet bet = builder_.session().bet();
    // The race day finds the marks on scratched runners in the current bet's legs. The builder
    // takes them off, and the race day is then told which marks went.
    const std::vector<ScratchedMark> marks = day->scratchedMarks(bet.legs);
    builder_.takeOffMarks(marks);
    day->unmarked(marks);
    // The tallied bets that the scratchings affect are reported to the race day under this
    // window's title.
    day->affectedBets(norq::affectedBets(windowTitle().toStdString(), builder_.session().tally(),
                                         day->firstRace(), runners));
}

void BetBuilderWindow::followChance() {
    // After a close, finishClose has already cleared the note, so a late change cannot bring it
    // back.
    if (!closed_) {
        chance_.follow(host_, note_, builder_.session());
    }
}

// --- What the builder asks of its host ---------------------------------------------------------

void BetBuilderWindow::KitMessageAlert(std::string_view text, std::string_view caption) {
    ui::KitMessageAlert(text, caption, nullptr);
}

bool BetBuilderWindow::KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton) {
    return ui::KitMessageYesNo(text, caption, defaultButton, nullptr);
}

void BetBuilderWindow::focus(Control c) {
    control(c)->setFocus(Qt::OtherFocusReason);
}

void BetBuilderWindow::setClipboardText(std::string_view text) {
    copyBetsText(this, fromUtf8(text));
}

void BetBuilderWindow::statusMessage(std::string_view text) {
    // Without a host shell there is no status bar, and the message is dropped.
    if (host_ != nullptr) {
        host_->ShowStatusMessage(fromUtf8(text));
    }
}

std::int64_t BetBuilderWindow::recordBet(const PlacedBet& bet, std::optional<double> chance) {
    BetRecorder* recorder = host_ != nullptr ? host_->betRecorder() : nullptr;
    // With no host or no recorder, the bet gets book id 0.
    return recorder != nullptr ? recorder->recordBet(bet, chance) : 0;
}

void BetBuilderWindow::voidBet(std::int64_t bookId) {
    // Voiding does nothing when no recorder can be reached, in line with recordBet returning 0.
    if (BetRecorder* recorder = host_ != nullptr ? host_->betRecorder() : nullptr) {
        recorder->voidBet(bookId);
    }
}

// --- Showing the builder's state ---------------------------------------------------------------

void BetBuilderWindow::changed(Aspect aspect) {
    // Every aspect ends in followChance, so the chance note follows every change the builder
    // reports.
    switch (aspect) {
    case Aspect::Form:
        refreshForm();
        break;
    case Aspect::Forecast:
        // Each time the builder reports a new forecast, the forecast grid is set up again in full.
        grids_->setUpForecastGrid();
        break;
    case Aspect::SelectionGrid:
        grids_->refreshSelectionGrid();
        break;
    case Aspect::BetListFooter:
        grids_->refreshInvestedFooter();
        break;
    }
    followChance();
}

void BetBuilderWindow::tallyEdited(const TallyEdit& edit) {
    grids_->tallyEdited(edit);
}

void BetBuilderWindow::refreshForm() {
    // The radios are set from the builder's state rather than left as clicked, so the form shows
    // whatever the builder settled on.
    radio(Control::RBTTVEXTER)->setChecked(builder_.vexterChosen());
    radio(Control::RBTTALLWAYS)->setChecked(builder_.allWaysChosen());
    radio(Control::RBTQQUADDIE)->setChecked(builder_.quaddieChosen());
    radio(Control::RBTQTREBLE)->setChecked(builder_.trebleChosen());
    showChooser(*chooser(Control::CBXTOTE), builder_.toteChooser());
    showChooser(*chooser(Control::CBXMEETING), builder_.meetingChooser());
    // The combination counts are shown as doubles through the form's field pictures, while the
    // units field uses the picture the builder supplies.
    edit(Control::SLEAFTERVEXTER)
        ->show(static_cast<double>(builder_.afterVexterCombinations()),
               formFieldSpec(Control::SLEAFTERVEXTER));
    edit(Control::SLEALLWAYS)
        ->show(static_cast<double>(builder_.allWaysCombinations()), formFieldSpec(Control::SLEALLWAYS));
    edit(Control::SLEDOLLARS2INVEST)
        ->show(builder_.dollarsToInvest(), formFieldSpec(Control::SLEDOLLARS2INVEST));
    edit(Control::SLEUNITS2INVEST)->show(builder_.unitsToInvest(), builder_.unitsFieldSpec());
    fixedText(Control::FTUNITS2INVEST)->setText(QString::fromStdString(builder_.unitsCaption()));
    renameLabelledControls(*this);
    const bool fourth = builder_.fourthLegShown();
    fixedText(Control::FTLEG4)->setVisible(fourth);
    button(Control::ONCLEARFOURTH)->setVisible(fourth);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void BetBuilderWindow::showEvent(QShowEvent* event) {
    // Only a flag is set here, and paintEvent moves the focus after the window has been painted.
    focusPending_ = true;
    BetBuilderForm::showEvent(event);
}

void BetBuilderWindow::paintEvent(QPaintEvent* event) {
    BetBuilderForm::paintEvent(event);
    if (focusPending_) {
        // The first paint after a show puts the keyboard focus on the Vexter button, once.
        focusPending_ = false;
        radio(Control::RBTTVEXTER)->setFocus(Qt::OtherFocusReason);
    }
}

void BetBuilderWindow::closeEvent(QCloseEvent* event) {
    // Closed by the platform (close box, Ctrl+F4, Close All) with bets in it: nothing saves them,
    // so ask as Exit does. A refusal keeps the window open and registered.
    if (!closed_ && !exitConfirmed_ && !builder_.confirmClose()) {
        event->ignore();
        return;
    }
    // The teardown comes before the close is accepted, because an accepted close deletes the
    // window.
    finishClose();
    event->accept();
}

void BetBuilderWindow::finishClose() {
    // The teardown runs only once, however many close events arrive.
    if (closed_) {
        return;
    }
    closed_ = true;
    note_.show(host_, QString());
    if (host_ != nullptr) {
        host_->DeleteChildWindow(this);
    }
    if (grids_) {
        // The grids stop taking grid events now; the destructor releases them later.
        grids_->unregisterEventHandler();
    }
}

void registerBetBuilderWindow() {
    // Each request for WINQUADDIE builds a new window for the given owner.
    registerWindowClass(QStringLiteral("WINQUADDIE"),
                        [](QWidget* owner) -> QWidget* { return new BetBuilderWindow(owner); });
}

} // namespace norq::ui::betbuilder
