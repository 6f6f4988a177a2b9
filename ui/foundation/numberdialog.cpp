#include "numberdialog.h"

#include "placement.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace norq::ui {
namespace {

struct HookState {
    std::optional<std::optional<int>> nextAnswer;
    std::optional<NumberDialogHook::Shown> last;
    int count = 0;
};

HookState& hookState() {
    static HookState state;
    return state;
}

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
    HookState& state = hookState();
    ++state.count;
    std::optional<int> answer;
    if (state.nextAnswer) {
        // An answer given in advance stays in range, as the spin box keeps a typed one.
        answer = *state.nextAnswer;
        if (answer) {
            answer = std::clamp(*answer, minimum, maximum);
        }
        state.nextAnswer.reset();
    } else {
        answer = askInDialog(owner, caption, label, minimum, maximum, initial);
    }
    state.last = NumberDialogHook::Shown{caption, label, minimum, maximum, initial, answer};
    return answer;
}

void NumberDialogHook::setNextAnswer(std::optional<int> answer) {
    hookState().nextAnswer = answer;
}

void NumberDialogHook::clearNextAnswer() {
    hookState().nextAnswer.reset();
}

std::optional<NumberDialogHook::Shown> NumberDialogHook::lastShown() {
    return hookState().last;
}

int NumberDialogHook::shownCount() {
    return hookState().count;
}

void NumberDialogHook::resetHistory() {
    hookState().last.reset();
    hookState().count = 0;
}

} // namespace norq::ui
