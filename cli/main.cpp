/*
 * Runs the command line with its arguments and standard streams.
 */
#include "commandline.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return norq::cli::main(args, std::cout, std::cerr);
}
