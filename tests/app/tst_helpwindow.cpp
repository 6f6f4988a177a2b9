#include "app/app.h"
#include "app/helpwindow.h"
#include "app/shellmenu.h"
#include "ui/shared/commandtexts.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using norq::app::HelpWindow;

namespace {

// Cursors at the start of every block that holds an anchor of that name, or at the first
// character of every link to that address.
QList<QTextCursor> find(const QTextDocument& document, const QString& name, bool link) {
    QList<QTextCursor> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (link ? format.anchorHref() == name : format.anchorNames().contains(name)) {
                QTextCursor cursor(block);
                cursor.setPosition(link ? it.fragment().position() + 1 : block.position());
                found.append(cursor);
            }
        }
    }
    return found;
}

// Where the heading of a topic is in the view: 0 when it is the top line.
int headingTop(const HelpWindow& help, const QString& topic) {
    const QList<QTextCursor> found = find(*help.browser()->document(), topic, false);
    return found.size() != 1 ? -1 : help.browser()->cursorRect(found.first()).top();
}

int scrolled(const HelpWindow& help) {
    return help.browser()->verticalScrollBar()->value();
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { norq::app::App::applyConventions(); }

    void init() {
        help_ = new HelpWindow(QStringLiteral("NORQ.HLP"));
        QVERIFY(help_->hasContent());
    }

    void cleanup() { delete help_; }

    // Every keyword, also one whose topic sits in the last screenful of the file, opens with its
    // heading as the top line of the view; so F1 and Ctrl+U never show the same screen.
    void keywordOpensWithItsHeadingAtTheTop_data() {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("Contents") << QStringLiteral("HelpIndex");
        QTest::newRow("a topic in the middle") << QStringLiteral("Tally");
        QTest::newRow("Index (F1)") << QStringLiteral("Index");
        QTest::newRow("Using Help (Ctrl+U), the last topic") << QStringLiteral("HelpOnHelp");
    }

    void keywordOpensWithItsHeadingAtTheTop() {
        QFETCH(QString, keyword);
        help_->showKeyword(keyword);
        QVERIFY(QTest::qWaitForWindowExposed(help_));
        QCOMPARE(headingTop(*help_, keyword), 0);
        // Also after the reader has scrolled away, and in a resized window.
        help_->browser()->verticalScrollBar()->setValue(0);
        help_->resize(help_->width(), help_->height() + 150);
        help_->showKeyword(keyword);
        QCOMPARE(headingTop(*help_, keyword), 0);
    }

    void f1AndCtrlUShowDifferentScreens() {
        help_->showKeyword(QStringLiteral("Index"));
        QVERIFY(QTest::qWaitForWindowExposed(help_));
        const int index = scrolled(*help_);
        help_->showKeyword(QStringLiteral("HelpOnHelp"));
        QVERIFY(scrolled(*help_) > index);
    }

    // Back and Forward walk the reader's steps, links within the page and keywords alike, each
    // returning to the place the reader left.
    void backAndForwardFollowTheReader() {
        help_->showKeyword(QStringLiteral("HelpIndex"));
        QVERIFY(QTest::qWaitForWindowExposed(help_));
        QVERIFY(!help_->backButton()->isEnabled());
        QVERIFY(!help_->forwardButton()->isEnabled());
        const int contents = scrolled(*help_);

        followLink(QStringLiteral("#Starting"));
        QCOMPARE(headingTop(*help_, QStringLiteral("Starting")), 0);
        QVERIFY(help_->backButton()->isEnabled());

        // The reader scrolls a little, then follows a second link from the keys table.
        help_->showKeyword(QStringLiteral("Index"));
        help_->browser()->verticalScrollBar()->setValue(scrolled(*help_) + 40);
        const int readerLeftIndexAt = scrolled(*help_);
        followLink(QStringLiteral("#Vexter"));
        QCOMPARE(headingTop(*help_, QStringLiteral("Vexter")), 0);

        QTest::mouseClick(help_->backButton(), Qt::LeftButton);
        QCOMPARE(scrolled(*help_), readerLeftIndexAt);
        QVERIFY(help_->forwardButton()->isEnabled());
        QTest::mouseClick(help_->backButton(), Qt::LeftButton);
        QCOMPARE(headingTop(*help_, QStringLiteral("Starting")), 0);
        QTest::mouseClick(help_->backButton(), Qt::LeftButton);
        QCOMPARE(scrolled(*help_), contents);
        QVERIFY(!help_->backButton()->isEnabled());

        QTest::mouseClick(help_->forwardButton(), Qt::LeftButton);
        QCOMPARE(headingTop(*help_, QStringLiteral("Starting")), 0);
        QTest::mouseClick(help_->forwardButton(), Qt::LeftButton);
        QCOMPARE(scrolled(*help_), readerLeftIndexAt);
        QTest::mouseClick(help_->forwardButton(), Qt::LeftButton);
        QCOMPARE(headingTop(*help_, QStringLiteral("Vexter")), 0);
        QVERIFY(!help_->forwardButton()->isEnabled());

        // A new step after going back drops the steps ahead.
        QTest::mouseClick(help_->backButton(), Qt::LeftButton);
        help_->showKeyword(QStringLiteral("HelpOnHelp"));
        QVERIFY(!help_->forwardButton()->isEnabled());
        QTest::mouseClick(help_->backButton(), Qt::LeftButton);
        QCOMPARE(scrolled(*help_), readerLeftIndexAt);

        // The same by keyboard.
        QTest::keyClick(help_->browser(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(headingTop(*help_, QStringLiteral("HelpOnHelp")), 0);
        QTest::keyClick(help_->browser(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(scrolled(*help_), readerLeftIndexAt);
    }

    // The help names every command of every menu, the shell's and the three context menus, and
    // every key that the manual page documents.
    void everyCommandAndKeyIsInTheHelp() {
        const QString help = help_->browser()->toPlainText();
        QStringList wanted;
        for (const norq::app::ShellMenuItem& item : norq::app::EmptyShellMenu) {
            const QStringList parts = QString::fromUtf8(item.caption).remove(u'&').split(u'\t');
            QString caption = parts.constFirst();
            while (caption.endsWith(u'.')) {
                caption.chop(1);
            }
            wanted << parts.mid(1) << caption;
        }
        using namespace norq::ui;
        wanted << QString::fromUtf8(SaveTabBetsText) << QString::fromUtf8(ExportTallyText)
               << QString::fromUtf8(SelectAllText) << QString::fromUtf8(ClearLegText) << selectRunnersText();

        QFile page(QStringLiteral(NORQ_SOURCE_DIR "/docs/norq-vexter.1"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString man = QString::fromUtf8(page.readAll());
        const QString keys =
            man.section(QStringLiteral(".SH KEYS"), 1).section(QStringLiteral("\n.SH "), 0, 0);
        static const QRegularExpression key(QStringLiteral(
            R"(\b(?:(?:Ctrl|Alt|Shift)\+)*(?:F\d+|Space|Enter|Menu|Tab|Escape|[A-Z](?=\s|$)))"));
        int keyCount = 0;
        for (const QString& line : keys.split(u'\n')) {
            if (line.startsWith(QStringLiteral(".B ")) || line.startsWith(QStringLiteral(".BR "))) {
                for (auto match = key.globalMatch(line.mid(line.indexOf(u' '))); match.hasNext();) {
                    wanted << match.next().captured();
                    ++keyCount;
                }
            }
        }
        QVERIFY(keyCount >= 8);
        wanted.removeAll(QString());
        for (const QString& word : std::as_const(wanted)) {
            QVERIFY2(help.contains(word), qPrintable(word));
        }
        // A tote's heading is no meeting: CALC refuses it.
        QVERIFY(!help.contains(QStringLiteral("written into the ticket")));
        QVERIFY(help.contains(QStringLiteral("PLEASE SELECT MEETING")));
    }

private:
    // A click on a link to that address that shows in the view.
    void followLink(const QString& address) {
        QTextBrowser* browser = help_->browser();
        for (const QTextCursor& cursor : find(*browser->document(), address, true)) {
            const QPoint at = browser->cursorRect(cursor).center();
            if (browser->viewport()->rect().contains(at)) {
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
                // The link is followed once the click is over.
                QCoreApplication::processEvents();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no link to %1 in view").arg(address)));
    }

    HelpWindow* help_ = nullptr;
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
