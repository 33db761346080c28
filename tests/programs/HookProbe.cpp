// A program for the hook tests, the same on every system: appends one line to the file named by its
// first argument, with its further arguments in brackets and the VELT_ variables a hook is given.
// "--exit N" ends it with N after a word on its output; "--hang" makes it wait far past any time limit;
// "--quiet" closes its output first, as a script does that sends it elsewhere.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) return 100;
    std::string line;
    int exitCode = 0;
    bool hang = false;
    bool quiet = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exit" && i + 1 < argc) {
            const std::string code = argv[++i];
            if (std::from_chars(code.data(), code.data() + code.size(), exitCode).ec != std::errc())
                return 100;
        } else if (arg == "--hang") {
            hang = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            line += "[" + arg + "]";
        }
    }
    for (const char* name : {"VELT_MODULE", "VELT_ADDRESS", "VELT_STATE", "VELT_MESSAGE", "VELT_FILE"}) {
        const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
        line += std::string(" ") + name + "=" + (value != nullptr ? value : "(unset)");
    }
    {
        std::ofstream record(argv[1], std::ios::app | std::ios::binary);
        record << line << "\n";
    }
    if (quiet) {
        // Nothing is written after this: whether the close worked changes nothing.
        (void)std::fclose(stdout);
        (void)std::fclose(stderr);
    }
    if (hang) std::this_thread::sleep_for(std::chrono::minutes(10));
    if (exitCode != 0) std::cout << "probe failing on purpose\n";
    return exitCode;
}
