#include "diag/deferror.h"
#include "diag/errorbox.h"

#include "testsupport.h"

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

const QEvent::Type WorkEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// An object whose handler of the work event runs the given work, which may throw.
class Worker : public QObject {
public:
    std::function<void(Worker&)> work;
    int calls = 0;
    bool event(QEvent* e) override {
        if (e->type() != WorkEvent) {
            return QObject::event(e);
        }
        ++calls;
        work(*this);
        return true;
    }
};

bool sendWork(QObject* to) {
    QEvent e(WorkEvent);
    return QCoreApplication::sendEvent(to, &e);
}

void deleteAndThrow(Worker& self) {
    delete &self;
    throw std::runtime_error("gone");
}

using Hook = ErrorBoxHook;

TEST_F(DiagTest, IgnoreAbandonsTheEventAndTheProgramGoesOn) {
    Worker w;
    w.work = [](Worker& self) {
        if (self.calls == 1) {
            throw std::runtime_error("boom");
        }
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_FALSE(sendWork(&w));
    EXPECT_EQ(w.calls, 1);

    // An exception that is no error record: general code 28, its text as the argument, and
    // the event can be abandoned or delivered again.
    ASSERT_EQ(Hook::shown().size(), 1u);
    const ErrorBoxRequest box = Hook::shown()[0].request;
    EXPECT_TRUE(box.text.starts_with("Error Code:  28 [ WRONG CLASS ]\r\n")) << box.text;
    EXPECT_NE(box.text.find("Argument: boom\r\n"), std::string::npos);
    EXPECT_TRUE(box.ignore);
    EXPECT_TRUE(box.retry);
    EXPECT_EQ(splitRecords(readLog()).size(), 1u);

    EXPECT_TRUE(sendWork(&w));
    EXPECT_EQ(w.calls, 2);
}

TEST_F(DiagTest, RetryDeliversTheSameEventAgain) {
    Worker w;
    w.work = [](Worker& self) {
        if (self.calls < 3) {
            throw std::runtime_error("not yet");
        }
    };
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    EXPECT_TRUE(sendWork(&w));
    EXPECT_EQ(w.calls, 3);
    EXPECT_EQ(splitRecords(readLog()).size(), 2u);
}

TEST_F(DiagTest, RetryIsNotDeliveredToAReceiverThatWentAway) {
    auto* w = new Worker;
    w->work = &deleteAndThrow;
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    EXPECT_FALSE(sendWork(w));
    EXPECT_EQ(Hook::shown().size(), 1u);
}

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
    const char* what() const noexcept override { return nullptr; }
};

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

TEST_F(DiagTest, TheRealBoxIsAnsweredByClickingItsButtons) {
    Worker w;
    w.work = [](Worker& self) {
        if (self.calls == 1) {
            throw std::runtime_error("click me");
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
    offered.sort();
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Ignore"), QStringLiteral("Quit"), QStringLiteral("Retry")}));
}

} // namespace
} // namespace norq::diag::test
