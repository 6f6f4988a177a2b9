/*
 * Tests how errors thrown while an event is delivered are handled. A Worker runs a possibly
 * throwing function for a custom event, and sendWork delivers that event synchronously. The answer
 * queued on the hook decides the outcome: Ignore abandons the delivery so sendEvent returns false,
 * Retry delivers the same event again, and Quit breaks out of protect or ends the event loop.
 * Further cases cover exceptions that are no error record, engine failures, a receiver deleted
 * inside its handler, an exception without text, and clicking the real message box.
 */
#include "diag/deferror.h"
#include "diag/errorbox.h"

#include "testsupport.h"

#include "base/conventions.h"
#include "engine/bet.h"
#include "engine/tally.h"
#include "engine/ticket.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace norq::diag::test {
namespace {

// Registered once so the type cannot clash with other event types; Worker reacts only to this one.
const QEvent::Type WorkEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// An object whose handler of the work event runs the given work, which may throw.
class Worker : public QObject {
public:
    // Receives the Worker itself, so the work can read calls or delete the object.
    std::function<void(Worker&)> work;
    int calls = 0;
    // Counts the call before running the work. A throw on call 1 then still leaves calls at 1, and
    // a retried delivery sees call 2. Any other event goes to QObject's own handling.
    bool event(QEvent* e) override {
        if (e->type() != WorkEvent) {
            return QObject::event(e);
        }
        ++calls;
        work(*this);
        return true;
    }
};

// Returns what the delivery returned: true when the handler finished, false when the error was
// ignored.
bool sendWork(QObject* to) {
    QEvent e(WorkEvent);
    return QCoreApplication::sendEvent(to, &e);
}

// An error of the program's own that allows going on in both ways.
[[noreturn]] void failAllowingBoth(const std::string& description) {
    // sampleRecord already lets the box offer Ignore, and CanRetry adds Retry.
    ErrorRecord r = sampleRecord(description);
    r.CanRetry = true;
    throw Error(r);
}

// Frees the receiver before throwing, so a Retry must not deliver again to the freed object.
void deleteAndThrow(Worker& self) {
    delete &self;
    failAllowingBoth("gone");
}

using Hook = ErrorBoxHook;

// Ignore abandons only the failing delivery. The work throws only on call 1, so the next delivery
// runs normally and returns true.
TEST_F(DiagTest, IgnoreAbandonsTheEventAndTheProgramGoesOn) {
    Worker w;
    w.work = [](Worker& self) {
        if (self.calls == 1) {
            failAllowingBoth("boom");
        }
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_FALSE(sendWork(&w));
    EXPECT_EQ(w.calls, 1);
    ASSERT_EQ(Hook::shown().size(), 1u);
    const ErrorBoxRequest box = Hook::shown()[0].request;
    EXPECT_TRUE(box.ignore);
    EXPECT_TRUE(box.retry);
    EXPECT_EQ(splitRecords(readLog()).size(), 1u);

    EXPECT_TRUE(sendWork(&w));
    EXPECT_EQ(w.calls, 2);
}

// The program's own types of exception, and a type of no program at all.
class InjectedFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An exception that is no error record becomes one as a value that is no record would: general
// code 28, function DefError, Quit as the only way on; its text is the argument and its own type
// (not STRING) the argument's type.
TEST_F(DiagTest, AnExceptionOfNoKindOfOursOffersOnlyQuitAndNamesItsType) {
    struct Case {
        std::function<void()> raise;
        std::string argument;
        std::string type;
    };
    // A thrown int has no text, so its argument reads "unknown exception". Each type is named in
    // full, with its namespaces.
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("boom"); }, "boom", "std::runtime_error"},
        {[] { throw InjectedFault("injected"); }, "injected",
         "norq::diag::test::(anonymous namespace)::InjectedFault"},
        {[] { throw 42; }, "unknown exception", "int"},
    };
    for (const Case& c : cases) {
        Hook::resetHistory();
        Worker w;
        w.work = [&c](Worker&) {
            c.raise();
        };
        Hook::setNextAnswer(ErrorBoxAnswer::Quit);
        const auto brokeOut = protect([&w] { sendWork(&w); });
        ASSERT_TRUE(brokeOut.has_value()) << c.type;
        ASSERT_EQ(Hook::shown().size(), 1u);
        const ErrorBoxRequest box = Hook::shown()[0].request;
        EXPECT_FALSE(box.ignore) << c.type;
        EXPECT_FALSE(box.retry) << c.type;
        // Compared exactly, so the report holds only these four lines and nothing else.
        EXPECT_EQ(box.text, "Error Code:  28 [ WRONG CLASS ]\r\nFunction: DefError\r\nArgument: " +
                                c.argument + "\r\nType: " + c.type + "\r\n");
        const std::string record = splitRecords(readLog()).back();
        EXPECT_EQ(field(record, "ArgType"), c.type);
        EXPECT_EQ(field(record, "Arg"), c.argument);
        // The log keeps CanDefault and CanRetry FALSE, matching a box that offered only Quit.
        EXPECT_EQ(field(record, "CanDefault"), "FALSE");
        EXPECT_EQ(field(record, "CanRetry"), "FALSE");
    }
}

// A caller of the engine of the test's own, so that the call stack holds a known function.
NORQ_OWN_FRAME int readLegFive(const Bet& bet) {
    // The expected message says the bet's legs run from 1 to 4, so asking for leg 5 makes Bet::leg
    // throw.
    return bet.leg(5).count();
}

// The engine's failures reach the handler with their kind: the general code, severity 2, the
// message as the description, the function that raised and the call stack from there outward.
TEST_F(DiagTest, AnEngineFailureKeepsItsKindMessageAndCallStack) {
    const Bet quaddie = emptyBet(BetType::Quaddie, TicketType::Vexter);
    Worker w;
    w.work = [&quaddie](Worker&) {
        readLegFive(quaddie);
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_FALSE(sendWork(&w));

    ASSERT_EQ(Hook::shown().size(), 1u);
    const ErrorBoxRequest box = Hook::shown()[0].request;
    // Checked as a prefix, because the report follows the name with the signature, which ends in "
    // const".
    const std::string raiser = "norq::Bet::leg";
    EXPECT_TRUE(
        box.text.starts_with("Error Code:  2 [ BOUND ERROR ]\r\nSubsystem: ENGINE\r\nFunction: " + raiser))
        << box.text;
    EXPECT_NE(box.text.find(" const\r\nDescription: leg 5 is outside 1 to 4\r\nCallStack: \r\n"),
              std::string::npos)
        << box.text;
    EXPECT_TRUE(box.ignore);
    EXPECT_FALSE(box.retry) << "done again it fails the same way";
    const auto stack = callStackOf(box.text);
    ASSERT_GE(stack.size(), 2u) << box.text;
    EXPECT_TRUE(stack[0].starts_with(raiser)) << stack[0];
    EXPECT_TRUE(stack[1].starts_with("norq::diag::test::(anonymous namespace)::readLegFive(")) << stack[1];

    const std::string record = splitRecords(readLog()).at(0);
    EXPECT_EQ(field(record, "GenCode"), "Bound error");
    EXPECT_EQ(field(record, "Severity"), "2");
    EXPECT_EQ(field(record, "SubSystem"), "ENGINE");
    EXPECT_EQ(field(record, "Description"), "leg 5 is outside 1 to 4");

    // The other kinds.
    const auto recordOf = [](const std::function<void()>& raise) {
        try {
            raise();
        } catch (...) {
            return recordFromException(std::current_exception());
        }
        return ErrorRecord{};
    };
    EXPECT_EQ(recordOf([] { Tally().bet(1); }).GenCode, gencodes::Arg);
    // A date that does not exist is reported as an argument error, like a bad Tally bet.
    EXPECT_EQ(recordOf([] { conventions::formatDate(2021, 2, 30); }).GenCode, gencodes::Arg);
    const ErrorRecord noLegs = recordOf([] {
        Bet bet = emptyBet(BetType::Quaddie, TicketType::AllWays);
        bet.legs.clear();
        // Tickets of a bet whose legs were cleared are Unsupported, with severity error and a
        // description ending in the reason.
        betTickets(bet);
    });
    EXPECT_EQ(noLegs.GenCode, gencodes::Unsupported);
    EXPECT_TRUE(noLegs.Description.ends_with(": the bet has no legs")) << noLegs.Description;
    EXPECT_EQ(noLegs.Severity, SeverityError);
}

// Two Retry answers allow three deliveries. Calls 1 and 2 throw and are logged, and call 3
// succeeds, so sendWork returns true with two records in the log.
TEST_F(DiagTest, RetryDeliversTheSameEventAgain) {
    Worker w;
    w.work = [](Worker& self) {
        if (self.calls < 3) {
            failAllowingBoth("not yet");
        }
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    EXPECT_TRUE(sendWork(&w));
    EXPECT_EQ(w.calls, 3);
    EXPECT_EQ(splitRecords(readLog()).size(), 2u);
}

TEST_F(DiagTest, RetryIsNotDeliveredToAReceiverThatWentAway) {
    // Allocated on the heap because its handler deletes it. Although Retry is answered, sendWork
    // returns false and only one box is shown, so no second delivery is made.
    auto* w = new Worker;
    w->work = &deleteAndThrow;
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    EXPECT_FALSE(sendWork(w));
    EXPECT_EQ(Hook::shown().size(), 1u);
}

// A record thrown as Error keeps its raiser's CanRetry false, so Retry is not offered. Its Bound
// code shows as "2 [ BOUND ERROR ]".
TEST_F(DiagTest, AThrownErrorRecordKeepsWhatItsRaiserAllows) {
    Worker w;
    w.work = [](Worker&) {
        ErrorRecord r = sampleRecord("as raised");
        r.GenCode = gencodes::Bound;
        r.CanRetry = false;
        throw Error(r);
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_FALSE(sendWork(&w));
    const ErrorBoxRequest box = Hook::shown().at(0).request;
    EXPECT_TRUE(box.text.starts_with("Error Code:  2 [ BOUND ERROR ]\r\n"));
    EXPECT_FALSE(box.retry);
    // The call stack is the thrower's.
    EXPECT_NE(box.text.find("CallStack: \r\n"), std::string::npos) << box.text;
}

// An exception without a text: not even a record can be made of it.
class Mute : public std::exception {
public:
    // Returns no text at all, which is what keeps a record from being made.
    const char* what() const noexcept override { return nullptr; }
};

// Since no record can be made, a plain box with fixed text and title is shown instead, and Ignore
// still abandons the delivery.
TEST_F(DiagTest, WhenNoRecordCanBeMadeAPlainBoxSaysSo) {
    Worker w;
    w.work = [](Worker&) {
        throw Mute();
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_FALSE(sendWork(&w));
    ASSERT_EQ(Hook::shown().size(), 1u);
    const auto shown = Hook::shown()[0];
    EXPECT_TRUE(shown.plain);
    EXPECT_EQ(shown.request.text, "No error object created !");
    EXPECT_EQ(shown.request.title, "FROM DefErrorGen");
}

// The event is posted, not sent, so the failure happens inside exec. Quit ends the loop, exec
// returns the record's general code, and the handler ran only once.
TEST_F(DiagTest, QuitEndsTheEventLoopWithTheGeneralCode) {
    Worker w;
    w.work = [](Worker&) {
        ErrorRecord r = sampleRecord("stop");
        r.GenCode = gencodes::Write;
        throw Error(r);
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Quit);
    QCoreApplication::postEvent(&w, new QEvent(WorkEvent));
    EXPECT_EQ(QCoreApplication::exec(), gencodes::Write);
    EXPECT_EQ(w.calls, 1);
}

// No answer is queued here, and the test expects the real message box. A 10 ms timer finds the box
// as the active modal widget, records its title and buttons, then clicks Retry.
TEST_F(DiagTest, TheRealBoxIsAnsweredByClickingItsButtons) {
    Worker w;
    w.work = [](Worker& self) {
        if (self.calls == 1) {
            failAllowingBoth("click me");
        }
    };
    QStringList offered;
    QString title;
    QTimer clicker;
    clicker.setInterval(10);
    QObject::connect(&clicker, &QTimer::timeout, &clicker, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stops at the first box found, so the title and buttons are taken, and Retry clicked,
        // only once.
        clicker.stop();
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) {
            offered << b->text();
        }
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("Retry")) {
                b->click();
            }
        }
    });
    clicker.start();
    EXPECT_TRUE(sendWork(&w));
    EXPECT_EQ(w.calls, 2);
    EXPECT_EQ(title, QStringLiteral("ERROR"));
    // Sorted so the order of the buttons on the box does not matter.
    offered.sort();
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Ignore"), QStringLiteral("Quit"), QStringLiteral("Retry")}));
}

} // namespace
} // namespace norq::diag::test
