/*
 * Checks the About box built from its template: its texts, its size and child geometry in dialog
 * units, and where it opens over the shell's client area after Ctrl+A. It also checks that Enter
 * and OK accept it while Escape and the close box reject it.
 */
#include "app/app.h"
#include "app/helpabout.h"
#include "app/norqwindow.h"
#include "ui/foundation/dialogunits.h"
#include "ui/support/modal.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using norq::app::HelpAbout;

class TestHelpAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { norq::app::App::applyConventions(); }

    void textsLineByLine() {
        HelpAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Application"));
        // The text is split on CRLF, so each line break must be a Windows pair.
        const QStringList lines = about.AboutText->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 4), QStringList({QString(), QStringLiteral(" NORQ Quaddie Vexter"), QString(),
                                               QStringLiteral(" Version 2.5.0")}));
        // Two line breaks close the text, with nothing after them.
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines[4].isEmpty() && lines[5].isEmpty());
        QCOMPARE(about.AboutText2->text(), QStringLiteral("Last update 13/07/2010"));
        QCOMPARE(about.PushButton1->text(), QStringLiteral("OK"));
        QVERIFY(about.PushButton1->isDefault());
        // No mnemonic or markup is read from the texts.
        QCOMPARE(about.AboutText->textFormat(), Qt::PlainText);
    }

    void geometryFromTheTemplate() {
        HelpAbout about;
        const auto& units = norq::ui::DialogUnits::standard();
        QCOMPARE(about.size(), units.size(209, 145));
        QCOMPARE(about.PushButton1->geometry(), units.rect(76, 126, 54, 15));
        QCOMPARE(about.AboutText->geometry(), units.rect(10, 9, 184, 82));
        QCOMPARE(about.AboutText2->geometry(), units.rect(20, 104, 164, 16));
    }

    // Opened with Ctrl+A, the box sits at (83, 63) dialog units from the shell's client area,
    // which starts below the menu bar.
    void placedFromTheShellsClientArea() {
        // The window classes are registered before the shell is built, as the shell's windows need
        // them.
        norq::app::registerWindowClasses();
        ShellWindow shell;
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        QVERIFY(shell.menuBar()->height() > 0);
        QPoint origin;
        // The hook is set before the key press: the modal box blocks keyClick until it ends.
        // Pressing Escape inside the hook both records the position and lets the test go on.
        norq::testing::whenModalAppears([&origin](QWidget* modal) {
            origin = modal->frameGeometry().topLeft();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::keyClick(&shell, Qt::Key_A, Qt::ControlModifier);
        const QPoint offset = norq::ui::DialogUnits::standard().point(83, 63);
        QCOMPARE(origin, shell.mdiArea()->mapToGlobal(QPoint(0, 0)) + offset);
        // This check also ties the MDI area's top to the shell's client origin plus the menu bar's
        // height, so the box sits below the menu bar.
        QCOMPARE(origin.y(), shell.mapToGlobal(QPoint(0, 0)).y() + shell.menuBar()->height() + offset.y());
    }

    // Each way of ending is paired with the dialog result it must leave.
    void endedByEnterEscapeOkAndCloseBox_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << QStringLiteral("enter") << int(QDialog::Accepted);
        QTest::newRow("Escape") << QStringLiteral("escape") << int(QDialog::Rejected);
        QTest::newRow("OK clicked") << QStringLiteral("click") << int(QDialog::Accepted);
        QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
    }

    void endedByEnterEscapeOkAndCloseBox() {
        QFETCH(QString, how);
        QFETCH(int, result);
        HelpAbout about;
        // The result starts at -1 because QDialog::Rejected is 0. A way of closing that set no
        // result would otherwise pass the Rejected rows.
        about.setResult(-1);
        // show() rather than exec() keeps the test running, so the key or click can be sent and
        // visibility checked afterwards.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY(about.isVisible());
        if (how == QLatin1String("enter")) {
            QTest::keyClick(&about, Qt::Key_Return);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(&about, Qt::Key_Escape);
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(about.PushButton1, Qt::LeftButton);
        } else {
            about.close();
        }
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), result);
    }
};

QTEST_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"
