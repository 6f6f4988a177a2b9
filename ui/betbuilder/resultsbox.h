#pragma once

#include "ui/betbuilder/betbuilder.h"

class QPlainTextEdit;

namespace norq::ui::betbuilder {

// The results text held by the MLERESULTS edit itself, so that what the punter types and what CALC
// appends live in one place. The edit keeps lines as paragraphs; the text given out joins them with
// carriage return and line feed, as the bet slips are pasted.
class ResultsBox : public ResultsText {
public:
    explicit ResultsBox(QPlainTextEdit& edit) : edit_(edit) {}

    std::string text() const override;
    bool isBlank() const override;
    void append(std::string_view text) override;
    void setText(std::string_view text) override;

private:
    QPlainTextEdit& edit_;
};

} // namespace norq::ui::betbuilder
