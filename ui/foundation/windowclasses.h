#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace norq::ui {

// The registry of window classes by name. A menu command that the shell has no method for names
// a window class; choosing it creates a new window of that class with the shell as owner.
//
// The factory receives the owner and returns a new widget, or nullptr when it cannot build one.
// What the shell then does with it:
//   - a QDialog runs modally over the owner and is deleted when it ends;
//   - any other widget is hosted in a new MDI sub-window of the shell (unless the factory or the
//     widget already hosted it, see ChildWindowHost::HostChildWindow) and shown.
// A window that wants the Close All command to reach it registers itself with the owner's
// ChildWindowHost (childwindowhost.h).
//
// Register before the shell's menu is used, for example in main:
//   norq::ui::registerWindowClass(QStringLiteral("WINQUADDIE"),
//                                 [](QWidget* owner) { return new BetBuilderWindow(owner); });
using WindowFactory = std::function<QWidget*(QWidget* owner)>;

// Registers or replaces the factory of a class name (names compare case-sensitively).
void registerWindowClass(const QString& name, WindowFactory factory);
void unregisterWindowClass(const QString& name);
bool isWindowClassRegistered(const QString& name);
QStringList registeredWindowClasses();

// A new window of the named class, or nullptr when the class is not registered.
QWidget* createWindowOfClass(const QString& name, QWidget* owner);

} // namespace norq::ui
