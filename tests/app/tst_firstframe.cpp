#include "app/app.h"
#include "app/norqwindow.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

// What start-up loads before the shell's first frame: no icon engine. The SVG one, with the SVG
// library and the drawing of the icon, cost the first frame a sixth of its time. (The image-format
// plugins are loaded by any menu bar: its style probes them for its own icons.) The application
// icon follows once the frame is drawn. Its own program, so that nothing another test loaded is
// counted.
class TestFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void noIconEngineIsLoadedBeforeTheFirstFrame() {
        QStringList enginesAtFirstFrame;
        bool painted = false;
        FirstPaint probe([&] {
            painted = true;
            enginesAtFirstFrame = loadedIconEngines();
            // Long enough for whatever start-up leaves for after the frame.
            QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(0); });
        });
        qApp->installEventFilter(&probe);
        QCOMPARE(norq::app::App().Start(), 0);
        qApp->removeEventFilter(&probe);
        QVERIFY(painted);
        QVERIFY2(enginesAtFirstFrame.isEmpty(), qPrintable(enginesAtFirstFrame.join(u' ')));
        // Every window's icon, the running program's in the task bar.
        QVERIFY(!QApplication::windowIcon().isNull());
    }

private:
    class FirstPaint : public QObject {
    public:
        explicit FirstPaint(std::function<void()> seen) : seen_(std::move(seen)) {}

    protected:
        bool eventFilter(QObject* object, QEvent* event) override {
            if (seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
                qobject_cast<ShellWindow*>(static_cast<QWidget*>(object)->window()) != nullptr) {
                std::exchange(seen_, nullptr)();
            }
            return false;
        }

    private:
        std::function<void()> seen_;
    };

    static QStringList loadedIconEngines() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) {
            return {QStringLiteral("/proc/self/maps unreadable")};
        }
        QStringList found;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            if (line.contains("/iconengines/") && line.contains(".so")) {
                const QString library = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
                if (!found.contains(library)) {
                    found.append(library);
                }
            }
        }
        return found;
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
