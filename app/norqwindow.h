#pragma once

#include "norq/version.h"
#include "ui/foundation/childwindowhost.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMenu;

namespace norq::ui {
class BookSession;
class RaceDay;
namespace book {
class BetBookWindow;
}
} // namespace norq::ui

namespace norq::app {

class HelpWindow;
class ShellStatusBar;

// The program's one frame window: an MDI shell with the menu "EmptyShellMenu", its accelerators,
// a status bar with the keyboard state and a clock, and the link to the help file. It holds no
// business logic; the bet builder windows and the Bet Book open inside it. It owns the program's
// bet book session and the race day (the open race card) that the bet builders share.
class ShellWindow : public QMainWindow, public norq::ui::ChildWindowHost {
    Q_OBJECT

public:
    static constexpr const char* Caption = build::ProgramName;
    static constexpr char HelpFile[] = "NORQ.HLP";
    static constexpr char LeaveQuestion[] = "Are you sure you want to leave?";
    // Closes the active child window, whichever of its controls has the focus.
    static constexpr char CloseChildKey[] = "Ctrl+F4";

    // Builds the window with its properties (first at (15, 543), 423 x 287), then PostInit puts it
    // over the screen's available area (the full screen where nothing else claims a part of it).
    explicit ShellWindow(QWidget* owner = nullptr);
    ~ShellWindow() override;

    // The child list (see ChildWindowHost for the contract with children).
    QMdiSubWindow* HostChildWindow(QWidget* child) override;
    void AddChildWindow(QWidget* child) override;
    void DeleteChildWindow(QWidget* child) override;
    const QList<QWidget*>& GetChildWindows() const override;
    bool CloseAllChildren() override;
    bool IsChildOpen(const QWidget* window) const override;
    void ShowStatusNote(const QString& text) override;
    void ShowStatusMessage(const QString& text) override;
    norq::BetRecorder* betRecorder() override;
    norq::ui::RaceDay* raceDay() override { return raceDay_; }

    // Shows the shell as start-up does: maximised, so that under a window manager the frame fits
    // the screen's available area with the status bar on the screen. Without a window manager
    // nothing changes the geometry PostInit gave: the shell covers the screen exactly.
    void showOnScreen();

    // Asks the shell to close; the close passes through QueryClose.
    void FileExit();
    void FileClose();
    // The exit confirmation: true only when the user answered Yes.
    bool QueryClose();

    // Help by keyword: "Index", "HelpIndex" and "HelpOnHelp".
    void HelpIndex();
    void HelpContents();
    void HelpUsingHelp();

    // The Bet Book window, one at a time: a second choice brings the open one to the front. A book
    // that could not be opened is explained in a box instead.
    void BetBook();

    // File, "Open Race Card…": asks for the file, reads it, then asks which race the bets' first
    // leg is. A card that breaks a rule is refused in a box naming the file, the place and the
    // rule, and whatever was open stays.
    void OpenRaceCard();
    // File, "Reload Race Card": reads the same file again. What it newly scratches is taken off the
    // windows' marks, and the marks taken off are listed in one box. A card that no longer reads
    // changes nothing and says why; without a card the status bar says there is none.
    void ReloadRaceCard();

    void WindowCascade();
    void WindowTile();
    void WindowArrangeIcons();
    void WindowIcon();

    // Runs a menu command: the shell's method of that name, or else a new window of the class of
    // that name with the shell as owner. A name that is neither leaves a note in the status bar
    // and returns false.
    bool RunCommand(const QString& command);

    // The menu item of that id (separators and popups included: a popup's menuAction()).
    QAction* menuItem(int id) const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    ShellStatusBar* shellStatusBar() const { return statusBar_; }
    // The help window, once help has been asked for.
    HelpWindow* helpWindow() const;
    // The program's bet book; start-up opens it after the first frame.
    norq::ui::BookSession* bookSession() const { return bookSession_; }
    // The open Bet Book window, if any.
    norq::ui::book::BetBookWindow* betBookWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PostInit();
    void buildMenu();
    void buildAccelerators();
    void updateWindowMenu();
    void showHelp(const QString& keyword);
    void openWindowOfClass(const QString& name);
    void childDestroyed(QObject* child);
    void closeActiveChild();
    void focusAfterChildClosed();
    void bookProblem(const QString& why);
    void raceCardChanged();

    QMdiArea* mdiArea_ = nullptr;
    ShellStatusBar* statusBar_ = nullptr;
    QPointer<HelpWindow> helpWindow_;
    norq::ui::BookSession* bookSession_ = nullptr;
    QPointer<norq::ui::book::BetBookWindow> betBook_;
    norq::ui::RaceDay* raceDay_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QHash<int, QAction*> items_;
    QList<QKeySequence> accelerators_;
    QKeySequence closeChildKey_;
    QList<QWidget*> children_;
};

} // namespace norq::app

using norq::app::ShellWindow;
