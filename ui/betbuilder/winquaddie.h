#pragma once

#include "winquaddie_qx.h"

#include "engine/raceday.h"
#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/bethost.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/statusnote.h"

#include <memory>

namespace norq::ui {
class ChildWindowHost;
}

namespace norq::ui::betbuilder {

class ResultsBox;
class BetBuilderGrids;

// The bet builder window. It owns one BetBuilder, which holds every rule and value; the window turns
// key presses and clicks into calls on it and shows what it holds. It also serves the builder as its
// host: message boxes, keyboard focus and the clipboard.
class BetBuilderWindow : public BetBuilderForm, public BetHost, public BetBuilderObserver {
    Q_OBJECT
public:
    explicit BetBuilderWindow(QWidget* owner = nullptr);
    ~BetBuilderWindow() override;

    BetBuilder& builder() { return builder_; }
    const BetBuilder& builder() const { return builder_; }
    CursorGrid* selectionGrid() const;

    // BetHost
    void KitMessageAlert(std::string_view text, std::string_view caption) override;
    bool KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton) override;
    void focus(Control control) override;
    void setClipboardText(std::string_view text) override;
    void statusMessage(std::string_view text) override;
    // Into the program's bet book, when it has one that records.
    std::int64_t recordBet(const PlacedBet& bet, std::optional<double> chance) override;
    void voidBet(std::int64_t bookId) override;

    // BetBuilderObserver
    void changed(Aspect aspect) override;
    void tallyEdited(const TallyEdit& edit) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void preInit();
    void postInit(QWidget* owner);
    void connectControls();
    // The push buttons that do more than the builder's command: CALC and Clear Tally speak in the
    // status bar, Exit closes the window.
    void calculate();
    void clearTally();
    void exitWindow();
    void refreshForm();
    void toteChosen(int index);
    void meetingChosen(int index);
    void finishClose();
    // The race card: its races for the legs, and the runners a reload scratched taken off and the
    // tally's bets that hold them reported.
    void takeCard();
    void takeOffScratched(const std::vector<Scratching>& runners);
    // "Chance to collect 11.3%" in the status bar once the bet changed, with a card open.
    void followChance();

    BetBuilder builder_;
    std::unique_ptr<ResultsBox> results_;
    // Declared after builder_, so the grids let go of its tables before the tables go.
    std::unique_ptr<BetBuilderGrids> grids_;
    ChildWindowHost* host_ = nullptr;
    bool focusPending_ = false;
    bool closed_ = false;
    bool exitConfirmed_ = false;
    StatusNote note_; // the line in the shell's status bar about the last CALC's tickets
    ChanceNote chance_;
};

// Makes WINQUADDIE a window class that the shell's menu opens by name, with the shell as owner.
void registerBetBuilderWindow();

} // namespace norq::ui::betbuilder
