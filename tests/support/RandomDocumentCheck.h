#pragma once

#include "support/RandomDrawing.h"

#include <string>

// What a random document must be: the random-document test and its reducer judge by it.
namespace kvpsTest::RandomDocumentCheck {

// The first way the document of the case (with `only`, of just those calls) falls short; empty
// when it is sound. Sound: drawing raises nothing, no non-finite number reaches the file, the
// header describes the largest page, comment lines stay within the DSC limit, every page is in
// the file with its comments, page setup and balanced save levels, and Ghostscript renders the
// file and each page taken out of it without a message, every page at its size and alone as
// within the file.
std::string faultOf(const RandomDrawing::Case& c, const RandomDrawing::CallSelection* only = nullptr);

} // namespace kvpsTest::RandomDocumentCheck
