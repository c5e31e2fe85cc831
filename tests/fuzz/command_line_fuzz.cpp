// The command line on any arguments (NUL bytes separate them): options within
// their ranges, or a message.

#include "fuzz_support.h"
#include "hosts/common/command_line.h"

#include <string>
#include <vector>

using namespace miravelt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // One empty argument to begin with keeps back() valid at the first byte; n NUL bytes give n +
    // 1 arguments, so a, NUL, NUL, b becomes "a", "" and "b".
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const CommandLineResult result = parseCommandLine(args);
    if (!result.options) {
        FUZZ_CHECK(!result.error.empty());
        return 0;
    }
    const CommandLine& options = *result.options;
    FUZZ_CHECK(options.memoryKilobytes <= 1024);
    // A script is accepted only with headless, and headless without a script only beside help or
    // version.
    FUZZ_CHECK(options.headless || options.script.empty());
    FUZZ_CHECK(!options.headless || !options.script.empty() || options.showHelp || options.showVersion);
    return 0;
}
