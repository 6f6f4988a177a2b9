/*
 * Runs modal warning and yes/no message boxes with plain text, fitting each to its title and
 * centring it. When MessageBoxHook gives a queued answer, the box is built but never shown, and
 * that answer is returned. Each call, whether shown or answered by the hook, is recorded through
 * MessageBoxHook with its texts, icon, buttons and answer. The string_view overloads convert from
 * UTF-8 and pass on to the QString ones.
 */
#include "messagebox.h"

#include "placement.h"
#include "titlewidth.h"

#include <QAbstractButton>
#include <QPointer>

namespace norq::ui {
namespace {

// Only a null string takes the fallback; an empty, non-null text is kept.
QString textOrDefault(const QString& value, const QString& fallback) {
    return value.isNull() ? fallback : value;
}

QMessageBox::StandardButton runBox(const QString& text, const QString& caption, QMessageBox::Icon icon,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton, QWidget* owner) {
    // A QPointer, because the box may be destroyed during exec(). The check after exec() relies on
    // it.
    QPointer<QMessageBox> box = new QMessageBox(icon, caption, text, buttons, owner);
    // The box is deleted explicitly below, after its answer has been read.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setDefaultButton(defaultButton);
    box->setTextFormat(Qt::PlainText);
    // The box sizes itself to its text, and leaves too little room for a title longer than that.
    fitToTitle(box);
    // Windows without a native window yet are left where the platform puts them.
    KitCenterWindow(box);

    MessageBoxShown shown{text, caption, icon, buttons, defaultButton, QMessageBox::NoButton};
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (const auto given = MessageBoxHook::takeNextAnswer()) {
        answer = *given;
    } else {
        box->exec();
        if (box) {
            // Closing the box without a button gives NoButton.
            answer = box->standardButton(box->clickedButton());
        }
    }
    shown.answer = answer;
    MessageBoxHook::recordShown(shown);
    // If the box was already destroyed, data() is null and the delete does nothing.
    delete box.data();
    return answer;
}

// An empty view gives a null string, which the boxes take as missing.
QString fromUtf8(std::string_view text) {
    return text.empty() ? QString() : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void KitMessageAlert(const QString& text, const QString& caption, QWidget* owner) {
    runBox(textOrDefault(text, QString()), textOrDefault(caption, QStringLiteral("Attention")),
           QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, owner);
}

bool KitMessageYesNo(const QString& text, const QString& caption, int defaultButton, QWidget* owner) {
    // Only YesNoDefaultNo makes No the default; any other value makes Yes the default.
    const auto initial = defaultButton == YesNoDefaultNo ? QMessageBox::No : QMessageBox::Yes;
    const auto answer =
        runBox(textOrDefault(text, QString()), textOrDefault(caption, QStringLiteral("Choose")),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, initial, owner);
    return answer == QMessageBox::Yes;
}

void KitMessageAlert(std::string_view text, std::string_view caption, QWidget* owner) {
    KitMessageAlert(fromUtf8(text), fromUtf8(caption), owner);
}

bool KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton, QWidget* owner) {
    return KitMessageYesNo(fromUtf8(text), fromUtf8(caption), defaultButton, owner);
}

} // namespace norq::ui
