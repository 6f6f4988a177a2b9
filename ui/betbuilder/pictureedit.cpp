/*
 * Shows a number in a read-only line edit, formatted through an optional field picture or else
 * with two decimals, and replaces the text only when the trimmed result differs from what is
 * shown.
 */
#include "pictureedit.h"

#include "base/conventions.h"

namespace norq::ui::betbuilder {

PictureEdit::PictureEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void PictureEdit::show(double value, const std::optional<FieldSpec>& format) {
    const std::string shown = format ? format->format(value) : conventions::formatNumber(value);
    const QString text = QString::fromStdString(std::string(conventions::trim(shown)));
    if (text != QLineEdit::text()) {
        setText(text);
    }
}

} // namespace norq::ui::betbuilder
