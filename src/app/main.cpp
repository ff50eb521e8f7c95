/*
 * Turns the command line into options and hands them to the app, whose result is the exit code; a
 * parse error returns 2 without running the app.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kes::ParseResult parsed = kes::parseOptions(args);
    // --help wins over anything else on the line.
    if (parsed.options.help) return kes::runApp(parsed.options);
    if (!parsed.error.empty()) {
        std::cerr << "kestrovane: " << parsed.error << "\n";
        if (parsed.showUsage) kes::printUsage(std::cerr);
        return 2;
    }
    return kes::runApp(parsed.options);
}
