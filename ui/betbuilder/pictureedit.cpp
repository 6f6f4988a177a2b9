#include "pictureedit.h"

#include "engine/conventions.h"

namespace norq::ui::betbuilder {

PictureEdit::PictureEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    refresh();
}

void PictureEdit::setFieldSpec(std::optional<FieldSpec> spec) {
    if (spec == spec_) {
        return;
    }
    spec_ = std::move(spec);
    refresh();
}

void PictureEdit::setValue(double value) {
    if (value == value_ && !text().isEmpty()) {
        return;
    }
    value_ = value;
    refresh();
}

void PictureEdit::refresh() {
    const std::string shown = spec_ ? spec_->format(value_) : conventions::formatNumber(value_);
    setText(QString::fromStdString(std::string(conventions::trim(shown))));
}

} // namespace norq::ui::betbuilder
