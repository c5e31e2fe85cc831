// Dump in the running program to a CUPS queue (a real cupsd on loopback): the
// PDF that reaches the printer is the print preview's page, dot for dot.

#include "support/loopback_cups.h"
#include "support/scenario.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::ScratchDir;

std::filesystem::path onlyFileEndingIn(const ScratchDir& dir, const std::string& extension) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == extension) found.push_back(entry.path());
    EXPECT_EQ(found.size(), 1u) << extension;
    return found.empty() ? std::filesystem::path{} : found[0];
}

TEST(CupsScenario, APrintoutThroughTheQueueIsThePreviewsPage) {
    if (auto why = test::LoopbackCups::missing()) GTEST_SKIP() << *why;
    if (!test::pdftoppmInstalled())
        GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
    ScratchDir home;
    test::LoopbackCups cups;
    ASSERT_TRUE(cups.running()) << cups.failure();
    // The program finds the server as any CUPS client does; the user's own default queue stays out of it.
    setenv("CUPS_SERVER", cups.server().c_str(), 1);
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    {
        // A queue that refuses the job: not available, nothing printed; the next job to
        // arrive below is the next one printed.
        ScratchDir refused;
        test::writeBytes(refused / "display.mem", test::patternedDisplay());
        const auto run =
            test::runScript(refused, "key Enter\ntype D\ntype U\n", {"--printer", "cups:closed"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("miravelt: printer: the CUPS queue closed refuses the job ("),
                  std::string::npos)
            << run.err;
    }
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"upright", "key Enter\ntype D\ntype U\n"},
        {"sideways at a margin of 5", "key Enter\ntype D\ntype M\nkey Up*6 Down\nkey Enter\ntype S\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same printout once as a file with its preview, once to the default queue.
        ScratchDir files, queued;
        for (const ScratchDir* dir : {&files, &queued})
            test::writeBytes(*dir / "display.mem", test::patternedDisplay());
        const auto filed = test::runScript(files, c.script);
        ASSERT_EQ(filed.status, 0) << filed.err;
        const auto sent = test::runScript(queued, c.script, {"--printer", "cups"});
        ASSERT_EQ(sent.status, 0) << sent.err;
        EXPECT_NE(sent.err.find("miravelt: printout sent to the CUPS queue loop as job "), std::string::npos)
            << sent.err;
        EXPECT_FALSE(std::ranges::any_of(std::filesystem::directory_iterator(queued.path()),
                                         [](const auto& e) { return e.path().extension() == ".PRN"; }))
            << "no printer file besides";

        const auto job = cups.nextJob();
        ASSERT_TRUE(job) << "nothing reached the printer";
        test::writeBytes(queued / "job.pdf", *job);
        const auto drawn = test::renderPdfPage(queued / "job.pdf", 1);
        ASSERT_TRUE(drawn);
        // The page the same printout made as a file, whose preview shows it: dot for dot.
        const PrintedPageResult page =
            interpretPrinterStream(test::readBytes(onlyFileEndingIn(files, ".PRN")));
        ASSERT_TRUE(page.page) << page.error;
        EXPECT_EQ(test::pageMisses(*page.page, *drawn), 0);
    }
}

} // namespace
} // namespace miravelt
