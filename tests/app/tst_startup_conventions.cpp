#include "app/app.h"
#include "app/norqwindow.h"
#include "app/shellstatusbar.h"
#include "base/conventions.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdlib>

// Run under LC_ALL=de_DE.UTF-8: the QApplication has taken the comma-decimal locale from the
// environment before start-up fixes the conventions.
class TestStartupConventions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        if (numeric == nullptr || QByteArray(numeric).startsWith("C")) {
            QSKIP("the de_DE.UTF-8 locale is not installed (scripts/install-deps.sh generates it)");
        }
        // The environment's locale really is in force before start-up: strtod stops at the ".".
        QCOMPARE(std::strtod("1234.5", nullptr), 1234.0);
        norq::app::App::applyConventions();
    }

    void numbersKeepPointAndComma() {
        QCOMPARE(norq::conventions::formatNumber(1234.5), std::string("1,234.50"));
        QCOMPARE(std::strtod("1234.5", nullptr), 1234.5);
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234.50"));
    }

    void datesAreDayMonthYear() {
        QCOMPARE(norq::conventions::formatDate(2010, 3, 5), std::string("05/03/2010"));
        ShellWindow shell;
        shell.shellStatusBar()->setClock([] { return QDateTime(QDate(2010, 3, 5), QTime(21, 7, 9)); });
        QCOMPARE(shell.shellStatusBar()->clockText(), QStringLiteral("05/03/2010 21:07:09"));
    }
};

QTEST_MAIN(TestStartupConventions)
#include "tst_startup_conventions.moc"
