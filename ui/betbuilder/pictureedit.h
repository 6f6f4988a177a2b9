#pragma once

#include "ui/betbuilder/fieldspec.h"

#include <QLineEdit>

#include <optional>

namespace norq::ui::betbuilder {

// A single-line edit that shows a number through its field spec's picture. The program writes the
// value; the punter cannot type into it. Without a field spec the number shows with two decimals.
class PictureEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PictureEdit(QWidget* parent = nullptr);

    void setFieldSpec(std::optional<FieldSpec> spec);
    const std::optional<FieldSpec>& fieldSpec() const { return spec_; }

    void setValue(double value);
    // The number last written, not the text shown.
    double value() const { return value_; }

private:
    void refresh();

    std::optional<FieldSpec> spec_;
    double value_ = 0.0;
};

} // namespace norq::ui::betbuilder
