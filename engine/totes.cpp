/*
 * Holds fixed tables of the totes and each tote's meeting codes, with the tote's heading item
 * first. It also picks a tote's runner and leg separators. Both tables are function-local statics,
 * built once on first use and kept for the program's life. That lets meetingList hand out pointers
 * into them.
 */
#include "totes.h"

#include <map>

namespace norq {

namespace {

using List = std::vector<std::string>;

// std::less<> makes the map's lookup transparent, so find takes a string_view without building a
// std::string.
const std::map<std::string, List, std::less<>>& meetingTable() {
    static const std::map<std::string, List, std::less<>> table = {
        {"NSW",
         {"**NSW**", "AR", "BH", "BR", "BRX", "CH", "CR",  "CT", "MG", "MH", "MR", "MRX", "MT", "OR", "PG",
          "PH",      "PR", "PT", "SG", "SH",  "SR", "SRX", "ST", "TG", "TR", "WR", "WT",  "YH", "YR"}},
        {"OZBET",
         {"**OZBET**", "AR", "ARB", "ARX", "BR", "BRX", "CR", "CRX", "MR", "MRX", "OR", "ORX", "ORB", "PR",
          "SR", "SRX", "SRB"}},
        {"UNI",
         {"**UNI**", "AR", "BH", "BR", "BRX", "CR", "CT", "ER", "FR",  "MG", "MH", "MR", "MRX", "MT", "NR",
          "OR",      "PG", "PR", "PT", "QR",  "SG", "SH", "SR", "SRX", "ST", "TG", "VR", "WR",  "XR", "YR"}},
        {"VIC",
         {"**VIC**", "AR", "BH", "BR", "BRX", "CH", "CR",  "CT", "MG", "MH", "MR", "MRX", "MT", "OR", "PG",
          "PH",      "PR", "PT", "SG", "SH",  "SR", "SRX", "ST", "TG", "TR", "WR", "WT",  "YH", "YR"}},
        {"THE TOTE",
         {"**THE TOTE**", "NR", "NSW", "QLD", "SA", "TAS1", "TAS2", "VIC", "VR", "WA", "WAR", "X1", "X2"}},
    };
    return table;
}

} // namespace

const std::vector<std::string>& toteList() {
    // The map keeps its keys sorted, which would put "THE TOTE" third. This list keeps the order
    // in which the totes are offered.
    static const List totes = {"NSW", "OZBET", "UNI", "VIC", "THE TOTE"};
    return totes;
}

const std::vector<std::string>* meetingList(std::string_view tote) {
    const auto& table = meetingTable();
    const auto it = table.find(tote);
    return it == table.end() ? nullptr : &it->second;
}

bool isHeadingItem(std::string_view meeting) {
    // The length check keeps a two- or three-star string from counting as both the opening and the
    // closing pair.
    return meeting.size() >= 4 && meeting.starts_with("**") && meeting.ends_with("**");
}

Separators separatorsFor(std::string_view tote) {
    if (tote == "OZBET") {
        return {".", ".."};
    }
    return {",", "/"};
}

} // namespace norq
