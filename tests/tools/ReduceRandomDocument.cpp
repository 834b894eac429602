// kvps-random-reduce: the smallest call sequence of a random document that still fails.
//   kvps-random-reduce SEED            judges the seed's document; when it fails, reduces it to the
//                                      fewest calls that still fail and prints them
//   kvps-random-reduce SEED I,J,...    writes the document of just those calls to standard output
#include "support/DeltaDebugging.h"
#include "support/RandomDocumentCheck.h"
#include "support/RandomDrawing.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

using namespace kvpsTest::RandomDrawing;

namespace {

CallSelection parseCalls(const std::string& list)
{
    CallSelection calls;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        calls.push_back(std::stoul(item));
    std::sort(calls.begin(), calls.end());
    return calls;
}

std::string joined(const CallSelection& calls)
{
    std::string text;
    for (const size_t call : calls)
        text += (text.empty() ? "" : ",") + std::to_string(call);
    return text;
}

int reduce(const Case& c)
{
    const std::string fault = kvpsTest::RandomDocumentCheck::faultOf(c);
    if (fault.empty()) {
        std::cout << "seed " << c.seed << ": sound\n";
        return 0;
    }
    std::cout << "seed " << c.seed << " (level " << c.level << (c.kerning ? ", kerning" : "") << "): " << fault << "\n";
    CallSelection all(generate(c).callCount);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    const CallSelection smallest = kvpsTest::reduceFailing<size_t>(
        all, [&](const CallSelection& part) { return !kvpsTest::RandomDocumentCheck::faultOf(c, &part).empty(); });
    std::cout << "reduced to " << smallest.size() << " of " << all.size() << " calls:\n";
    for (const Call& call : generate(c, &smallest).calls)
        std::cout << "  call " << call.index << ", page " << call.page << ": " << call.what << "\n";
    std::cout << "which fail as: " << kvpsTest::RandomDocumentCheck::faultOf(c, &smallest) << "\n"
              << "the file: kvps-random-reduce " << c.seed << " " << (smallest.empty() ? "''" : joined(smallest))
              << " > seed-" << c.seed << ".ps\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: kvps-random-reduce SEED [CALL,CALL,...]\n";
        return 2;
    }
    const Case c = caseOfSeed(static_cast<unsigned>(std::stoul(argv[1])));
    if (argc == 2)
        return reduce(c);
    const CallSelection calls = parseCalls(argv[2]);
    std::cout << generate(c, &calls).bytes;
    return 0;
}
