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
#include "ui/shared/closewindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace norq::ui::betbuilder {
namespace {

// Each push button and the window's method that it calls.
struct PushButtonHandler {
    Control control;
    void (WINQUADDIE::*handler)();
};
constexpr PushButtonHandler PushButtonHandlers[] = {
    {Control::ONCLEARFIRST, &WINQUADDIE::ONCLEARFIRST},
    {Control::ONCLEARSECOND, &WINQUADDIE::ONCLEARSECOND},
    {Control::ONCLEARTHIRD, &WINQUADDIE::ONCLEARTHIRD},
    {Control::ONCLEARFOURTH, &WINQUADDIE::ONCLEARFOURTH},
    {Control::ONFORECASTCOSTS, &WINQUADDIE::ONFORECASTCOSTS},
    {Control::ONCALC, &WINQUADDIE::ONCALC},
    {Control::ONCOPYBETS, &WINQUADDIE::ONCOPYBETS},
    {Control::ONCLEARBETS, &WINQUADDIE::ONCLEARBETS},
    {Control::ONEXIT, &WINQUADDIE::ONEXIT},
    {Control::ONCLEARTALLY, &WINQUADDIE::ONCLEARTALLY},
};

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shows a chooser's items and current item; refills only when the items changed.
void showChooser(QComboBox& box, const Chooser& chooser) {
    bool same = box.count() == static_cast<int>(chooser.items.size());
    for (int i = 0; same && i < box.count(); ++i) {
        same = box.itemText(i) == QString::fromStdString(chooser.items[static_cast<std::size_t>(i)]);
    }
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

WINQUADDIE::WINQUADDIE(QWidget* owner) : WINQUADDIE_QX(nullptr), builder_(*this) {
    PREINIT();
    buildForm();
    setObjectName(QStringLiteral("WINQUADDIE"));
    setAttribute(Qt::WA_DeleteOnClose);
    POSTINIT(owner);
}

WINQUADDIE::~WINQUADDIE() {
    builder_.setObserver(nullptr);
    builder_.setResultsText(nullptr);
    // The grids let go of the builder's tables and unregister as their event handler. The shell
    // drops a child destroyed without closing from its list itself.
    grids_.reset();
}

void WINQUADDIE::PREINIT() {
    // The tote and meeting tables are the builder's, made with it.
}

void WINQUADDIE::POSTINIT(QWidget* owner) {
    results_ = std::make_unique<ResultsBox>(*resultsEdit());
    builder_.setResultsText(results_.get());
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
    grids_ = std::make_unique<BetBuilderGrids>(builder_, *grid(Control::BBROWSER1),
                                               *grid(Control::BBFORECASTCOSTS), *grid(Control::BBBETLIST));
    grids_->SETUPBROWSERVEXTER();
    grids_->SETUPBROWSERBETLIST();
    builder_.SETUP();
    builder_.setObserver(this);
    connectControls();
    refreshForm();
    new ContextMenus(builder_, *grid(Control::BBROWSER1), *resultsEdit(), *grid(Control::BBBETLIST), *this);
    GeometryReport::attachIfAsked(*this);
}

void WINQUADDIE::connectControls() {
    for (const PushButtonHandler& b : PushButtonHandlers) {
        connect(button(b.control), &QPushButton::clicked, this, b.handler);
    }
    for (const Control c :
         {Control::RBTTVEXTER, Control::RBTTALLWAYS, Control::RBTQQUADDIE, Control::RBTQTREBLE}) {
        connect(radio(c), &QRadioButton::clicked, this, [this, c] { BUTTONCLICK(builder_, c); });
    }
    connect(chooser(Control::CBXTOTE), &QComboBox::activated, this, &WINQUADDIE::toteChosen);
    connect(chooser(Control::CBXMEETING), &QComboBox::activated, this, &WINQUADDIE::meetingChosen);
}

NORQBBROWSER* WINQUADDIE::BBROWSER1() const {
    return grid(Control::BBROWSER1);
}

void WINQUADDIE::ONCLEARFIRST() {
    builder_.ONCLEARFIRST();
}
void WINQUADDIE::ONCLEARSECOND() {
    builder_.ONCLEARSECOND();
}
void WINQUADDIE::ONCLEARTHIRD() {
    builder_.ONCLEARTHIRD();
}
void WINQUADDIE::ONCLEARFOURTH() {
    builder_.ONCLEARFOURTH();
}
void WINQUADDIE::ONFORECASTCOSTS() {
    // A new forecast replaces the builder's table; the old one closes as it goes, which lets the
    // grid go, and the builder's notice binds the new one.
    builder_.ONFORECASTCOSTS();
}
void WINQUADDIE::ONCALC() {
    // The note on the tickets lasts until the next CALC.
    const int bets = builder_.BetCounter();
    builder_.ONCALC();
    showStatusNote(builder_.BetCounter() != bets ? calcNote(builder_) : QString());
}

void WINQUADDIE::showStatusNote(const QString& text) {
    if (host_ != nullptr && (noteShown_ || !text.isEmpty())) {
        host_->ShowStatusNote(text);
    }
    noteShown_ = !text.isEmpty();
}
void WINQUADDIE::ONCOPYBETS() {
    builder_.ONCOPYBETS();
}
void WINQUADDIE::ONCLEARBETS() {
    builder_.ONCLEARBETS();
}
void WINQUADDIE::ONCLEARTALLY() {
    builder_.ONCLEARTALLY();
}

void WINQUADDIE::ONEXIT() {
    if (!builder_.ONEXIT()) {
        return;
    }
    exitConfirmed_ = true; // the question is not asked a second time as the window closes
    ui::closeWindow(this);
}

void WINQUADDIE::toteChosen(int index) {
    builder_.toteSelected(chooser(Control::CBXTOTE)->itemText(index).toStdString());
}

void WINQUADDIE::meetingChosen(int index) {
    builder_.meetingSelected(chooser(Control::CBXMEETING)->itemText(index).toStdString());
}

// --- What the builder asks of its host ---------------------------------------------------------

void WINQUADDIE::KitMessageAlert(std::string_view text, std::string_view caption) {
    ui::KitMessageAlert(text, caption, nullptr);
}

bool WINQUADDIE::KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton) {
    return ui::KitMessageYesNo(text, caption, defaultButton, nullptr);
}

void WINQUADDIE::focus(Control c) {
    control(c)->setFocus(Qt::OtherFocusReason);
}

void WINQUADDIE::setClipboardText(std::string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(fromUtf8(text));
    if (host_ != nullptr) {
        const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
        host_->ShowStatusMessage(writtenNote(lineCount(bytes), u"line", u"lines", u"copied"));
    }
}

std::int64_t WINQUADDIE::recordBet(const PlacedBet& bet) {
    BetRecorder* recorder = host_ != nullptr ? host_->betRecorder() : nullptr;
    return recorder != nullptr ? recorder->recordBet(bet) : 0;
}

void WINQUADDIE::voidBet(std::int64_t bookId) {
    if (BetRecorder* recorder = host_ != nullptr ? host_->betRecorder() : nullptr) {
        recorder->voidBet(bookId);
    }
}

// --- Showing the builder's state ---------------------------------------------------------------

void WINQUADDIE::changed(Aspect aspect) {
    switch (aspect) {
    case Aspect::Form:
        refreshForm();
        break;
    case Aspect::Forecast:
        grids_->SETUPBROWSERFORECASTS();
        break;
    case Aspect::SelectionGrid:
        grids_->refreshSelectionGrid();
        break;
    case Aspect::BetListFooter:
        grids_->refreshInvestedFooter();
        break;
    }
}

void WINQUADDIE::tallyEdited(const TallyEdit& edit) {
    grids_->tallyEdited(edit);
}

void WINQUADDIE::refreshForm() {
    radio(Control::RBTTVEXTER)->setChecked(builder_.RBTTVEXTER());
    radio(Control::RBTTALLWAYS)->setChecked(builder_.RBTTALLWAYS());
    radio(Control::RBTQQUADDIE)->setChecked(builder_.RBTQQUADDIE());
    radio(Control::RBTQTREBLE)->setChecked(builder_.RBTQTREBLE());
    showChooser(*chooser(Control::CBXTOTE), builder_.CBXTOTE());
    showChooser(*chooser(Control::CBXMEETING), builder_.CBXMEETING());
    edit(Control::SLEAFTERVEXTER)
        ->show(static_cast<double>(builder_.SLEAFTERVEXTER()), formFieldSpec(Control::SLEAFTERVEXTER));
    edit(Control::SLEALLWAYS)
        ->show(static_cast<double>(builder_.SLEALLWAYS()), formFieldSpec(Control::SLEALLWAYS));
    edit(Control::SLEDOLLARS2INVEST)
        ->show(builder_.SLEDOLLARS2INVEST(), formFieldSpec(Control::SLEDOLLARS2INVEST));
    edit(Control::SLEUNITS2INVEST)->show(builder_.SLEUNITS2INVEST(), builder_.unitsFieldSpec());
    fixedText(Control::FTUNITS2INVEST)->setText(QString::fromStdString(builder_.FTUNITS2INVEST()));
    renameLabelledControls(*this);
    const bool fourth = builder_.fourthLegShown();
    fixedText(Control::FTLEG4)->setVisible(fourth);
    button(Control::ONCLEARFOURTH)->setVisible(fourth);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void WINQUADDIE::showEvent(QShowEvent* event) {
    focusPending_ = true;
    WINQUADDIE_QX::showEvent(event);
}

void WINQUADDIE::paintEvent(QPaintEvent* event) {
    WINQUADDIE_QX::paintEvent(event);
    if (focusPending_) {
        // The first paint after a show puts the keyboard focus on the Vexter button, once.
        focusPending_ = false;
        radio(Control::RBTTVEXTER)->setFocus(Qt::OtherFocusReason);
    }
}

void WINQUADDIE::closeEvent(QCloseEvent* event) {
    // Closed by the platform (close box, Ctrl+F4, Close All) with bets in it: nothing saves them,
    // so ask as Exit does. A refusal keeps the window open and registered.
    if (!closed_ && !exitConfirmed_ && !builder_.confirmClose()) {
        event->ignore();
        return;
    }
    CLOSE();
    event->accept();
}

void WINQUADDIE::CLOSE() {
    if (closed_) {
        return;
    }
    closed_ = true;
    showStatusNote(QString());
    if (host_ != nullptr) {
        host_->DeleteChildWindow(this);
    }
    if (grids_) {
        grids_->unregisterEventHandler();
    }
}

void registerBetBuilderWindow() {
    registerWindowClass(QStringLiteral("WINQUADDIE"),
                        [](QWidget* owner) -> QWidget* { return new WINQUADDIE(owner); });
}

} // namespace norq::ui::betbuilder
