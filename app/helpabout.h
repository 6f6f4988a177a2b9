#pragma once

#include "norq/version.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace norq::app {

// The about box: the application's name and version, closed with OK (the default button), Enter,
// Escape or the close box. Laid out from its template in dialog units.
class HelpAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr char Caption[] = "About Application";
    static constexpr const char* VersionText = norq::build::Version;

    explicit HelpAbout(QWidget* owner = nullptr);

    // Ends the dialog.
    void PushButton1Clicked();

    QLabel* AboutText;
    QPushButton* PushButton1;
    QLabel* AboutText2;

private:
    void PostInit();
};

// The text PostInit puts into AboutText: lines joined by carriage return and line feed.
QString aboutText();

} // namespace norq::app

using norq::app::HelpAbout;
