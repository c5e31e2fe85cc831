/*
 * Checks the generated sessions as text, without starting the program: the same seed must repeat a
 * session the headless parser accepts, and one long session must hold the kinds of input the soak
 * is meant to try.
 */
#include "soak/soak_script.h"

#include "hosts/headless/script.h"

#include <gtest/gtest.h>
#include <numeric>

namespace miravelt::soak {
namespace {

TEST(SoakScript, SessionsAreValidScriptsTheSameForTheSameSeed) {
    const auto lengths = soakSessionLengths(7, 50'000);
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), uint64_t{0}), 50'000u);
    const SoakSession a = soakSession(7, 3, 5'000), b = soakSession(7, 3, 5'000),
                      c = soakSession(8, 3, 5'000);
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.picture, b.picture);
    // Only scripts are compared, as session 3 starts on black with either seed.
    EXPECT_NE(a.script, c.script);
    EXPECT_GE(a.events, 5'000u);
    EXPECT_FALSE(parseScript(a.script).error);
}

TEST(SoakScript, ASessionHoldsEveryKindOfInput) {
    const std::string script = soakSession(1, 0, 20'000).script;
    // The line end after the name asks for the key once without a repeat count.
    for (std::string_view name : scriptKeyNames())
        EXPECT_NE(script.find("key " + std::string(name) + "\n"), std::string::npos) << name;
    for (const char* part : {"type a", "type Z", "type 3", "typeahead ", "mouse 87 ", "mouse 8",
                             "history back ", "history forward "})
        EXPECT_NE(script.find(part), std::string::npos) << part;
    // A burst that is not whole packets: its byte count is no multiple of five.
    bool broken = false;
    for (std::size_t at = script.find("mouse"); at != std::string::npos; at = script.find("mouse", at + 1)) {
        const std::size_t end = script.find('\n', at);
        // A space precedes each byte, so counting spaces counts bytes: a single whole packet gives
        // 5.
        const auto bytes =
            std::count(script.begin() + static_cast<long>(at), script.begin() + static_cast<long>(end), ' ');
        broken |= bytes % 5 != 0;
    }
    EXPECT_TRUE(broken);
}

} // namespace
} // namespace miravelt::soak
