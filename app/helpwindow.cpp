#include "helpwindow.h"

#include "ui/foundation/dialogunits.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace norq::app {

HelpWindow::HelpWindow(const QString& helpFile, QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("NORQ Quaddie Vexter Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setOpenExternalLinks(false);

    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* index = new QPushButton(tr("&Index"), this);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* helpOnHelp = new QPushButton(tr("&Using Help"), this);
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { showKeyword(QStringLiteral("HelpIndex")); });
    connect(index, &QPushButton::clicked, this, [this] { showKeyword(QStringLiteral("Index")); });
    connect(helpOnHelp, &QPushButton::clicked, this, [this] { showKeyword(QStringLiteral("HelpOnHelp")); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {contents, index, back, helpOnHelp}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    QFile file(QStringLiteral(":/help/") + helpFile);
    if (file.open(QIODevice::ReadOnly)) {
        browser_->setHtml(QString::fromUtf8(file.readAll()));
        loaded_ = true;
    } else {
        browser_->setPlainText(tr("The help file %1 could not be found.").arg(helpFile));
    }
    const auto& units = norq::ui::DialogUnits::standard();
    resize(units.size(300, 260));
}

void HelpWindow::showKeyword(const QString& keyword) {
    keyword_ = keyword.isEmpty() ? QStringLiteral("HelpIndex") : keyword;
    show();
    raise();
    activateWindow();
    browser_->scrollToAnchor(keyword_);
}

} // namespace norq::app
