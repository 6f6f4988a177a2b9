/*
 * Gives each control of the bet builder form the name a screen reader announces. accessibleNameOf
 * first looks in the labelled-control table and reads the label's current text. Next it looks in
 * the own-name table, and last it uses the control's caption from the form's spec table.
 * nameControls applies this to every control once and sets each label's buddy.
 * renameLabelledControls repeats only the label lookups after a caption changes.
 */
#include "formaccessibility.h"

#include "winquaddie_qx.h"

#include <QLabel>

namespace norq::ui::betbuilder {
namespace {

// Controls that a label names.
struct Labelled {
    Control control;
    Control label;
};

constexpr Labelled LabelledControls[] = {
    {Control::CBXTOTE, Control::FTTOTE},
    {Control::CBXMEETING, Control::FTMEETING},
    {Control::SLEAFTERVEXTER, Control::FTAFTERVEXTER},
    {Control::SLEALLWAYS, Control::FTALLWAYS},
    {Control::SLEDOLLARS2INVEST, Control::FTDOLLS2INVEST},
    {Control::SLEUNITS2INVEST, Control::FTUNITS2INVEST},
};

// Controls with neither caption nor label.
struct OwnName {
    Control control;
    const char* name;
};

constexpr OwnName OwnNames[] = {
    {Control::BBROWSER1, "Runners"},
    {Control::MLERESULTS, "TAB Bets"},
};

// Line breaks become spaces and runs of whitespace collapse, so a two-line button caption reads as
// one phrase.
QString oneLine(QString caption) {
    return caption.replace(u'\n', u' ').simplified();
}

} // namespace

QString accessibleNameOf(const BetBuilderForm& form, Control control) {
    for (const Labelled& l : LabelledControls) {
        if (l.control == control) {
            // The label's text is read at call time, so a label whose caption changes needs
            // renameLabelledControls to pass the change on.
            return oneLine(form.control<QLabel>(l.label)->text());
        }
    }
    for (const OwnName& n : OwnNames) {
        if (n.control == control) {
            return QString::fromLatin1(n.name);
        }
    }
    // The caption as the table gives it: a push button may show it on two lines.
    const char* caption = controlSpec(control).caption;
    return caption != nullptr ? oneLine(QString::fromLatin1(caption)) : QString();
}

void nameControls(BetBuilderForm& form) {
    for (const ControlSpec& spec : formControls()) {
        form.control(spec.control)->setAccessibleName(accessibleNameOf(form, spec.control));
    }
    for (const Labelled& l : LabelledControls) {
        form.control<QLabel>(l.label)->setBuddy(form.control(l.control));
    }
}

void renameLabelledControls(BetBuilderForm& form) {
    for (const Labelled& l : LabelledControls) {
        QWidget* control = form.control(l.control);
        const QString name = accessibleNameOf(form, l.control);
        // The name is set only when it differs, so an unchanged label leaves the control
        // untouched.
        if (control->accessibleName() != name) {
            control->setAccessibleName(name);
        }
    }
}

} // namespace norq::ui::betbuilder
