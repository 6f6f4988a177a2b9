#pragma once

#include "cli/commandline.h"

#include <sstream>
#include <string>
#include <vector>

namespace norq::test {

// What a run of norq-bet gave: its exit code, standard output and standard error.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

inline Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = norq::cli::main(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace norq::test
