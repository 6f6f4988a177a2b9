#pragma once

#include "ui/shared/fieldspec.h"

#include <QLineEdit>

#include <optional>

namespace norq::ui::betbuilder {

// A single-line edit that shows a number through a field format's picture. The program writes the
// text; the punter cannot type into it. The number and its format stay with whoever owns them.
class PictureEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PictureEdit(QWidget* parent = nullptr);

    // Shows the value through the format's picture; without a format, with two decimals.
    void show(double value, const std::optional<FieldSpec>& format);
};

} // namespace norq::ui::betbuilder
