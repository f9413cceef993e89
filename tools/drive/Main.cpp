/*
 * Drives the game by text: each line of standard input that is not empty is executed as a command,
 * and its answer is written to standard output. Errors that are thrown end the program with a
 * message and a failure code.
 */
#include <iostream>

#include "core/CommandLine.h"
#include "core/Memory.h"
#include "drive/driver/Driver.h"

int main(int argc, char** argv) {
    using namespace pitfold;
    if (CommandLine::AnswerHelpOrVersion("pitfold-drive", {argv + 1, argv + argc},
                                         HostOptions::Usage(HostOptions::Program::Tool)))
        return EXIT_SUCCESS;
    Memory::UseLargePages(argv);
    Memory::KeepFreed();
    try {
        const HostOptions options = HostOptions::Parse({argv + 1, argv + argc}, HostOptions::Program::Tool);
        // Only on request does it touch the player's own files.
        if (options.DataFolder.empty() == !options.HomeFolders)
            throw std::invalid_argument("pitfold-drive needs one of --data-dir and --home-folders.");

        Driver driver(options);
        // Checks for quitting before it waits for another line. Each answer is flushed at once,
        // for a caller that waits for it.
        for (std::string line; !driver.HasQuit() && std::getline(std::cin, line);)
            if (!line.empty()) std::cout << driver.Execute(line).Dump() << std::endl;
        // Input that ends without a quit still gets one.
        if (!driver.HasQuit()) driver.Execute("quit");
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return EXIT_FAILURE;
    }
}
