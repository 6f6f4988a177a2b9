#pragma once

namespace norq {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb RunnerGrey{221, 221, 221}; // a runner that is not selected
inline constexpr Rgb CursorGrey{201, 201, 201}; // the cursor on a runner that is not selected
inline constexpr Rgb LockedGrey{192, 192, 192}; // the fourth leg while a Treble is chosen
} // namespace colours

} // namespace norq
