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
    dialog.setWindowTitle(caption);
    dialog.setAccessibleName(caption);

    auto* text = new QLabel(label, &dialog);
    auto* spin = new QSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("NumberSpinBox"));
    spin->setRange(minimum, maximum);
    spin->setValue(initial);
    // The label's text without its mnemonic marker names the spin box to a screen reader.
    spin->setAccessibleName(QString(label).remove(u'&'));
    text->setBuddy(spin);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(spin);
    layout->addWidget(buttons);
    fitToTitle(&dialog);

    spin->selectAll();
    spin->setFocus(Qt::OtherFocusReason);
    KitCenterWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // A value still being typed counts as typed.
    spin->interpretText();
    return spin->value();
}

} // namespace

std::optional<int> KitAskNumber(QWidget* owner, const QString& caption, const QString& label, int minimum,
                                int maximum, int initial) {
    std::optional<int> answer;
    if (const auto given = NumberDialogHook::takeNextAnswer()) {
        // An answer given in advance stays in range, as the spin box keeps a typed one.
        answer = *given;
        if (answer) {
            answer = std::clamp(*answer, minimum, maximum);
        }
    } else {
        answer = askInDialog(owner, caption, label, minimum, maximum, initial);
    }
    NumberDialogHook::recordShown({caption, label, minimum, maximum, initial, answer});
    return answer;
}

} // namespace norq::ui
