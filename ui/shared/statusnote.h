#pragma once

#include "ui/foundation/childwindowhost.h"

#include <QString>

namespace norq::ui {

// The note a bet builder window keeps in its host's status bar about its last CALC. A note of
// another window stays unless `replace`: every CALC and Clear Tally replaces whatever note the bar
// holds. An empty text takes the window's own note away.
class StatusNote {
public:
    void show(ChildWindowHost* host, const QString& text, bool replace = false) {
        if (host != nullptr && (replace || shown_ || !text.isEmpty())) {
            host->ShowStatusNote(text);
        }
        shown_ = !text.isEmpty();
    }

private:
    bool shown_ = false;
};

} // namespace norq::ui
