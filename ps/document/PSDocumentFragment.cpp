/*
 * Records drawing into a memory stream and turns the recorded bytes into a PostScript procedure
 * named by their hash. Drawing calls run through the PSDocument base and append to the stream,
 * which getHashKey and getBody read back. The key therefore changes as drawing goes on, so a key
 * and a body belong together only if nothing is drawn between the two calls.
 */
#include "document/PSDocumentFragment.h"
#include "document/PSDrawingCheck.h"

#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/Utilities.h"
#include "document/PSCodeLocations.h"
#include "document/PSProcedureBody.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

// "1 g" at the start of every fragment procedure.
constexpr size_t procedureOwnElements = 2;

} // namespace

PSDocumentFragment::PSDocumentFragment(Core::IO::MemoryStream* script, float width, float height,
                                       const PSSettings& settings, SmartPtr<PSResourceRegistry> registry,
                                       SmartPtr<ResourceManager> resourceManager)
    : PSDocument(script, SizeF(width, height), settings, std::move(registry), std::move(resourceManager)), width(width),
      height(height), recording(script)
{
    if (!script)
        Core::throwNullPointer("a fragment without a script stream");
}

PSDocumentFragment::~PSDocumentFragment() = default;

int PSDocumentFragment::getType()
{
    return OutputTypePostScriptFragment;
}

void PSDocumentFragment::setTransform(const Matrix& matrix)
{
    PSDrawingCheck::requireFinite(matrix, "a transform");
    graphicsState->setTransform(matrix);
}

SmartPtr<IOutputContext> PSDocumentFragment::createDocumentFragment(float, float)
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException("fragments are created by the document, not by a fragment"),
                           CodeLocations::fragmentOfFragment);
}

bool PSDocumentFragment::isFragmentOf(SmartPtr<IOutputContext> context)
{
    // A null context or one that is not a PSDocument fails the cast and gives false.
    const auto* document = dynamic_cast<const PSDocument*>(context.get());
    return document && document->hasDocumentFragment(getHashKey());
}

Core::String PSDocumentFragment::getHashKey()
{
    const std::vector<uint8_t>& bytes = recording->data();
    // Must come before the length test: hashedLength starts at 0, so an empty recording would
    // otherwise match it and return the unset hashKey.
    if (bytes.empty())
        return Core::String("EMPTY");
    // The recording only grows, so its length tells whether the key still describes it.
    if (hashedLength == bytes.size())
        return hashKey;
    Core::MD5MessageDigest digest;
    digest.update(bytes.data(), bytes.size());
    hashKey = Core::Encoder::encodeBase64(digest.digest());
    hashedLength = bytes.size();
    return hashKey;
}

Core::String PSDocumentFragment::getName()
{
    // Base64 text can contain a slash, which would end a PostScript name, hence the escaping.
    return PSSyntax::escapeName(getHashKey());
}

std::string PSDocumentFragment::getBody() const
{
    const std::vector<uint8_t>& bytes = recording->data();
    // The procedure ends the levels its drawing left open: the clip level of the last clip.
    return std::string(bytes.begin(), bytes.end()) + content.closingText();
}

void PSDocumentFragment::writeProcedure(Core::IO::Stream& stream, const Core::String& key, const std::string& body)
{
    PSLine head;
    // The key is escaped here, so callers pass it raw, not the result of getName.
    head.character('/').text(PSSyntax::escapeName(key).toUTF8()).text("\n{\r\n1 g\r\n");
    head.writeTo(stream);
    PSProcedureBody::write(stream, body, procedureOwnElements);
    PSLine end;
    end.text("} def\r\n");
    end.writeTo(stream);
}

void PSDocumentFragment::writeClip()
{
    // The old level ends first, so the new clip does not narrow the previous one.
    const bool restored = content.closeClipLevel();
    for (const SmartPtr<Path>& path : graphicsState->getClip()) {
        if (!path)
            continue;
        // Opened at the first real path, so a clip without paths leaves no level open; later paths
        // narrow within the same level.
        if (!content.isClipLevelOpen())
            content.openClipLevel();
        writeClipShape(path, ClipStep::Narrow);
    }
    if (!restored)
        return;
    // Comes after the new clip level is opened, so the colour and font are set inside it.
    if (const SmartPtr<Brush>& fill = content.getWrittenFill())
        writeBrush(fill);
    if (content.getSelectedFont() && graphicsState->getFont())
        writeCrtFontResource();
}

} // namespace Drawing::PS
