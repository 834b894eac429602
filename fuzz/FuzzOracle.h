#pragma once

#include <cstdio>
#include <cstdlib>

// How a fuzz target reports a broken property.
namespace kvpsFuzz {

// Reports `what` and stops the run, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz oracle: %s\n", what);
    std::abort();
}

} // namespace kvpsFuzz
