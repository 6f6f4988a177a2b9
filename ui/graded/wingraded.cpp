// The graded bet builder's form: its controls, their names for a screen reader and their layout.
#include "wingraded.h"

#include "gradedmodels.h"
#include "gradedreport.h"
#include "selectionmodel.h"
#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/windowclasses.h"
#include "ui/raceday/raceday.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/chooserbox.h"
#include "ui/shared/gradelook.h"
#include "ui/shared/qcolour.h"
#include "ui/shared/windowreport.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace norq::graded {

namespace {

constexpr const char* LegCaptions[] = {"Ist Leg", "2nd Leg", "3rd Leg", "4th Leg"};
constexpr const char* ClearCaptions[] = {"Clear 1st", "Clear 2nd", "Clear 3rd", "Clear 4th"};
constexpr const char* ClearDescriptions[] = {"Clear contents of FIRST Leg", "Clear Contents of SECOND Leg",
                                             "Clear contents of THIRD Leg", "Clear contents of FOURTH Leg"};

// A control's object name, accessible name and tool-tip in one place.
template <class W> W* named(W* widget, const char* name, const QString& accessible, const QString& tip = {}) {
    // The object name is what the window report and scripts find a control by; the accessible name
    // is what a screen reader says.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
    // An empty tip leaves whatever tool-tip the widget already has.
    if (!tip.isEmpty()) {
        widget->setToolTip(tip);
    }
    return widget;
}

QPushButton* button(const char* name, const char* caption, const char* description) {
    // The caption doubles as the accessible name, and the description becomes the tool-tip.
    auto* b = new QPushButton(QString::fromLatin1(caption));
    b->setAutoDefault(true); // Enter presses the button that has the focus
    return named(b, name, QString::fromLatin1(caption), QString::fromLatin1(description));
}

// A legend entry: the words in the colours of a grade, set in a pair so they read in any palette.
QLabel* legend(const char* name, const QString& words, const GradeLook& look) {
    // The words double as the accessible name, so the legend reads aloud as it looks.
    auto* l = named(new QLabel(words), name, words);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    // Without auto-fill, the Window colour set below would not be painted behind the words.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, qcolour(look.background));
    p.setColor(QPalette::WindowText, qcolour(look.text));
    l->setPalette(p);
    return l;
}

QTableView* table(const char* name, const QString& accessible) {
    auto* view = named(new QTableView, name, accessible);
    // These read-only tables select one whole row at a time and are never edited in place.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of moving between cells.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

GradedWindow::GradedWindow(QWidget* owner) {
    // The object name matches the class name registered at the end of this file and the report's
    // "window WINGRADED" line.
    setObjectName(QStringLiteral("WINGRADED"));
    setWindowTitle(QStringLiteral("Graded Quaddie"));
    setAccessibleName(QStringLiteral("Graded Quaddie"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before the models are made, because the ticket model's constructor refreshes from the
    // builder at once.
    builder_.setTicketType(TicketType::Structure);
    // The models must exist before buildForm, which hands them to their views; each has the window
    // as parent but is deleted by hand in the destructor.
    selection_ = new SelectionModel(builder_, this);
    forecast_ = new ForecastModel(builder_, this);
    tickets_ = new TicketModel(builder_, this);
    tally_ = new TallyModel(builder_, this);
    buildForm();
    connectControls();
    // Runs only once the controls exist and are connected, so the builder's first state reaches
    // them.
    selectionsChanged();
    refreshTally();

    host_ = ui::ChildWindowHost::of(owner);
    if (host_ != nullptr) {
        // Inside a host, the window lives in the host's child window, which is then sized to fit
        // the form.
        host_->HostChildWindow(this)->adjustSize();
    } else if (owner != nullptr) {
        // With no host but an owner, the window becomes a top-level window of its own that stays
        // tied to the owner.
        setParent(owner, Qt::Window);
    }
    ui::MoveWindow(this, ui::MoveWinTopLeft);
    if (host_ != nullptr) {
        // Added to the host only after it has been placed.
        host_->AddChildWindow(this);
    }
    // The card and the scratchings are followed only where a host offers a race day; takeCard runs
    // at once to pick up a card that is already loaded.
    if (ui::RaceDay* day = host_ != nullptr ? host_->raceDay() : nullptr) {
        connect(day, &ui::RaceDay::cardChanged, this, &GradedWindow::takeCard);
        connect(day, &ui::RaceDay::scratched, this, &GradedWindow::takeOffScratched);
        takeCard();
    }
    // The report is built on demand each time it is asked for, from the window as it then stands.
    ui::attachWindowReport(*this, [this] { return gradedReport(*this); });
}

void GradedWindow::takeCard() {
    // Expects a host with a race day: the constructor connects this slot, and calls it, only in
    // that case.
    builder_.setRaces(ui::cardRaces(host_->raceDay()));
    chance_.forget(); // the note follows the next change, as in the bet builder
    // A new card can change which runners are scratched or outside their race's field, so every
    // cell is repainted.
    selection_->allChanged();
    tickets_->refresh(); // the structure panel's chances
    refreshCover();
}

void GradedWindow::takeOffScratched(const std::vector<Scratching>& runners) {
    ui::RaceDay* day = host_->raceDay();
    // Only scratched runners that fall within this bet's legs come back as marks.
    const std::vector<ScratchedMark> marks = day->scratchedMarks(builder_.bet().legs);
    for (const ScratchedMark& mark : marks) {
        // Each of those runners loses its grade in the builder.
        builder_.grade(mark.leg, mark.runner, GradeAction::Unmark);
    }
    // The grid is repainted and the selections are reworked only when something was unmarked, but
    // the race day is still told below, even with no marks.
    if (!marks.empty()) {
        selection_->allChanged();
        selectionsChanged();
    }
    day->unmarked(marks);
    // The race day hears which tallied bets the scratchings touch, with the window title naming
    // where those bets come from.
    day->affectedBets(
        norq::affectedBets(windowTitle().toStdString(), builder_.tally(), day->firstRace(), runners));
}

void GradedWindow::followChance() {
    // Nothing is followed once the window has been closed.
    if (!closed_) {
        chance_.follow(host_, note_, builder_);
    }
}

GradedWindow::~GradedWindow() {
    // The models read the builder, which goes before the child widgets do: the views let go first.
    for (QTableView* view : {grid_, ticketView_, forecastView_, tallyView_}) {
        view->setModel(nullptr);
    }
    // As children of the window, the models would otherwise be deleted by the QWidget destructor,
    // which runs after the builder member is gone; deleting a child removes it from its parent, so
    // it is not deleted twice.
    delete selection_;
    delete forecast_;
    delete tickets_;
    delete tally_;
}

void GradedWindow::buildForm() {
    // Three columns sit under the top row: the selections over the tally on the left, the
    // structure in the middle and the stake panel on the right.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildSelections());
    left->addWidget(buildTally(), 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(buildStructurePanel(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildStakePanel(), 1);
    columns->addLayout(left);
    // Only the middle column takes spare width.
    columns->addLayout(middle, 1);
    columns->addLayout(right);

    auto* form = new QVBoxLayout(this);
    form->addWidget(buildTopRow());
    // The columns take any spare height, while the top row keeps its own.
    form->addLayout(columns, 1);
}

QWidget* GradedWindow::buildTopRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // No margins of its own, because the form's layout already has them.
    layout->setContentsMargins(0, 0, 0, 0);

    auto* type = named(new QGroupBox(QStringLiteral("Treble or Quaddie")), "GBXTREBLEORQUADDIE",
                       QStringLiteral("Treble or Quaddie"));
    auto* typeLayout = new QVBoxLayout(type);
    quaddie_ = named(new QRadioButton(QStringLiteral("&Quaddie")), "RBTQQUADDIE", QStringLiteral("Quaddie"),
                     QStringLiteral("Quaddie Bet"));
    treble_ = named(new QRadioButton(QStringLiteral("&Treble")), "RBTQTREBLE", QStringLiteral("Treble"),
                    QStringLiteral("Treble Bet"));
    // Quaddie is the bet type checked at first.
    quaddie_->setChecked(true);
    typeLayout->addWidget(quaddie_);
    typeLayout->addWidget(treble_);
    layout->addWidget(type);

    // Each chooser sits in its own column under a label that is its buddy; the lambda adds to the
    // row's layout by reference, so it is only used within this method.
    auto chooser = [&](const char* name, const char* caption, const char* description) {
        auto* box =
            named(new ui::ChooserBox, name, QString::fromLatin1(caption), QString::fromLatin1(description));
        auto* label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(box);
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(box);
        layout->addLayout(column);
        return box;
    };
    tote_ = chooser("CBXTOTE", "Tote", "Select the Tote for this Bet");
    meeting_ = chooser("CBXMEETING", "Meeting", "Select the Meeting Code for this Bet");
    // The tote box is filled from the builder's list and set to the builder's current entry; the
    // meeting box is not filled here.
    for (const std::string& t : builder_.tote().items) {
        tote_->addItem(QString::fromStdString(t));
    }
    tote_->setCurrentIndex(builder_.tote().current);

    auto* forecast = button("ONFORECASTCOSTS", "Forecast Costs",
                            "Forecast Costs - Displays List of Bet Options Dollars/Percentage/Units");
    auto* exit = button("ONEXIT", "Exit", "Exit Program");
    connect(forecast, &QPushButton::clicked, this, &GradedWindow::forecastCosts);
    connect(exit, &QPushButton::clicked, this, &GradedWindow::exitWindow);
    layout->addWidget(forecast);
    // The stretch pushes Exit to the right end of the row.
    layout->addStretch(1);
    layout->addWidget(exit);
    return row;
}

QWidget* GradedWindow::buildSelections() {
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Leg columns sit close together, 2 pixels apart.
    layout->setHorizontalSpacing(2);

    grid_ = named(
        new QTableView, "BBROWSER1", QStringLiteral("Runners"),
        QStringLiteral("A, B or C grades the runner, Space marks it B or unmarks it, Delete unmarks it, "
                       "a double click or Enter cycles B, A, C, unmarked; the leg's menu on the Menu key"));
    grid_->setModel(selection_);
    // The grid shows a cursor but selects nothing: a runner's state is its colour, which comes
    // from the model.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cells fit three digits plus 8 pixels, and gaps take a third of that; if "888" is 21 pixels
    // wide, a cell is 29 pixels and a gap 9.
    const int cell = fontMetrics().horizontalAdvance(QStringLiteral("888")) + 8;
    for (int c = 0; c < SelectionModel::Grid.columns(); ++c) {
        grid_->setColumnWidth(c, SelectionModel::isGap(c) ? cell / 3 : cell);
    }
    const int rowHeight = fontMetrics().height() + 4;
    // Lowered so the default section size set next may be smaller than the style's minimum.
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The fixed size adds up the columns, the rows and the frame on both sides, so with the scroll
    // bars off the whole grid shows at once.
    int width = 2 * grid_->frameWidth();
    for (int c = 0; c < SelectionModel::Grid.columns(); ++c) {
        width += grid_->columnWidth(c);
    }
    grid_->setFixedSize(width, RunnerGrid::Rows * rowHeight + 2 * grid_->frameWidth());
    // The cursor starts on leg 1, runner 1.
    grid_->setCurrentIndex(selection_->cellOf(1, 1));
    // Both the grid and its viewport are filtered, since keys arrive at the view and mouse clicks
    // at its viewport.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);

    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        const auto i = static_cast<std::size_t>(leg - 1);
        // The name is a temporary string, but named copies it into a QString before the statement
        // ends.
        auto* label = named(new QLabel(QString::fromLatin1(LegCaptions[i])),
                            ("FTLEG" + std::to_string(leg)).c_str(), QString::fromLatin1(LegCaptions[i]));
        label->setAlignment(Qt::AlignCenter);
        legLabels_ << label;
        // Grid layout rows: 0 holds the leg labels, 1 the runner grid spanning all legs, 2 the
        // clear buttons and 3 the legend.
        layout->addWidget(label, 0, static_cast<int>(i));
        auto* clear =
            button(("ONCLEAR" + std::to_string(leg)).c_str(), ClearCaptions[i], ClearDescriptions[i]);
        clearLeg_ << clear;
        layout->addWidget(clear, 2, static_cast<int>(i));
        // leg is captured by value, so each button clears its own leg.
        connect(clear, &QPushButton::clicked, this, [this, leg] { clearLeg(leg); });
    }
    layout->addWidget(grid_, 1, 0, 1, QuaddieLegs);

    auto* legendBox = named(new QGroupBox(QStringLiteral("Colour Legend for Selections")), "GBXLEGEND",
                            QStringLiteral("Colour Legend for Selections"));
    auto* legendLayout = new QGridLayout(legendBox);
    // The legend takes its colours from gradeLook, the same source as the grid's cells, so the two
    // always agree.
    legendLayout->addWidget(legend("FTNOTSELECTED", QStringLiteral("Not Selected"), gradeLook(std::nullopt)),
                            0, 0);
    legendLayout->addWidget(legend("FTSELECTED", QStringLiteral("Selected: B"), gradeLook(Grade::B)), 0, 1);
    legendLayout->addWidget(legend("FTTOPRATER", QStringLiteral("Top Rater: A"), gradeLook(Grade::A)), 1, 0);
    legendLayout->addWidget(legend("FTROUGHIE", QStringLiteral("Roughie: C"), gradeLook(Grade::C)), 1, 1);
    layout->addWidget(legendBox, 3, 0, 1, QuaddieLegs);
    return box;
}

QWidget* GradedWindow::buildStructurePanel() {
    auto* box =
        named(new QGroupBox(QStringLiteral("Structure")), "GBXSTRUCTURE", QStringLiteral("Structure"));
    auto* layout = new QVBoxLayout(box);

    auto countRow = [&](const char* name, const QString& before, const QString& after, const QString& whole) {
        auto* spin = named(new QSpinBox, name, whole);
        // A count of legs can run from 0 up to QuaddieLegs.
        spin->setRange(0, QuaddieLegs);
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(before);
        label->setBuddy(spin);
        row->addWidget(label);
        row->addWidget(spin);
        row->addWidget(new QLabel(after));
        row->addStretch(1);
        layout->addLayout(row);
        return spin;
    };
    atLeastA_ =
        countRow("SPNATLEASTA", QStringLiteral("At &least"), QStringLiteral("legs won by an A runner"),
                 QStringLiteral("At least [k] legs won by an A runner"));
    atMostC_ = countRow("SPNATMOSTC", QStringLiteral("At &most"), QStringLiteral("legs won by a C runner"),
                        QStringLiteral("At most [m] legs won by a C runner"));
    // The spin boxes start from the builder's own counts.
    atLeastA_->setValue(builder_.atLeastA());
    atMostC_->setValue(builder_.atMostC());

    terms_ = named(
        new QLineEdit, "SLETERMS", QStringLiteral("Terms"),
        QStringLiteral("Terms such as a>=2,c<=1: grades a, b, c, then >=, <= or =, then a number of legs; "
                       "when given they take the place of the two counts"));
    terms_->setPlaceholderText(QStringLiteral("a>=2,c<=1"));
    auto* termsRow = new QHBoxLayout;
    auto* termsLabel = new QLabel(QStringLiteral("T&erms"));
    termsLabel->setBuddy(terms_);
    termsRow->addWidget(termsLabel);
    termsRow->addWidget(terms_, 1);
    layout->addLayout(termsRow);

    cover_ = named(new QLabel, "FTCOVER", QStringLiteral("Combinations covered"));
    cover_->setWordWrap(true);
    // The cover text can be selected and reached with Tab, so keyboard and screen reader users can
    // read it.
    cover_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    cover_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(cover_);

    ticketView_ = table("BBTICKETS", QStringLiteral("Tickets"));
    ticketView_->setModel(tickets_);
    ticketView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wide enough for every caption of a ticket table without a card, plus 60 pixels.
    ticketView_->setMinimumWidth(fontMetrics().horizontalAdvance(
                                     QStringLiteral("No. Leg 1 Leg 2 Leg 3 Leg 4 Combinations Stake Flexi")) +
                                 60);
    layout->addWidget(ticketView_, 1);
    return box;
}

QWidget* GradedWindow::buildStakePanel() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* forecastBox = named(new QGroupBox(QStringLiteral("Forecast Costs per $1 Unit")), "GBXFORECASTCOSTS",
                              QStringLiteral("Forecast Costs per $1 Unit"));
    auto* forecastLayout = new QVBoxLayout(forecastBox);
    // The forecast view's keys and clicks are filtered like the grid's, on both the view and its
    // viewport.
    forecastView_ = table("BBFORECASTCOSTS", QStringLiteral("ForeCast Costs"));
    forecastView_->setModel(forecast_);
    forecastView_->setToolTip(QStringLiteral("Enter or a double click takes the row's cost as the stake; "
                                             "F2 shows how it splits into tickets; digits go to the "
                                             "first row costing that many dollars"));
    forecastView_->installEventFilter(this);
    // Leaves room for the widest row, such as "200.00%" beside a cost of 99,999,999, plus 40
    // pixels.
    forecastView_->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Perc 200.00% 99,999,999")) + 40);
    forecastView_->viewport()->installEventFilter(this);
    forecastLayout->addWidget(forecastView_);
    layout->addWidget(forecastBox, 1);

    // Each field sits centred under a label that is its buddy.
    auto edit = [&](const char* name, const char* caption, const char* description) {
        auto* field =
            named(new QLineEdit, name, QString::fromLatin1(caption), QString::fromLatin1(description));
        field->setAlignment(Qt::AlignCenter);
        auto* label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
        return field;
    };
    dollars_ = edit("SLEDOLLARS2INVEST", "$'s To Invest", "Your Dollars to Invest on this Bet");
    // Accepts up to nine whole-dollar digits and at most two decimals, so "125.50" and "40" pass
    // while "1.234" does not; an empty field also passes.
    dollars_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\d{0,9}(\.\d{0,2})?)")), dollars_));
    units_ = edit("SLEUNITS2INVEST", "Perc To Invest", "Units or Percentage Bet");
    units_->setReadOnly(true);

    auto* calc = button("ONCALC", "CALC", "Caclulate Bets");
    auto* copy = button("ONCOPYBETS", "Copy TAB Bets", "Copy Bets to ClipBoard");
    auto* clear = button("ONCLEARBETS", "Clear TAB Bets", "Clear Bets List");
    connect(calc, &QPushButton::clicked, this, &GradedWindow::calculate);
    connect(copy, &QPushButton::clicked, this, &GradedWindow::copyBets);
    connect(clear, &QPushButton::clicked, this, &GradedWindow::clearBets);
    layout->addWidget(calc);
    layout->addWidget(copy);
    layout->addWidget(clear);

    results_ = named(new QPlainTextEdit, "MLERESULTS", QStringLiteral("TAB Bets"));
    // Tab moves focus out of the results instead of typing a tab character.
    results_->setTabChangesFocus(true);
    // No wrapping, so each line of the results stays on one line.
    results_->setLineWrapMode(QPlainTextEdit::NoWrap);
    results_->setToolTip(QStringLiteral("Save TAB Bets As… on the Menu key"));
    // Filtered like the tables, on both the edit and its viewport.
    results_->installEventFilter(this);
    results_->viewport()->installEventFilter(this);
    layout->addWidget(results_, 1);
    return box;
}

QWidget* GradedWindow::buildTally() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    tallyView_ = table("BBBETLIST", QStringLiteral("Bet List"));
    tallyView_->setModel(tally_);
    tallyView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tallyView_->setToolTip(
        QStringLiteral("Export Tally As CSV…, What If… (Ctrl+I), Coverage… (Ctrl+G) and Scratchings… "
                       "(Ctrl+K) on the Menu key; Enter, Delete or a double click deletes a bet"));
    tallyView_->installEventFilter(this);
    tallyView_->viewport()->installEventFilter(this);
    auto* label = new QLabel(QStringLiteral("Bet List"));
    label->setBuddy(tallyView_);
    layout->addWidget(label);
    layout->addWidget(tallyView_, 1);
    auto* foot = new QHBoxLayout;
    tallyTotal_ = named(new QLabel, "FTINVESTED", QStringLiteral("Total invested"));
    auto* clear = button("ONCLEARTALLY", "Clear Tally", "Clear the Bets Tally");
    connect(clear, &QPushButton::clicked, this, &GradedWindow::clearTally);
    foot->addWidget(tallyTotal_, 1);
    foot->addWidget(clear);
    layout->addLayout(foot);

    // The payoff dialogs by key from anywhere in the window.
    auto shortcut = [this](const QString& keys, void (GradedWindow::*command)()) {
        // Each action belongs to the window rather than to a menu, so its shortcut works without
        // any menu being shown.
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(keys));
        // The shortcut fires while focus is anywhere inside the window, and not from other
        // windows.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
    };
    shortcut(QStringLiteral("Ctrl+I"), &GradedWindow::whatIf);
    shortcut(QStringLiteral("Ctrl+G"), &GradedWindow::coverage);
    shortcut(QStringLiteral("Ctrl+K"), &GradedWindow::scratchings);
    shortcut(QStringLiteral("Ctrl+Shift+G"), &GradedWindow::suggestBet);
    return box;
}

void registerGradedWindow() {
    // The factory makes a new window for each request, and WA_DeleteOnClose, set in the
    // constructor, frees it when it closes.
    ui::registerWindowClass(QStringLiteral("WINGRADED"),
                            [](QWidget* owner) -> QWidget* { return new GradedWindow(owner); });
}

} // namespace norq::graded
