#include "windowclasses.h"

#include <QHash>

namespace norq::ui {
namespace {

QHash<QString, WindowFactory>& registry() {
    static QHash<QString, WindowFactory> classes;
    return classes;
}

} // namespace

void registerWindowClass(const QString& name, WindowFactory factory) {
    if (factory) {
        registry().emplace(name, std::move(factory)); // insert() would copy: it takes no rvalue
    } else {
        registry().remove(name);
    }
}

void unregisterWindowClass(const QString& name) {
    registry().remove(name);
}

bool isWindowClassRegistered(const QString& name) {
    return registry().contains(name);
}

QStringList registeredWindowClasses() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget* createWindowOfClass(const QString& name, QWidget* owner) {
    const auto found = registry().constFind(name);
    if (found == registry().constEnd()) {
        return nullptr;
    }
    // A copy, in case the factory itself registers or unregisters classes.
    const WindowFactory factory = found.value();
    return factory(owner);
}

} // namespace norq::ui
