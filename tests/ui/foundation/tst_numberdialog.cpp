/*
 * Qt Test cases for KitAskNumber, which asks for an integer between a minimum and a maximum and
 * returns an empty optional when cancelled. NumberDialogHook records each request (caption, label,
 * range, initial value and answer) and can take an answer in advance, which is clamped into the
 * range. The tests that show the real dialog check its accessible names, the focused spin box and
 * its label buddy, and keyboard answers, arrow steps and Escape.
 */
#include "ui/foundation/numberdialog.h"
#include "ui/support/modal.h"
#include "ui/support/title.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using norq::testing::whenModalAppears;
using norq::ui::KitAskNumber;
using norq::ui::NumberDialogHook;

namespace {

const QString Caption = QStringLiteral("Select Runners");
// The & marks a mnemonic; the spin box's accessible name is expected without it.
const QString Label = QStringLiteral("&Runners in the field:");

// Fixes the range at 1 to 24, with 12 as the default starting value, and passes no parent.
std::optional<int> ask(int initial = 12) {
    return KitAskNumber(nullptr, Caption, Label, 1, 24, initial);
}

} // namespace

class TestNumberDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        NumberDialogHook::clearNextAnswer();
        NumberDialogHook::resetHistory();
    }

    void anAnswerGivenInAdvanceIsUsedOnceAndKeptInRange() {
        NumberDialogHook::setNextAnswer(7);
        QCOMPARE(ask(), std::optional<int>(7));
        auto shown = NumberDialogHook::lastShown();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->caption, Caption);
        QCOMPARE(shown->label, Label);
        QCOMPARE(shown->minimum, 1);
        QCOMPARE(shown->maximum, 24);
        QCOMPARE(shown->initial, 12);
        QCOMPARE(shown->answer, std::optional<int>(7));

        // An empty advance answer stands for a cancel; 99 is clamped to the maximum 24 and 0 to
        // the minimum 1.
        NumberDialogHook::setNextAnswer(std::nullopt);
        QCOMPARE(ask(), std::optional<int>());
        NumberDialogHook::setNextAnswer(99);
        QCOMPARE(ask(), std::optional<int>(24));
        NumberDialogHook::setNextAnswer(0);
        QCOMPARE(ask(), std::optional<int>(1));
        // All four calls are recorded, the cancelled one included.
        QCOMPARE(NumberDialogHook::shownCount(), 4);
    }

    void theRealDialogIsNamedAndAnsweredFromTheKeyboard() {
        QString spinName;
        QString okName;
        QString cancelName;
        bool spinHasFocus = false;
        bool labelNamesSpin = false;
        whenModalAppears([&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), Caption);
            auto* spin = modal->findChild<QSpinBox*>();
            QVERIFY(spin != nullptr);
            spinName = spin->accessibleName();
            spinHasFocus = modal->focusWidget() == spin;
            // Any label whose buddy is the spin box counts, so the label's mnemonic moves focus to
            // it.
            for (const QLabel* label : modal->findChildren<QLabel*>()) {
                labelNamesSpin = labelNamesSpin || label->buddy() == spin;
            }
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            okName = buttons->button(QDialogButtonBox::Ok)->accessibleName();
            cancelName = buttons->button(QDialogButtonBox::Cancel)->accessibleName();
            // The typed value replaces the selected one; Enter answers OK.
            QTest::keyClicks(spin, QStringLiteral("9"));
            QTest::keyClick(spin, Qt::Key_Return);
        });
        QCOMPARE(ask(), std::optional<int>(9));
        QCOMPARE(spinName, QStringLiteral("Runners in the field:"));
        QVERIFY(spinHasFocus);
        QVERIFY(labelNamesSpin);
        QCOMPARE(okName, QStringLiteral("OK"));
        QCOMPARE(cancelName, QStringLiteral("Cancel"));
    }

    void arrowKeysStayInRange() {
        whenModalAppears([](QWidget* modal) {
            auto* spin = modal->findChild<QSpinBox*>();
            QVERIFY(spin != nullptr);
            // Starting at 23, the first Up gives 24 and the second stays at 24, the maximum.
            QTest::keyClick(spin, Qt::Key_Up);
            QTest::keyClick(spin, Qt::Key_Up);
            QTest::keyClick(spin, Qt::Key_Return);
        });
        QCOMPARE(ask(23), std::optional<int>(24));

        whenModalAppears([](QWidget* modal) {
            auto* spin = modal->findChild<QSpinBox*>();
            QVERIFY(spin != nullptr);
            // Typing 30 exceeds the maximum, so only the range of the result is checked, not an
            // exact value.
            QTest::keyClicks(spin, QStringLiteral("30"));
            QTest::keyClick(spin, Qt::Key_Return);
        });
        const std::optional<int> typed = ask(5);
        QVERIFY(typed.has_value());
        QVERIFY(*typed >= 1 && *typed <= 24);
    }

    // However little the box holds, it is wide enough for its title and the frame's buttons.
    void theTitleIsNeverCut() {
        // A short caption and a long one are both checked against the room their titles need.
        for (const QString& caption : {Caption, QStringLiteral("Select Runners of the Field in Leg 4")}) {
            int width = 0;
            whenModalAppears([&width](QWidget* modal) {
                width = modal->width();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            KitAskNumber(nullptr, caption, QStringLiteral("&N:"), 1, 24, 1);
            QVERIFY2(width >= norq::testing::titleRoom(caption), qPrintable(QString::number(width)));
        }
    }

    void escapeCancels() {
        whenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(ask(), std::optional<int>());
        // A cancel is also recorded in the history as an empty answer.
        QCOMPARE(NumberDialogHook::lastShown()->answer, std::optional<int>());
    }
};

QTEST_MAIN(TestNumberDialog)
#include "tst_numberdialog.moc"
