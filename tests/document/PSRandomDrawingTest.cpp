#include "support/DeltaDebugging.h"
#include "support/RandomDocumentCheck.h"
#include "support/RandomDrawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace kvpsTest::RandomDrawing;

namespace {

// KVPS_RANDOM_SEEDS="first-last" chooses the seeds (scripts/random-documents.sh runs many);
// seeds 1 to 40 otherwise.
std::vector<Case> seeds()
{
    unsigned first = 1;
    unsigned last = 40;
    if (const char* range = std::getenv("KVPS_RANDOM_SEEDS")) {
        if (std::sscanf(range, "%u-%u", &first, &last) != 2 || first > last) {
            std::fprintf(stderr, "KVPS_RANDOM_SEEDS is not first-last: %s\n", range);
            std::exit(2);
        }
    }
    std::vector<Case> cases;
    for (unsigned seed = first; seed <= last; ++seed)
        cases.push_back(caseOfSeed(seed));
    return cases;
}

class Documents : public testing::TestWithParam<Case> {};

} // namespace

// Random drawing sequences through the public interface give files that Ghostscript runs
// without a message, with every page at its own size; each page stands alone and renders the
// same when it is taken out of the document (RandomDocumentCheck says all it checks).
TEST_P(Documents, RendersWithoutErrorAndPagesStandAlone)
{
    EXPECT_EQ(kvpsTest::RandomDocumentCheck::faultOf(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(PSRandomDrawing, Documents, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Level"
                                    + std::to_string(info.param.level) + (info.param.kerning ? "Kerning" : "");
                         });

// A document made of some of its calls makes each of them as the whole document does: a fault
// reduces to the calls it needs.
TEST(PSRandomDrawing, ChosenCallsAreDrawnAsInTheWholeDocument)
{
    const Case seed = caseOfSeed(7);
    const GeneratedDocument whole = generate(seed);
    ASSERT_GE(whole.callCount, 20u);
    ASSERT_EQ(whole.calls.size(), whole.callCount);
    const CallSelection only{2, 5, whole.callCount - 1};
    const GeneratedDocument part = generate(seed, &only);
    ASSERT_EQ(part.calls.size(), only.size());
    for (size_t i = 0; i < only.size(); ++i) {
        EXPECT_EQ(part.calls[i].index, only[i]);
        EXPECT_STREQ(part.calls[i].what, whole.calls[only[i]].what);
        EXPECT_EQ(part.calls[i].page, whole.calls[only[i]].page);
    }
    EXPECT_EQ(part.pageSizes, whole.pageSizes) << "the pages stay";
    const CallSelection none;
    EXPECT_LT(generate(seed, &none).bytes.size(), part.bytes.size());
}

// Delta debugging finds a failing part from which no item can go, whatever the failure needs.
TEST(PSRandomDrawing, ReductionKeepsOnlyWhatTheFailureNeeds)
{
    std::vector<int> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(i);
    const struct {
        const char* name;
        std::set<int> needed;
        std::vector<int> expected;
    } cases[] = {
        {"one call", {41}, {41}},
        {"two apart", {3, 57}, {3, 57}},
        {"four", {0, 1, 30, 59}, {0, 1, 30, 59}},
        {"none: the pages alone fail", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int tries = 0;
        const auto fails = [&](const std::vector<int>& part) {
            ++tries;
            const std::set<int> kept(part.begin(), part.end());
            return std::includes(kept.begin(), kept.end(), c.needed.begin(), c.needed.end());
        };
        EXPECT_EQ(kvpsTest::reduceFailing<int>(items, fails), c.expected);
        EXPECT_LT(tries, 400) << "far fewer tries than subsets";
    }
    // A failure that needs either of two calls keeps one of them.
    const auto either = [](const std::vector<int>& part) {
        return std::find(part.begin(), part.end(), 10) != part.end()
               || std::find(part.begin(), part.end(), 20) != part.end();
    };
    const std::vector<int> one = kvpsTest::reduceFailing<int>(items, either);
    EXPECT_TRUE(one == std::vector<int>{10} || one == std::vector<int>{20});
}

// Regression (fuzzed drawing sequence): the generator drew dashes of any length above 0, and a
// stroke of dashes some thousandths of a point long along a long path was refused, which the
// generator did not expect. Its dashes are half a point or more now: every byte string is a
// document.
TEST(PSRandomDrawing, TinyDashesAlongALongPathAreNoLongerDrawn)
{
    const uint8_t found[] = {0x02, 0x03, 0x01, 0x42, 0x03, 0x2b, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,
                             0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x11, 0x14, 0x15, 0x16, 0x17, 0x18,
                             0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0xff, 0xff, 0x26, 0x64, 0x23, 0x21, 0x22,
                             0x25, 0x27, 0x29, 0x2a, 0x28, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f, 0x30, 0x36, 0x36,
                             0x32, 0x35, 0x37, 0x30, 0x37, 0x35, 0x33, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f};
    GeneratedDocument document;
    ASSERT_NO_THROW(document = generate(found, sizeof found));
    EXPECT_EQ(pageScripts(document.bytes).size(), document.pageSizes.size());
}

// The oracle's non-finite check counts whole tokens only: ASCII85 image data may hold the letters.
TEST(PSRandomDrawing, NonFiniteNumbersAreFoundAsWholeTokens)
{
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"nan", true},
        {"1 0 -inf 0 re", true},
        {"[1 NaN]", true},
        {"{+Inf}", true},
        {"0 0 m\r\ninf l", true},
        {"x\tnan\n", true},
        {"nano", false},
        {"5nan 0", false},
        {"--nan", false},
        {"Gb\"inf2Kn~>", false},
        // Regression (fuzzed drawing sequence): ASCII85 data holding "[INF]".
        {"/ASCII85Decode filter\r\nGas[INF]-6Q~>\r\n", false},
        {"/ASCII85Decode filter\r\nGa~>\r\n[0 nan]", true},
        {"infinity", false},
        {"", false},
        {"in", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasNonFiniteNumber(c.text), c.found) << '"' << c.text << '"';
}
