/*
 * Qt Test cases for KitMessageAlert and KitMessageYesNo, checked both through the record that
 * MessageBoxHook keeps of each box and through the real modal QMessageBox. A test either sets an
 * advance answer with setNextAnswer, so the call returns without a real box and its record is read
 * back, or registers a callback with whenModalAppears that inspects the real box and closes it by
 * key or click. Both kinds of call are counted in shownCount. Because the hook state is static,
 * init clears it before every test.
 */
#include "ui/foundation/messagebox.h"
#include "ui/support/modal.h"
#include "ui/support/title.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using norq::testing::whenModalAppears;
using norq::ui::KitMessageAlert;
using norq::ui::KitMessageYesNo;
using norq::ui::MessageBoxHook;

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function; without it a leftover advance answer would answer the next
    // test's box and shownCount and lastShown would carry over.
    void init() {
        MessageBoxHook::clearNextAnswer();
        MessageBoxHook::resetHistory();
    }

    void alertCaptionsAndStyle() {
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        KitMessageAlert(QStringLiteral("Pick a meeting"));
        // lastShown is optional, so has_value is checked before the fields are read.
        auto shown = MessageBoxHook::lastShown();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->caption, QStringLiteral("Attention"));
        QCOMPARE(shown->text, QStringLiteral("Pick a meeting"));
        QCOMPARE(shown->icon, QMessageBox::Warning);
        QCOMPARE(shown->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(shown->defaultButton, QMessageBox::Ok);

        // An empty caption given on purpose is kept; only a missing one gets the default.
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        KitMessageAlert(QString(), QStringLiteral(""));
        QCOMPARE(MessageBoxHook::lastShown()->caption, QString());
        QCOMPARE(MessageBoxHook::lastShown()->text, QString());

        // Texts held as UTF-8 keep their exact blanks and line breaks.
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        KitMessageAlert(std::string_view("Line one  \r\nline two"), std::string_view("CALC"));
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("Line one  \r\nline two"));
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("CALC"));
        // Three calls were made, each with an advance answer, and each still left a record.
        QCOMPARE(MessageBoxHook::shownCount(), 3);
    }

    void alertIsARealModalBoxClosedByEnter() {
        QString caption;
        QString okText;
        // The callback is registered before the call because the call blocks until the box closes;
        // the callback runs while the box is open.
        whenModalAppears([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            // defaultButton can be null, so it is guarded; a non-empty okText below shows the
            // alert has a default button that Enter presses.
            okText = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        KitMessageAlert(QStringLiteral("No stake"));
        QCOMPARE(caption, QStringLiteral("Attention"));
        QVERIFY(!okText.isEmpty());
        // A box answered for real is recorded with the answer it was closed with.
        QCOMPARE(MessageBoxHook::lastShown()->answer, QMessageBox::Ok);
    }

    // defaultButton 1 maps to Yes, 2 to No, and any other value, such as 3, to Yes.
    void yesNoDefaultsAndStyle_data() {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("expectedDefault");
        QTest::newRow("1 is Yes") << 1 << int(QMessageBox::Yes);
        QTest::newRow("2 is No") << 2 << int(QMessageBox::No);
        QTest::newRow("anything else is Yes") << 3 << int(QMessageBox::Yes);
    }

    void yesNoDefaultsAndStyle() {
        QFETCH(int, defaultButton);
        QFETCH(int, expectedDefault);
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        // The advance answer No makes the call return false; the null caption is replaced by
        // "Choose" and the trailing blanks of the text are kept.
        QVERIFY(!KitMessageYesNo(QStringLiteral("Are you Sure?  "), QString(), defaultButton));
        const auto shown = MessageBoxHook::lastShown();
        QCOMPARE(shown->caption, QStringLiteral("Choose"));
        QCOMPARE(shown->text, QStringLiteral("Are you Sure?  "));
        QCOMPARE(shown->icon, QMessageBox::Question);
        QCOMPARE(shown->buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(int(shown->defaultButton), expectedDefault);
    }

    // Enter presses the default button of the real box: No for default 2, Yes for default 1.
    void yesNoEnterAnswersTheDefault_data() {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<bool>("expected");
        QTest::newRow("default 2") << 2 << false;
        QTest::newRow("default 1") << 1 << true;
    }

    void yesNoEnterAnswersTheDefault() {
        QFETCH(int, defaultButton);
        QFETCH(bool, expected);
        QString focused;
        whenModalAppears([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            // The default button's text is captured before Enter closes the box, so it can be
            // matched below to the button that should be the default.
            focused = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(
            KitMessageYesNo(QStringLiteral("Are you Sure?  "), QStringLiteral("Clear Tally"), defaultButton),
            expected);
        // A throwaway box with the same buttons supplies the standard Yes and No texts, so the
        // test does not hard-code them.
        const QMessageBox probe(QMessageBox::Question, QString(), QString(),
                                QMessageBox::Yes | QMessageBox::No);
        const QString expectedText = probe.button(expected ? QMessageBox::Yes : QMessageBox::No)->text();
        QCOMPARE(focused, expectedText);
    }

    void yesNoButtonsCanBeClicked_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
    }

    void yesNoButtonsCanBeClicked() {
        QFETCH(int, button);
        QFETCH(bool, expected);
        QWidget owner;
        owner.show();
        QWidget* boxParent = nullptr;
        whenModalAppears([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            // Recorded to check below that the box is parented to the owner passed as the fourth
            // argument.
            boxParent = box->parentWidget();
            // The int data column is cast back to a StandardButton to find the button to click.
            QTest::mouseClick(box->button(QMessageBox::StandardButton(button)), Qt::LeftButton);
        });
        QCOMPARE(KitMessageYesNo(QStringLiteral("Delete?"), QStringLiteral("Delete Record"), 1, &owner),
                 expected);
        QCOMPARE(boxParent, &owner);
    }

    // A short text does not make the box too narrow for its title and the frame's buttons.
    void theTitleIsNeverCut() {
        const QString caption = QStringLiteral("Bets are not being recorded");
        int width = 0;
        whenModalAppears([&width](QWidget* modal) {
            width = modal->width();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        KitMessageAlert(QStringLiteral("No."), caption);
        // titleRoom gives the width the caption needs; a short text such as "No." must not shrink
        // the box below it, and on failure the actual width is printed.
        QVERIFY2(width >= norq::testing::titleRoom(caption), qPrintable(QString::number(width)));
    }

    void yesNoEscapeAnswersNo() {
        // Escape gives false even though default 1 makes Yes the button that Enter would press.
        whenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QVERIFY(!KitMessageYesNo(QStringLiteral("Leave?"), QStringLiteral("Choose"), 1));
    }

    // An advance answer is used by the next box only; the one after it is shown for real.
    void advanceAnswerIsUsedOnce() {
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        // Only the text is given, so the other arguments take their defaults.
        QVERIFY(KitMessageYesNo(QStringLiteral("First")));
        bool shownForReal = false;
        whenModalAppears([&](QWidget* modal) {
            shownForReal = true;
            QTest::mouseClick(qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No), Qt::LeftButton);
        });
        QVERIFY(!KitMessageYesNo(QStringLiteral("Second")));
        QVERIFY(shownForReal);
        // The advance-answered call and the real one are both counted.
        QCOMPARE(MessageBoxHook::shownCount(), 2);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
