#pragma once

#include "core/Log.h"
#include "core/String.h"

// Included by a target (once, in its source): its libFuzzer set-up drops the library's log
// messages. Warnings (a font replaced, a subset not made) are what fuzzed input is expected to
// cause; written to stderr on every run they cost time and bury the reports. They are still
// made, only not written.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Core::Log::setSink([](int, const Core::String&) {});
    return 0;
}
