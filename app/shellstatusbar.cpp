/*
 * Builds the shell's status bar from a stretching note label on the left and permanent panes for
 * the race card, the three lock keys and the clock, and fills the lock and clock panes from two
 * replaceable sources. Once start has run, a QTimer calls refresh every 500 ms. setClock and
 * setKeyboardState swap a source and refresh at once, so a test sees its values without waiting
 * for the timer. platformLockKeys is the default keyboard source. The note and card setters keep
 * each label's accessible name in step with its text.
 */
#include "shellstatusbar.h"

#include "base/conventions.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#if __has_include(<X11/XKBlib.h>) && defined(NORQ_HAVE_X11)
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
// Defined only when the XKB header exists and the build also defines NORQ_HAVE_X11; otherwise
// platformLockKeys is a plain nullopt.
#define NORQ_USE_XKB 1
#endif

namespace norq::app {

std::optional<LockKeys> platformLockKeys() {
#ifdef NORQ_USE_XKB
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // qApp is null before the application object exists, and the X11 interface is null on other
    // platforms; both give "unknown" rather than "all off".
    if (x11 == nullptr || x11->display() == nullptr) {
        return std::nullopt;
    }
    unsigned int state = 0;
    // A nonzero status from XkbGetIndicatorState is a failure, so the state is reported as
    // unknown.
    if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &state) != 0) {
        return std::nullopt;
    }
    // The core keyboard's first three indicators are Caps Lock, Num Lock and Scroll Lock.
    return LockKeys{(state & 1U) != 0, (state & 2U) != 0, (state & 4U) != 0};
#else
    return std::nullopt;
#endif
}

namespace {

// The note label's accessible name while no note is shown.
constexpr char NoteName[] = "Status note";

// The minimum width fits `widest` plus 8 pixels, so a pane keeps its width when its text goes
// blank and the panes beside it do not shift; the clock is sized for "00/00/0000 00:00:00".
QLabel* addPane(QStatusBar* bar, const char* name, const QString& widest) {
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 8);
    bar->addPermanentWidget(label);
    return label;
}

} // namespace

ShellStatusBar::ShellStatusBar(QWidget* parent)
    : QStatusBar(parent), clockSource_([] { return QDateTime::currentDateTime(); }),
      keyboardSource_(&platformLockKeys) {
    setObjectName(QStringLiteral("StatusBar"));
    // A normal (not permanent) widget: a menu item's description covers it for a while, then it
    // shows again.
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("StatusNote"));
    note_->setAccessibleName(QString::fromLatin1(NoteName));
    note_->setTextFormat(Qt::PlainText);
    addWidget(note_, 1);
    card_ = new QLabel(this);
    card_->setObjectName(QStringLiteral("RaceCard"));
    card_->setTextFormat(Qt::PlainText);
    card_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addPermanentWidget(card_);
    // Stays hidden until setCard receives a non-empty text.
    card_->hide();
    caps_ = addPane(this, "CapsLock", QStringLiteral("CAPS"));
    num_ = addPane(this, "NumLock", QStringLiteral("NUM"));
    scroll_ = addPane(this, "ScrollLock", QStringLiteral("SCRL"));
    clock_ = addPane(this, "Clock", QStringLiteral("00/00/0000 00:00:00"));
    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &ShellStatusBar::refresh);
}

void ShellStatusBar::start() {
    refresh();
    timer_->start();
}

void ShellStatusBar::setClock(Clock clock) {
    clockSource_ = std::move(clock);
    refresh();
}

void ShellStatusBar::setKeyboardState(KeyboardState state) {
    keyboardSource_ = std::move(state);
    refresh();
}

void ShellStatusBar::refresh() {
    const QDateTime now = clockSource_();
    // An invalid time blanks the clock instead of being passed to the formatters, which throw on
    // out-of-range parts.
    if (now.isValid()) {
        const QDate date = now.date();
        const QTime time = now.time();
        const std::string text = norq::conventions::formatDate(date.year(), date.month(), date.day()) + ' ' +
                                 norq::conventions::formatTime(time.hour(), time.minute(), time.second());
        clock_->setText(QString::fromStdString(text));
    } else {
        clock_->clear();
    }

    const std::optional<LockKeys> keys = keyboardSource_();
    // An absent state blanks all three panes, so "unknown" looks the same as "off".
    caps_->setText(keys && keys->capsLock ? QStringLiteral("CAPS") : QString());
    num_->setText(keys && keys->numLock ? QStringLiteral("NUM") : QString());
    scroll_->setText(keys && keys->scrollLock ? QStringLiteral("SCRL") : QString());
}

void ShellStatusBar::setNote(const QString& text) {
    note_->setText(text);
    // A screen reader hears the note: it is the label's name while shown, and every new note is
    // announced, the same words again too.
    note_->setAccessibleName(text.isEmpty() ? QString::fromLatin1(NoteName) : text);
    // Only a non-empty note is announced; clearing the note silently restores the default name.
    if (!text.isEmpty()) {
        QAccessibleEvent event(note_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString ShellStatusBar::note() const {
    return note_->text();
}

void ShellStatusBar::setCard(const QString& text) {
    card_->setText(text);
    card_->setAccessibleName(text);
    card_->setVisible(!text.isEmpty());
}

QString ShellStatusBar::card() const {
    return card_->text();
}

QString ShellStatusBar::clockText() const {
    return clock_->text();
}

// Gives the lit lamps joined by spaces: with Caps Lock and Scroll Lock on, "CAPS SCRL"; with none
// on, or none known, an empty string.
QString ShellStatusBar::keyboardText() const {
    QStringList on;
    for (const QLabel* pane : {caps_, num_, scroll_}) {
        if (!pane->text().isEmpty()) {
            on.append(pane->text());
        }
    }
    return on.join(QLatin1Char(' '));
}

} // namespace norq::app
