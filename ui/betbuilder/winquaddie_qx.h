#pragma once

#include "ui/shared/formcontrols.h"

#include <QString>
#include <QWidget>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace norq::ui {
class CursorGrid;
}

namespace norq::ui::betbuilder {

class PictureEdit;

// The bet builder's form: 41 controls at the fixed positions of the template, built from the table
// in formcontrols.cpp. Every control is a child named like its row (its object name); the rest of
// the window reaches it by its Control. The controls sit on a canvas of the template's size inside
// a scroll area, so a window smaller than the form scrolls rather than hiding controls. The form holds no
// behaviour beyond building itself and the value properties of its data-bearing controls.
class BetBuilderForm : public QWidget {
    Q_OBJECT
public:
    explicit BetBuilderForm(QWidget* parent = nullptr);

    // The template's size: the form has no layout to tell it.
    QSize sizeHint() const override;

    QWidget* control(Control control) const { return controls_[static_cast<std::size_t>(control)]; }
    template <typename T> T* control(Control c) const { return qobject_cast<T*>(control(c)); }

    // The template's fonts 1 to 8 and brushes 1 to 4, as built.
    const QFont& formFont(int number) const;
    QColor brushColour(int number) const;

    // Value properties of the data-bearing controls.
    QString toteText() const;
    QString meetingText() const;
    QString resultsText() const;
    // The field spec the form gives an edit; nothing for a control without one.
    static std::optional<FieldSpec> formFieldSpec(Control c);

protected:
    // Builds fonts, brushes and the controls in template order, then caption, label and icon.
    // The derived window calls it between its pre- and post-initialisation.
    void buildForm();

    QRadioButton* radio(Control c) const;
    QPushButton* button(Control c) const;
    QComboBox* chooser(Control c) const;
    PictureEdit* edit(Control c) const;
    QLabel* fixedText(Control c) const;
    CursorGrid* grid(Control c) const;
    QPlainTextEdit* resultsEdit() const;

private:
    QWidget* createControl(const ControlSpec& spec);

    std::array<QWidget*, ControlCount> controls_{};
    std::array<QFont, 8> fonts_;
    std::array<QColor, 4> brushes_;
    QButtonGroup* radioGroup_ = nullptr;
    QWidget* canvas_ = nullptr; // the template-sized area the controls sit on, in a scroll area
};

} // namespace norq::ui::betbuilder
