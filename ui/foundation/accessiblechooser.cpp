/*
 * Supplies an accessibility interface for combo boxes that are named and not editable. It leaves
 * the name to QAccessibleWidget, which takes the widget's accessible name, and reports the current
 * item as the value. The popup list is its single child, and it adds a show-menu action that opens
 * the list. installAccessibleChooser registers the factory once. The factory declines every other
 * object, so Qt's default interface serves it.
 */
#include "accessiblechooser.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace norq::ui {
namespace {

class AccessibleChooser : public QAccessibleWidget {
public:
    explicit AccessibleChooser(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return box()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    // The drop-down list is the one child, as Qt's own combo box interface has it.
    int childCount() const override { return box()->view() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && box()->view() != nullptr ? QAccessible::queryAccessibleInterface(box()->view())
                                                      : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && box()->view() != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction()) {
            box()->showPopup();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* chooserFactory(const QString& /*className*/, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    // Editable boxes and boxes without an accessible name get nullptr, which leaves them to Qt's
    // other factories.
    if (box == nullptr || box->isEditable() || box->accessibleName().isEmpty()) {
        return nullptr;
    }
    return new AccessibleChooser(box);
}

} // namespace

void installAccessibleChooser() {
    // A function-local static is initialised only once, so repeated calls never install the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&chooserFactory);
        return true;
    }();
    (void)installed;
}

} // namespace norq::ui
