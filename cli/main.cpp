#include "commandline.h"
#include "norq/version.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args == std::vector<std::string>{"--version"}) {
        std::cout << norq::build::VersionLine << '\n';
        return 0;
    }
    return norq::cli::main(args, std::cout, std::cerr);
}
