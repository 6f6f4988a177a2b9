#include "resultsbox.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace norq::ui::betbuilder {
namespace {

// The edit's own line breaks are bare line feeds.
QString toEditText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

bool isBlankChar(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

std::string ResultsBox::text() const {
    QString plain = edit_.toPlainText();
    plain.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return plain.toStdString();
}

bool ResultsBox::isBlank() const {
    // Scans block by block and stops at the first character that is not a blank, so that a long
    // results text costs no more than a short one.
    for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        for (QChar c : line) {
            if (!isBlankChar(c)) {
                return false;
            }
        }
    }
    return true;
}

void ResultsBox::append(std::string_view text) {
    QTextCursor cursor(edit_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toEditText(text));
}

void ResultsBox::setText(std::string_view text) {
    edit_.setPlainText(toEditText(text));
}

} // namespace norq::ui::betbuilder
