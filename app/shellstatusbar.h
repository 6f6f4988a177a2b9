#pragma once

#include <QDateTime>
#include <QStatusBar>

#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace norq::app {

// The lock keys as the platform reports them.
struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    bool operator==(const LockKeys&) const = default;
};

// The lock-key state of the X11 display the program runs on; nothing where the platform does not
// tell it (the offscreen and Wayland platforms, for example).
std::optional<LockKeys> platformLockKeys();

// The shell's status bar: item descriptions on the left, then the open race card, the keyboard state ("CAPS",
// "NUM", "SCRL", blank when off or unknown) and a clock ("dd/mm/yyyy hh:mm:ss") on the right.
class ShellStatusBar : public QStatusBar {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    using KeyboardState = std::function<std::optional<LockKeys>()>;

    explicit ShellStatusBar(QWidget* parent = nullptr);

    // Starts the keyboard and clock display, refreshed twice a second.
    void start();
    // Test hooks: where the time and the keyboard state come from.
    void setClock(Clock clock);
    void setKeyboardState(KeyboardState state);
    void refresh();

    // A note from a child window at the left, kept while menu descriptions come and go; an
    // empty text removes it. Each note is announced to assistive technology as the name of the
    // note's label.
    void setNote(const QString& text);
    QString note() const;

    // The open race card, "Card MR 2026-12-12, legs from race 5", in a pane of its own before the
    // keyboard state; an empty text hides the pane, as it is without a card.
    void setCard(const QString& text);
    QString card() const;

    QString clockText() const;
    QString keyboardText() const;

private:
    QLabel* note_;
    QLabel* card_;
    QLabel* caps_;
    QLabel* num_;
    QLabel* scroll_;
    QLabel* clock_;
    QTimer* timer_;
    Clock clockSource_;
    KeyboardState keyboardSource_;
};

} // namespace norq::app
