/*
 * Builds the about box at fixed dialog-unit geometry. A centred label first shows the program
 * name, then PostInit replaces it with the fuller text from aboutText. A second label carries a
 * fixed line, and OK ends the dialog through accept.
 */
#include "helpabout.h"

#include "ui/foundation/dialogunits.h"
#include "ui/foundation/placement.h"

#include <QLabel>
#include <QPushButton>

namespace norq::app {
namespace {

// Every label here is plain, horizontally centred, single-line text at a fixed rectangle, so text
// wider than that rectangle is not wrapped onto more lines.
QLabel* staticText(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText); // no mnemonic prefix, no markup
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(false);
    label->setGeometry(geometry);
    return label;
}

} // namespace

QString aboutText() {
    // The text traced: an empty line, " " and the name, an empty line, " Version " and the
    // version, then two line ends.
    const QString crlf = QStringLiteral("\r\n");
    return crlf + u' ' + QString::fromLatin1(build::ProgramName) + crlf + crlf + QStringLiteral(" Version ") +
           QString::fromLatin1(HelpAbout::VersionText) + crlf + crlf;
}

HelpAbout::HelpAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("HelpAbout"));
    setWindowTitle(QString::fromUtf8(Caption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    const auto& units = norq::ui::DialogUnits::standard();
    setFont(norq::ui::templateFont());
    // Size and offset are given in template dialog units and turned into pixels by the standard
    // units.
    setFixedSize(units.size(209, 145));
    // Without an owner, the position is left to the window system.
    if (owner != nullptr) {
        // A template's position is measured from the owner's client area, below its menu bar.
        move(norq::ui::clientArea(owner).topLeft() + units.point(83, 63));
    }

    AboutText = staticText(this, "AboutText", build::ProgramName, units.rect(10, 9, 184, 82));
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(units.rect(76, 126, 54, 15));
    // As the default button, it is pressed by Enter, and it holds the focus when the box opens.
    PushButton1->setDefault(true);
    PushButton1->setFocus();
    connect(PushButton1, &QPushButton::clicked, this, &HelpAbout::PushButton1Clicked);
    AboutText2 = staticText(this, "AboutText2", "Last update 13/07/2010", units.rect(20, 104, 164, 16));

    // Runs last, once AboutText exists, and overwrites the name it was created with.
    PostInit();
}

void HelpAbout::PostInit() {
    AboutText->setText(aboutText());
}

void HelpAbout::PushButton1Clicked() {
    accept();
}

} // namespace norq::app
