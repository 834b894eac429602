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
