/*
 * Asks for one whole number, either in a modal spin-box dialog or from an answer a test hook gave
 * in advance. KitAskNumber takes the hook's next answer when there is one, clamped to the range;
 * otherwise askInDialog builds the spin box and hands layout and running to KitRunQuestion. Both
 * paths record the question and its answer through the hook. KitRunQuestion titles the dialog,
 * puts the label, field and OK/Cancel into a vertical layout, widens it for its title and passes
 * it to KitCenterWindow before running it.
 */
#include "numberdialog.h"

#include "placement.h"
#include "titlewidth.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace norq::ui {
namespace {

std::optional<int> askInDialog(QWidget* owner, const QString& caption, const QString& label, int minimum,
                               int maximum, int initial) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("NumberDialog"));
    auto* spin = new QSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("NumberSpinBox"));
    spin->setRange(minimum, maximum);
    spin->setValue(initial);
    // Selecting the initial value means the first key typed replaces it instead of adding to it.
    spin->selectAll();
    if (!KitRunQuestion(dialog, caption, label, spin)) {
        return std::nullopt;
    }
    // A value still being typed counts as typed.
    spin->interpretText();
    return spin->value();
}

} // namespace

bool KitRunQuestion(QDialog& dialog, const QString& caption, const QString& label, QWidget* field) {
    dialog.setWindowTitle(caption);
    dialog.setAccessibleName(caption);
    auto* text = new QLabel(label, &dialog);
    // The screen-reader name drops the mnemonic marker, so "&Count" is read as "Count".
    field->setAccessibleName(QString(label).remove(u'&'));
    text->setBuddy(field);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(field);
    layout->addWidget(buttons);
    // Called only after the title and the layout are both set, since fitToTitle measures the title
    // and widens through the layout.
    fitToTitle(&dialog);

    field->setFocus(Qt::OtherFocusReason);
    KitCenterWindow(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> KitAskNumber(QWidget* owner, const QString& caption, const QString& label, int minimum,
                                int maximum, int initial) {
    std::optional<int> answer;
    // The outer optional is empty when no answer was given in advance; the inner one is empty for
    // an advance Cancel.
    if (const auto given = NumberDialogHook::takeNextAnswer()) {
        // An answer given in advance stays in range, as the spin box keeps a typed one.
        answer = *given;
        if (answer) {
            // With a range of 1 to 10, an advance answer of 15 becomes 10 and -3 becomes 1.
            answer = std::clamp(*answer, minimum, maximum);
        }
    } else {
        answer = askInDialog(owner, caption, label, minimum, maximum, initial);
    }
    // Recorded on both paths, so a test sees the same record whether the answer came from the hook
    // or the dialog.
    NumberDialogHook::recordShown({caption, label, minimum, maximum, initial, answer});
    return answer;
}

} // namespace norq::ui
