#pragma once

// The whole public interface of kvps: the PostScript document, its settings and printing
// options, and the platform types a caller constructs.

#include "core/ByteArray.h"
#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/FileStream.h"
#include "core/Log.h"
#include "core/MemoryStream.h"
#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "core/TmpFile.h"
#include "document/PSDocument.h"
#include "document/PSPrintingOptions.h"
#include "document/PSSettings.h"
#include "drawing/Drawing.h"
#include "fonts/FontProgram.h"
