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

} // namespace kvpsTest
