#pragma once
// The scenario tests run on a second build of the program as well when
// MIRAVELT_SECOND_BUILD names one (a shell command's start, such as
// "node 'build/web/miravelt-headless.js'"): each script runs there first, on a
// copy of the test's folder, and then on the native build, and the two runs
// must agree byte for byte: exit status, standard output and error, and every
// file they leave (PNG images by their pixels, size and pixel shape, since
// builds may compress them differently; marks files but for the display
// file's identity, which differs from file to file).

#include <filesystem>
#include <functional>
#include <string>

namespace miravelt::test {

struct ScenarioRun;

// The command of the second build, or empty when none is given.
std::string secondBuildCommand();

// Runs `run` with the second build's command, then with the native one, in
// the same folder as it was before each; fails the test where they differ
// and gives the native run.
ScenarioRun runOnBothBuilds(const std::filesystem::path& folder, const std::string& secondCommand,
                            const std::function<ScenarioRun(const std::string& command)>& run,
                            const std::string& nativeCommand);

} // namespace miravelt::test
