#pragma once

#include "engine/bet.h"

#include <vector>

namespace norq::test {

// Calls `visit` with every combination of one marked runner per leg (runner numbers, leg 1 first).
template <class Visit> void forEachCombination(const std::vector<Leg>& legs, Visit visit) {
    std::vector<std::vector<int>> lists;
    for (const Leg& leg : legs) {
        lists.push_back(runnerList(leg.runners()));
    }
    std::vector<std::size_t> at(legs.size(), 0);
    std::vector<int> winners(legs.size());
    for (;;) {
        for (std::size_t k = 0; k < legs.size(); ++k) {
            winners[k] = lists[k][at[k]];
        }
        visit(winners);
        std::size_t k = 0;
        while (k < legs.size() && ++at[k] == lists[k].size()) {
            at[k++] = 0;
        }
        if (k == legs.size()) {
            return;
        }
    }
}

} // namespace norq::test
