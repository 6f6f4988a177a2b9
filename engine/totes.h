#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norq {

// The totes in the order they are offered.
const std::vector<std::string>& toteList();

// The meeting codes of a tote, heading item ("**NSW**") first; nullptr for a name that is no tote.
const std::vector<std::string>* meetingList(std::string_view tote);

// A meeting chooser's heading item ("**NSW**"), which names the tote and is no meeting code.
bool isHeadingItem(std::string_view meeting);

struct Separators {
    std::string runner;
    std::string leg;
};

// OZBET writes "." and ".."; every other name, known or not, "," and "/".
Separators separatorsFor(std::string_view tote);

} // namespace norq
