#pragma once

namespace norq::app {

class ShellWindow;

// The application object: fixes the process-wide conventions, creates the shell and runs the
// event loop until the shell has closed. The QApplication must exist before Start is called.
class App {
public:
    // Returns the event loop's exit code once the shell window has closed. The application icon
    // (every window's) is set and the bet book opened once the shell's first frame is drawn.
    int Start();

    // The one shell window while Start runs; nullptr before and after.
    static ShellWindow* shell();

    // Numbers, dates, times and string comparison never follow the user's locale: the C library's
    // numeric, time and collation categories and Qt's default locale are set to the fixed "C"
    // conventions (QApplication's constructor has set them from the environment). Text itself
    // stays UTF-8. Also maps the template fonts to their installed substitute and makes the
    // template font the application font.
    static void applyConventions();
};

// Registers the window classes that the shell's menu opens by name ("HelpAbout", ...).
void registerWindowClasses();

} // namespace norq::app
