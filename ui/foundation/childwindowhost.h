#pragma once

#include <QList>
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace norq {
class BetRecorder;
}

namespace norq::ui {

class RaceDay;

// What the shell offers its child windows. The shell (ShellWindow) implements it; a child reaches
// it through its owner with ChildWindowHost::of(owner) and so needs nothing of the app layer.
//
// The contract with a child that the Close All command should reach:
//   - at the end of its own construction it calls AddChildWindow(this) once;
//   - first thing when it closes (in its closeEvent, once it accepts) it calls
//     DeleteChildWindow(this).
// A child refuses to close by ignoring its closeEvent; it then stays open and registered, and
// CloseAllChildren returns false. A registered child that is destroyed without unregistering is
// dropped from the list all the same, so the list never holds a dangling window.
class ChildWindowHost {
public:
    virtual ~ChildWindowHost() = default;

    // Hosts the widget in a new MDI sub-window of the shell (deleted on close) and returns it; a
    // widget already hosted keeps its sub-window. The widget is not shown yet.
    virtual QMdiSubWindow* HostChildWindow(QWidget* child) = 0;

    // Appends the window to the child list; no check for duplicates.
    virtual void AddChildWindow(QWidget* child) = 0;
    // Removes the first entry that is this window; does nothing when it is not in the list.
    virtual void DeleteChildWindow(QWidget* child) = 0;
    // The child list itself, in order of registration.
    virtual const QList<QWidget*>& GetChildWindows() const = 0;
    // Asks every registered child to close, first to last; true when the list is empty afterwards.
    virtual bool CloseAllChildren() = 0;
    // True when a registered child has a caption equal, character for character, to the
    // window's caption.
    virtual bool IsChildOpen(const QWidget* window) const = 0;
    // A note from a child for the status bar, shown until replaced; an empty text removes it. A
    // host without a status bar ignores it.
    virtual void ShowStatusNote(const QString& text) { (void)text; }
    // A passing message for the status bar (what a command did), shown over the note for a while
    // or until a menu description replaces it. A host without a status bar ignores it.
    virtual void ShowStatusMessage(const QString& text) { (void)text; }
    // Where the bet builders keep the bets they calculate; nullptr when nothing records them.
    virtual BetRecorder* betRecorder() { return nullptr; }
    // The race day the bet builders work on: the open race card and the race of the first leg
    // (ui/raceday/raceday.h); nullptr when the host offers none.
    virtual RaceDay* raceDay() { return nullptr; }

    // The host behind an owner widget (the shell or a widget inside it), or nullptr.
    static ChildWindowHost* of(QWidget* owner);
};

} // namespace norq::ui
