#pragma once

#include "pdf2ps/MinimalPdf.h"

namespace kvpsTest {

// One-page PDFs whose text is in a font program they embed, one kind each, shown plain, stroked,
// turned, scaled and in the other ways a PDF places glyphs.
MinimalPdf embeddedType1Text();
MinimalPdf embeddedTrueTypeText();
MinimalPdf embeddedCidTrueTypeText();
MinimalPdf embeddedType1CText();
MinimalPdf embeddedCidCffText();
// The Type 1C page with another CFF program in place of Nimbus Roman's.
MinimalPdf type1CTextIn(const std::string& cff);
// Two Type 1C fonts, each with a program of its own, both Nimbus Roman's CFF program: one name
// inside two programs, as subsets of one font have.
MinimalPdf twoType1CProgramsOfOneName();
// Nimbus Roman's CFF program, as embeddedType1CText embeds it.
std::string nimbusRomanCff();

} // namespace kvpsTest
