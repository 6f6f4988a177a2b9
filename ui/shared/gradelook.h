#pragma once

#include "engine/bet.h"
#include "ui/shared/colours.h"

#include <optional>

namespace norq {

// A cell's colours, set in pairs so that each reads in any palette.
struct GradeLook {
    Rgb text;
    Rgb background;
};

// A C runner, a roughie: light blue, which black text reads on and no other state uses.
inline constexpr Rgb RoughieBlue{135, 206, 250};

// A runner's look by its grade in both windows' selection grids: A the Top Rater's yellow, B the
// Selected red, C roughie blue (the graded window's), an unmarked runner grey; all with black text.
inline constexpr GradeLook gradeLook(std::optional<Grade> grade) {
    if (!grade) {
        return {colours::Black, colours::RunnerGrey};
    }
    switch (*grade) {
    case Grade::A:
        return {colours::Black, colours::Yellow};
    case Grade::B:
        return {colours::Black, colours::Red};
    case Grade::C:
        return {colours::Black, RoughieBlue};
    }
    return {colours::Black, colours::RunnerGrey};
}

// A runner the race card scratched: white on dim grey, which no grade uses and which reads in a
// light palette and a dark one alike.
inline constexpr GradeLook ScratchedLook{colours::White, Rgb{105, 105, 105}};

// The fourth leg while a Treble is chosen.
inline constexpr GradeLook LockedLook{colours::Black, colours::LockedGrey};

} // namespace norq
