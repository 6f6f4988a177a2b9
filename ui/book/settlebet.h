#pragma once

#include <cstdint>

class QWidget;

namespace norq::ui {

class BookSession;

// "Settle…" of the Bet Book window: reads the bet from the book, asks for the result and dividends,
// and any runners scratched after the bet with their substitutes, through the settling What If
// dialog, and settles the bet with the return its tickets pay after the substitutions. A bet
// the book cannot settle (gone, void, a book that cannot write) is explained in a box. True once
// the bet is settled; the session then tells its listeners (betsChanged). A bet settled before is
// settled again only when the punter says so.
bool settleBet(QWidget* parent, BookSession& session, std::int64_t id);

} // namespace norq::ui
