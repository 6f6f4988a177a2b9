#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past U+10FFFF.
namespace norq::utf8 {

// The offset of the first byte that does not belong to a well-formed sequence; nullopt when the
// whole text is well formed.
std::optional<std::size_t> firstInvalid(std::string_view text);

inline bool valid(std::string_view text) {
    return !firstInvalid(text).has_value();
}

// The number of characters (code points) of well-formed text.
std::size_t length(std::string_view text);

// Whether well-formed text holds a control character: U+0000 to U+001F, U+007F to U+009F.
bool hasControl(std::string_view text);

} // namespace norq::utf8
