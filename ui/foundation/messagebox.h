#pragma once

#include "dialoghook.h"

#include <QMessageBox>
#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace norq::ui {

// The two modal boxes every window uses to report a user error or to ask before a destructive
// command. A null text counts as missing and shows nothing; a null caption counts as missing and
// shows the default caption ("Attention" for the alert, "Choose" for the question). An empty but
// non-null caption is shown as it is.

inline constexpr int YesNoDefaultYes = 1;
inline constexpr int YesNoDefaultNo = 2;

// OK button, exclamation icon; OK is the default button.
void KitMessageAlert(const QString& text = QString(), const QString& caption = QString(),
                     QWidget* owner = nullptr);

// Yes and No buttons, question icon. defaultButton 2 makes No the default (Enter answers No);
// any other value makes Yes the default. Returns true only when Yes was pressed.
bool KitMessageYesNo(const QString& text = QString(), const QString& caption = QString(),
                     int defaultButton = YesNoDefaultYes, QWidget* owner = nullptr);

// The same for texts held as UTF-8, as the engine holds them. Here an empty caption counts as
// missing, since a view cannot tell the two apart.
void KitMessageAlert(std::string_view text, std::string_view caption, QWidget* owner = nullptr);
bool KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton,
                     QWidget* owner = nullptr);

// What a box looked like, for tests that check texts, icons and defaults.
struct MessageBoxShown {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};

// Test hooks (see DialogHook): the advance answer is the button that counts as pressed. Without
// one, a test may click a real button of the real box or press a key.
class MessageBoxHook : public DialogHook<QMessageBox::StandardButton, MessageBoxShown> {};

} // namespace norq::ui
