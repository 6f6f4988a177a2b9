#include "norqwindow.h"

#include "helpwindow.h"
#include "shellmenu.h"
#include "shellstatusbar.h"
#include "ui/book/betbookwindow.h"
#include "ui/book/booksession.h"
#include "ui/book/settlebet.h"
#include "ui/foundation/filedialog.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/windowclasses.h"
#include "ui/raceday/firstracequestion.h"
#include "ui/raceday/raceday.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace norq::app {
namespace {

// How long a child's passing status-bar message stays.
constexpr int StatusMessageMs = 10000;

constexpr char OpenCardCaption[] = "Open Race Card";
constexpr char ReloadCardCaption[] = "Reload Race Card";
constexpr char CardFilter[] = "Race cards (*.json *.csv);;All files (*)";
constexpr char NoCardText[] = "No race card is open: File, Open Race Card… (Ctrl+O) opens one";

QString text(const char* value) {
    return QString::fromUtf8(value);
}

QKeySequence keyOf(const QKeyEvent& key) {
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
}

} // namespace

ShellWindow::ShellWindow(QWidget* owner) : QMainWindow(owner) {
    setObjectName(QStringLiteral("NORQWINDOW"));
    setWindowTitle(text(Caption));
    move(15, 543);
    resize(423, 287);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &ShellWindow::updateWindowMenu);

    statusBar_ = new ShellStatusBar(this);
    setStatusBar(statusBar_);

    bookSession_ = new norq::ui::BookSession(this);
    connect(bookSession_, &norq::ui::BookSession::problemFound, this, &ShellWindow::bookProblem);

    raceDay_ = new norq::ui::RaceDay(this);
    connect(raceDay_, &norq::ui::RaceDay::cardChanged, this, &ShellWindow::raceCardChanged);

    buildMenu();
    buildAccelerators();
    raceCardChanged();
    qApp->installEventFilter(this);
    PostInit();
}

ShellWindow::~ShellWindow() {
    qApp->removeEventFilter(this);
    // The children die with the MDI area after this body has run; neither they nor the area's
    // activation notices may call back into a shell half gone.
    disconnect(mdiArea_, nullptr, this, nullptr);
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        disconnect(sub, &QObject::destroyed, this, nullptr);
    }
    for (QWidget* child : std::as_const(children_)) {
        disconnect(child, &QObject::destroyed, this, nullptr);
    }
    children_.clear();
}

void ShellWindow::PostInit() {
    children_.clear();
    statusBar_->start();
    // The whole screen where nothing else claims a part of it; under a window manager the frame
    // and any panels are taken off as the shell shows itself maximised (showOnScreen).
    setGeometry(norq::ui::FullWinArea());
}

void ShellWindow::showOnScreen() {
    showMaximized();
}

void ShellWindow::buildMenu() {
    QHash<int, QMenu*> popups;
    for (const ShellMenuItem& item : EmptyShellMenu) {
        QMenu* parentMenu = item.parent == 0 ? nullptr : popups.value(item.parent);
        if (item.id == 0) {
            if (parentMenu != nullptr) {
                parentMenu->addSeparator();
            }
            continue;
        }
        QAction* action = nullptr;
        if (item.popup) {
            QMenu* menu = menuBar()->addMenu(text(item.caption));
            popups.insert(item.id, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu != nullptr ? parentMenu->addAction(text(item.caption))
                                           : menuBar()->addAction(text(item.caption));
            const QString command = text(item.command);
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
        action->setObjectName(text(item.command));
        action->setData(item.id);
        action->setStatusTip(text(item.description));
        action->setWhatsThis(text(item.helpContext));
        items_.insert(item.id, action);
    }
    windowMenu_ = popups.value(WindowPopupId);
    connect(windowMenu_, &QMenu::aboutToShow, this, &ShellWindow::updateWindowMenu);
}

void ShellWindow::buildAccelerators() {
    closeChildKey_ = QKeySequence(text(CloseChildKey));
    // Window-wide, so they also work while a child window has the focus.
    for (const ShellAccelerator& accelerator : EmptyShellMenu_Accelerator) {
        const QKeySequence key(text(accelerator.key));
        accelerators_.append(key);
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setObjectName(text(accelerator.key));
        // The item's command even while the item is disabled, so that the key says why it does
        // nothing (Reload Race Card without a card).
        const QString command = items_.value(accelerator.item)->objectName();
        connect(shortcut, &QShortcut::activated, this, [this, command] { RunCommand(command); });
    }
}

// The shell's accelerators win over a focused control, as they do on the platform the program was
// designed for: a text field would otherwise take Ctrl+A as Select All (which stays on its context
// menu). Qt first offers a key to the focused widget as a ShortcutOverride; declining the offer
// here, for widgets of this window only, lets the shortcut map run the accelerator.
//
// Ctrl+F4 goes the other way: no shortcut of the shell's (a sub-window's own Close shortcut would
// make it ambiguous, and the platform may give Close another key), and no control of a child
// (a grid, a button, a chooser) may keep it. Its override is taken here, so that it arrives as a
// key press, which this filter sees before the control does.
bool ShellWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!key || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    const QKeySequence pressed = keyOf(*static_cast<QKeyEvent*>(event));
    if (pressed == closeChildKey_ && mdiArea_->activeSubWindow() != nullptr) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            closeActiveChild();
        }
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && accelerators_.contains(pressed)) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ShellWindow::closeActiveChild() {
    if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
        active->close();
    }
}

// The focus must not stay with a window that is gone: it goes to the child that is active now
// (or the first one left), to the control in it that last had the focus, else to the shell.
void ShellWindow::focusAfterChildClosed() {
    if (!isActiveWindow() && QApplication::activeWindow() != nullptr) {
        return; // a modal box or another window has it
    }
    QMdiSubWindow* next = mdiArea_->activeSubWindow();
    if (next == nullptr && !mdiArea_->subWindowList().isEmpty()) {
        next = mdiArea_->subWindowList().constFirst();
        mdiArea_->setActiveSubWindow(next);
    }
    QWidget* child = next != nullptr ? next->widget() : nullptr;
    if (child == nullptr) {
        mdiArea_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && child->isAncestorOf(focused)) {
        return;
    }
    QWidget* last = child->focusWidget();
    (last != nullptr ? last : child)->setFocus(Qt::OtherFocusReason);
}

// The Window popup lists the open child windows after its own items, the active one checked.
void ShellWindow::updateWindowMenu() {
    if (windowMenu_ == nullptr) {
        return;
    }
    for (QAction* action : std::as_const(windowListActions_)) {
        windowMenu_->removeAction(action);
        action->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    windowListActions_.append(windowMenu_->addSeparator());
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        const QString label = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                          : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction* action = windowMenu_->addAction(label);
        action->setCheckable(true);
        action->setChecked(window == mdiArea_->activeSubWindow());
        const QPointer<QMdiSubWindow> target = window;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) {
                mdiArea_->setActiveSubWindow(target);
            }
        });
        windowListActions_.append(action);
        ++number;
    }
}

QAction* ShellWindow::menuItem(int id) const {
    return items_.value(id);
}

HelpWindow* ShellWindow::helpWindow() const {
    return helpWindow_.data();
}

bool ShellWindow::RunCommand(const QString& command) {
    using Method = void (ShellWindow::*)();
    static const QHash<QString, Method> methods{
        {QStringLiteral("FileExit"), &ShellWindow::FileExit},
        {QStringLiteral("FileClose"), &ShellWindow::FileClose},
        {QStringLiteral("BetBook"), &ShellWindow::BetBook},
        {QStringLiteral("OpenRaceCard"), &ShellWindow::OpenRaceCard},
        {QStringLiteral("ReloadRaceCard"), &ShellWindow::ReloadRaceCard},
        {QStringLiteral("HelpIndex"), &ShellWindow::HelpIndex},
        {QStringLiteral("HelpContents"), &ShellWindow::HelpContents},
        {QStringLiteral("HelpUsingHelp"), &ShellWindow::HelpUsingHelp},
        {QStringLiteral("WindowCascade"), &ShellWindow::WindowCascade},
        {QStringLiteral("WindowTile"), &ShellWindow::WindowTile},
        {QStringLiteral("WindowArrangeIcons"), &ShellWindow::WindowArrangeIcons},
        {QStringLiteral("WindowIcon"), &ShellWindow::WindowIcon},
    };
    if (const auto found = methods.constFind(command); found != methods.constEnd()) {
        (this->*found.value())();
        return true;
    }
    if (command == QLatin1String("CloseAllChildren")) {
        CloseAllChildren();
        return true;
    }
    if (norq::ui::isWindowClassRegistered(command)) {
        openWindowOfClass(command);
        return true;
    }
    statusBar_->showMessage(tr("%1 is not available in this build.").arg(command), 5000);
    return false;
}

void ShellWindow::openWindowOfClass(const QString& name) {
    QWidget* window = norq::ui::createWindowOfClass(name, this);
    if (window == nullptr) {
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // Owned here for the length of the modal run; a dialog that deletes itself on close
        // clears the pointer.
        const QPointer<QDialog> guard = dialog;
        dialog->exec();
        delete guard.data();
        return;
    }
    QMdiSubWindow* sub = HostChildWindow(window);
    sub->show();
    window->show();
}

QMdiSubWindow* ShellWindow::HostChildWindow(QWidget* child) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()); sub && sub->widget() == child) {
        return sub;
    }
    QMdiSubWindow* sub = mdiArea_->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Once the sub-window is gone and the area has chosen the next active one.
    connect(sub, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &ShellWindow::focusAfterChildClosed); });
    return sub;
}

void ShellWindow::AddChildWindow(QWidget* child) {
    if (child == nullptr) {
        return;
    }
    children_.append(child);
    connect(child, &QObject::destroyed, this, &ShellWindow::childDestroyed, Qt::UniqueConnection);
}

void ShellWindow::DeleteChildWindow(QWidget* child) {
    const qsizetype index = children_.indexOf(child);
    if (index < 0) {
        return;
    }
    children_.removeAt(index);
    if (!children_.contains(child)) {
        disconnect(child, &QObject::destroyed, this, &ShellWindow::childDestroyed);
    }
}

// A child destroyed without unregistering must not stay in the list as a dangling pointer.
void ShellWindow::childDestroyed(QObject* child) {
    children_.removeIf([child](const QWidget* entry) { return static_cast<const QObject*>(entry) == child; });
}

const QList<QWidget*>& ShellWindow::GetChildWindows() const {
    return children_;
}

bool ShellWindow::CloseAllChildren() {
    // Children take themselves off the real list while they close, so walk a copy. Each entry is
    // guarded: closing one child may destroy another.
    QList<QPointer<QWidget>> copy;
    for (QWidget* child : std::as_const(children_)) {
        copy.append(child);
    }
    for (const QPointer<QWidget>& child : std::as_const(copy)) {
        if (!child) {
            continue;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
        if (sub != nullptr && sub->widget() == child) {
            sub->close();
        } else {
            child->close();
        }
    }
    return children_.isEmpty();
}

bool ShellWindow::IsChildOpen(const QWidget* window) const {
    if (window == nullptr) {
        return false;
    }
    const QString caption = window->windowTitle();
    return std::any_of(children_.cbegin(), children_.cend(),
                       [&caption](const QWidget* child) { return child->windowTitle() == caption; });
}

void ShellWindow::ShowStatusNote(const QString& text) {
    statusBar_->setNote(text);
}

void ShellWindow::ShowStatusMessage(const QString& text) {
    // It passes, and the note under it shows again.
    statusBar_->showMessage(text, StatusMessageMs);
}

norq::BetRecorder* ShellWindow::betRecorder() {
    return bookSession_;
}

void ShellWindow::FileExit() {
    close();
}

void ShellWindow::FileClose() {
    close();
}

bool ShellWindow::QueryClose() {
    return norq::ui::KitMessageYesNo(text(LeaveQuestion), text(Caption), norq::ui::YesNoDefaultYes, this);
}

void ShellWindow::closeEvent(QCloseEvent* event) {
    if (QueryClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void ShellWindow::showHelp(const QString& keyword) {
    if (!helpWindow_) {
        helpWindow_ = new HelpWindow(text(HelpFile), this);
        // Beside the work rather than over the menu: the top-right corner of the shell.
        norq::ui::MoveWindow(helpWindow_, norq::ui::MoveWinTopRight);
    }
    helpWindow_->showKeyword(keyword);
}

void ShellWindow::HelpIndex() {
    showHelp(QStringLiteral("Index"));
}

void ShellWindow::HelpContents() {
    showHelp(QStringLiteral("HelpIndex"));
}

void ShellWindow::HelpUsingHelp() {
    showHelp(QStringLiteral("HelpOnHelp"));
}

norq::ui::book::BetBookWindow* ShellWindow::betBookWindow() const {
    return betBook_.data();
}

void ShellWindow::BetBook() {
    if (betBook_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(betBook_->parentWidget())) {
            mdiArea_->setActiveSubWindow(sub);
        }
        betBook_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool told = bookSession_->isOpened();
    bookSession_->open(); // at once, when chosen before start-up got to it; says so if it fails
    norq::ui::Book* book = bookSession_->book();
    if (book == nullptr) {
        if (told) {
            norq::ui::KitMessageAlert(bookSession_->problem(),
                                      QString::fromLatin1(norq::ui::book::BetBookWindow::Caption), this);
        }
        return;
    }
    betBook_ = new norq::ui::book::BetBookWindow(this, *book);
    connect(bookSession_, &norq::ui::BookSession::betsChanged, betBook_.data(),
            &norq::ui::book::BetBookWindow::refresh);
    connect(betBook_.data(), &norq::ui::book::BetBookWindow::settleRequested, this,
            [this](qint64 id) { norq::ui::settleBet(this, *bookSession_, id); });
    QMdiSubWindow* sub = HostChildWindow(betBook_);
    sub->show();
    betBook_->show();
}

// Once per session, in a box and in the status bar, where it stays: the program goes on without
// recording.
void ShellWindow::bookProblem(const QString& why) {
    statusBar_->setNote(why);
    norq::ui::KitMessageAlert(why, text(Caption), this);
}

void ShellWindow::OpenRaceCard() {
    const QString path = norq::ui::KitOpenFileName(this, text(OpenCardCaption), text(CardFilter));
    if (path.isEmpty()) {
        return;
    }
    auto read = norq::ui::RaceDay::read(path);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        norq::ui::KitMessageAlert(QString::fromStdString(*refusal), text(OpenCardCaption), this);
        return;
    }
    const norq::RaceCard& card = std::get<norq::RaceCard>(read);
    const std::optional<int> first = norq::ui::KitAskFirstRace(this, card, norq::suggestedFirstRace(card));
    if (first) {
        raceDay_->open(std::move(std::get<norq::RaceCard>(read)), path, *first);
    }
}

void ShellWindow::ReloadRaceCard() {
    if (!raceDay_->hasCard()) {
        statusBar_->showMessage(text(NoCardText), StatusMessageMs);
        return;
    }
    const norq::ui::RaceDay::Reloaded reloaded = raceDay_->reload();
    if (!reloaded.refusal.empty()) {
        norq::ui::KitMessageAlert(QString::fromStdString(reloaded.refusal) +
                                      tr("\n\nThe race card stays as it was last read."),
                                  text(ReloadCardCaption), this);
        return;
    }
    const auto count = static_cast<int>(reloaded.scratched.size());
    statusBar_->showMessage(count == 0   ? tr("Race card read again: no runner newly scratched")
                            : count == 1 ? tr("Race card read again: 1 runner newly scratched")
                                         : tr("Race card read again: %1 runners newly scratched").arg(count),
                            StatusMessageMs);
    // One box for what every window did: the marks it took off, then the tallies' bets.
    std::string message = norq::unmarkedText(reloaded.unmarked);
    if (const std::string bets = norq::affectedBetsText(reloaded.affected); !bets.empty()) {
        message += (message.empty() ? "" : "\n\n") + bets;
    }
    if (!message.empty()) {
        norq::ui::KitMessageAlert(QString::fromStdString(message), text(ReloadCardCaption), this);
    }
}

// The status bar names the open card, and only an open card can be read again.
void ShellWindow::raceCardChanged() {
    statusBar_->setCard(raceDay_->summary());
    if (QAction* reload = items_.value(ReloadRaceCardId)) {
        reload->setEnabled(raceDay_->hasCard());
    }
}

void ShellWindow::WindowCascade() {
    mdiArea_->cascadeSubWindows();
}

void ShellWindow::WindowTile() {
    mdiArea_->tileSubWindows();
}

// Lines the minimised children up along the bottom of the client area.
void ShellWindow::WindowArrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (window->isMinimized()) {
            const QSize size = window->size();
            window->move(x, mdiArea_->viewport()->height() - size.height());
            x += size.width();
        }
    }
}

void ShellWindow::WindowIcon() {
    WindowArrangeIcons();
}

} // namespace norq::app
