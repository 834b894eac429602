#pragma once

// poppler's private headers in the order they build in: FoFi ones need <cstddef> and the export
// macros first, which poppler itself gets from its own configuration header.
#include <cstddef>
#include <poppler/poppler_private_export.h>

#include <poppler/Error.h>
#include <poppler/ErrorCodes.h>
#include <poppler/Function.h>
#include <poppler/Gfx.h>
#include <poppler/GfxFont.h>
#include <poppler/GfxState.h>
#include <poppler/GlobalParams.h>
#include <poppler/OutputDev.h>
#include <poppler/PDFDoc.h>
#include <poppler/Page.h>
#include <poppler/Stream.h>
