#pragma once

#include <stdexcept>
#include <string>

namespace norq::book {

// Why the book could not do what was asked. The message names the file and the reason in the
// punter's words; the kind lets a caller choose its answer (norq-bet's exit code, the window's box).
class BookError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable,   // the file or its folder cannot be read or made
        Corrupt,      // the file is not a bet book, or is damaged
        Locked,       // another program held the book longer than the busy timeout
        ReadOnly,     // the book was opened read-only and cannot record
        NotFound,     // no bet has the id
        InvalidState, // the bet's status does not allow the change (settling a void bet)
        Settled,      // the bet is settled, and the change was not asked to alter a settled bet
        Failed,       // any other failure of the database, with SQLite's reason
    };
    BookError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

} // namespace norq::book
