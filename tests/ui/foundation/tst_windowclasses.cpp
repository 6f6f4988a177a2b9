/*
 * Tests a registry that maps case-sensitive names to factories: registerWindowClass stores a
 * factory, createWindowOfClass calls it with an owner widget and returns what it makes, and
 * registering an empty WindowFactory removes the name. It also tests that ChildWindowHost::of
 * finds the host among a widget's parents. After each test, cleanup unregisters every registered
 * name, so each test starts with an empty registry.
 */
#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/windowclasses.h"

#include <QTest>
#include <QWidget>

using namespace norq::ui;

class TestWindowClasses : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (const QString& name : registeredWindowClasses()) {
            unregisterWindowClass(name);
        }
    }

    void createsByNameWithTheOwner() {
        QWidget owner;
        QWidget* seenOwner = nullptr;
        // The factory records the owner it receives, to show that createWindowOfClass passes its
        // owner argument through.
        registerWindowClass(QStringLiteral("WINTEST"), [&seenOwner](QWidget* o) -> QWidget* {
            seenOwner = o;
            auto* window = new QWidget;
            window->setObjectName(QStringLiteral("made"));
            return window;
        });
        QVERIFY(isWindowClassRegistered(QStringLiteral("WINTEST")));
        QVERIFY(!isWindowClassRegistered(QStringLiteral("wintest")));
        // Each call runs the factory again, so the two windows are distinct; unique_ptr deletes
        // both because the factory gives them no parent.
        std::unique_ptr<QWidget> first(createWindowOfClass(QStringLiteral("WINTEST"), &owner));
        std::unique_ptr<QWidget> second(createWindowOfClass(QStringLiteral("WINTEST"), &owner));
        QVERIFY(first && second);
        QVERIFY(first != second);
        QCOMPARE(first->objectName(), QStringLiteral("made"));
        QCOMPARE(seenOwner, &owner);
    }

    void unknownOrRemovedClassesGiveNothing() {
        QCOMPARE(createWindowOfClass(QStringLiteral("WINQUADDIE"), nullptr), nullptr);
        registerWindowClass(QStringLiteral("WINQUADDIE"), [](QWidget*) { return new QWidget; });
        // An empty factory unregisters the name rather than storing a factory that makes nothing.
        registerWindowClass(QStringLiteral("WINQUADDIE"), WindowFactory());
        QVERIFY(!isWindowClassRegistered(QStringLiteral("WINQUADDIE")));
    }

    void registeringAgainReplaces() {
        registerWindowClass(QStringLiteral("A"), [](QWidget*) { return nullptr; });
        registerWindowClass(QStringLiteral("B"), [](QWidget*) { return nullptr; });
        registerWindowClass(QStringLiteral("A"), [](QWidget*) {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("second"));
            return w;
        });
        // Registering "A" again keeps a single entry for it, still listed before "B".
        QCOMPARE(registeredWindowClasses(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        std::unique_ptr<QWidget> made(createWindowOfClass(QStringLiteral("A"), nullptr));
        QCOMPARE(made->objectName(), QStringLiteral("second"));
    }

    void hostIsFoundFromAnyWidgetInsideIt() {
        // The overrides are stubs, because only the cast from a widget to ChildWindowHost is under
        // test.
        struct Host : QWidget, ChildWindowHost {
            QList<QWidget*> list;
            QMdiSubWindow* HostChildWindow(QWidget*) override { return nullptr; }
            void AddChildWindow(QWidget* c) override { list.append(c); }
            void DeleteChildWindow(QWidget* c) override { list.removeOne(c); }
            const QList<QWidget*>& GetChildWindows() const override { return list; }
            bool CloseAllChildren() override { return true; }
            bool IsChildOpen(const QWidget*) const override { return false; }
        } host;
        QWidget inner(&host);
        QWidget innermost(&inner);
        QWidget stranger;
        // The search walks up the parents from innermost through inner to host, and a host also
        // finds itself; a widget with no host, and null, give nullptr.
        QCOMPARE(ChildWindowHost::of(&innermost), static_cast<ChildWindowHost*>(&host));
        QCOMPARE(ChildWindowHost::of(&host), static_cast<ChildWindowHost*>(&host));
        QCOMPARE(ChildWindowHost::of(&stranger), nullptr);
        QCOMPARE(ChildWindowHost::of(nullptr), nullptr);
    }
};

QTEST_MAIN(TestWindowClasses)
#include "tst_windowclasses.moc"
