#pragma once

#include "formcontrols.h"

#include <QHash>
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
class NORQBBROWSER;
}

namespace norq::ui::betbuilder {

class PictureEdit;

// The bet builder's form: 41 controls at the fixed positions of the template, built from the table
// in formcontrols.cpp. Every control is a child named like its row (its object name), so the rest
// of the window reaches it by that name. The form holds no behaviour beyond building itself and the
// value properties of its data-bearing controls.
class WINQUADDIE_QX : public QWidget {
    Q_OBJECT
public:
    explicit WINQUADDIE_QX(QWidget* parent = nullptr);

    // The template's size: the form has no layout to tell it.
    QSize sizeHint() const override;

    // The control of that name, or nullptr.
    QWidget* control(const QString& name) const { return controls_.value(name); }
    template <typename T> T* control(const char* name) const {
        return qobject_cast<T*>(control(QString::fromLatin1(name)));
    }

    // The template's fonts 1 to 8 and brushes 1 to 4, as built.
    const QFont& formFont(int number) const;
    QColor brushColour(int number) const;

    // Value properties of the data-bearing controls.
    QString CBXTOTE() const;
    QString CBXMEETING() const;
    double SLEAFTERVEXTER() const;
    double SLEALLWAYS() const;
    double SLEDOLLARS2INVEST() const;
    double SLEUNITS2INVEST() const;
    QString MLERESULTS() const;
    void setSLEAFTERVEXTER(double value);
    void setSLEALLWAYS(double value);
    void setSLEDOLLARS2INVEST(double value);
    void setSLEUNITS2INVEST(double value);

protected:
    // Builds fonts, brushes and the controls in template order, then caption, label and icon.
    // The derived window calls it between its pre- and post-initialisation.
    void buildForm();

    QRadioButton* radio(const char* name) const;
    QPushButton* button(const char* name) const;
    QComboBox* chooser(const char* name) const;
    PictureEdit* edit(const char* name) const;
    QLabel* fixedText(const char* name) const;
    NORQBBROWSER* grid(const char* name) const;
    QPlainTextEdit* resultsEdit() const;

private:
    QWidget* createControl(const ControlSpec& spec);

    QHash<QString, QWidget*> controls_;
    std::array<QFont, 8> fonts_;
    std::array<QColor, 4> brushes_;
    QButtonGroup* radioGroup_ = nullptr;
};

} // namespace norq::ui::betbuilder
