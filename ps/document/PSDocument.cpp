/*
 * Constructs a PostScript document over a merged output or directly over one script, answers the
 * calls of the output interface that PostScript has no use for, and writes text to streams. The
 * two script constructors start the content state at once, while the output constructor leaves
 * that to the start of a page. Text held as Core::String is encoded to bytes before it is written;
 * the other overloads go through PSLine.
 */
#include "document/PSDocument.h"

#include "core/Encoder.h"
#include "core/Exception.h"
#include "document/PSCodeLocations.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/PSFontResource.h"
#include "paint/PSGradient.h"
#include "syntax/PSLine.h"

namespace Drawing::PS {

namespace {

constexpr uint8_t crlf[2] = {0x0D, 0x0A};

} // namespace

void write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
    if (text.empty())
        return;
    const std::string bytes = Core::Encoder::convertStringToMultibyte(text);
    stream->writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Empty text still gives a line end, since only the first of the two writes is skipped.
void writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
    write(stream, text);
    stream->writeBytes(crlf, sizeof crlf);
}

// content has no stream after this constructor, so a page has to begin before a save level can be
// opened.
PSDocument::PSDocument(Core::IO::Stream* output, const PSSettings& settings, PSMemoryLimits limits)
    : pageStore(new Core::IO::SpillStream(limits.pageBytes)),
      registry(PSImageResources(imageEncodeTypeFor(settings), limits.imageBytes)), outputStream(output),
      settings(settings), content(settings.compact)
{
    resourceManager = new ResourceManagerImpl;
}

// Builds a registry and resource manager of its own, with the default image limit because the
// caller passes none.
PSDocument::PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings)
    : scriptStream(script), graphicsState(new PSGraphicsState(pageSize)),
      registry(PSImageResources(imageEncodeTypeFor(settings), PSMemoryLimits().imageBytes)), settings(settings),
      content(settings.compact)
{
    content.beginPage(scriptStream);
    resourceManager = new ResourceManagerImpl;
}

PSDocument::PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings,
                       SmartPtr<PSResourceRegistry> registry, SmartPtr<ResourceManager> resourceManager)
    : scriptStream(script), graphicsState(new PSGraphicsState(pageSize)), registry(std::move(registry)),
      resourceManager(std::move(resourceManager)), settings(settings), content(settings.compact)
{
    // The parameter of the same name has been moved from by now, so the check has to read the
    // member.
    if (!this->resourceManager)
        Core::throwNullPointer("a sub-document without the resource manager of the document that created it");
    content.beginPage(scriptStream);
}

PSDocument::PSDocument(const PSDocument& other) = default;
PSDocument& PSDocument::operator=(const PSDocument& other) = default;
PSDocument::~PSDocument() = default;

int PSDocument::getType()
{
    return 3;
}

// This call and the next two are accepted and ignored: they write nothing and change no state.
void PSDocument::startDocument() {}

void PSDocument::setProperty(const DrawingProperty&) {}

void PSDocument::addMetadata(SmartPtr<Metadata>) {}

bool PSDocument::isFragmentOf(SmartPtr<IOutputContext>)
{
    return false;
}

Core::String PSDocument::getHashKey()
{
    // raiseAt is declared noreturn, which is why this function needs no return value.
    CodeLocations::raiseAt(Core::UnreacheableCodeException("a document has no hash key"),
                           CodeLocations::documentHashKey);
}

// Refused whatever the arguments are, before anything is written; the same goes for media objects
// below.
void PSDocument::draw3DObject(SmartPtr<Object3D>, float, float, float, float)
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException("3D objects cannot be drawn in PostScript"),
                           CodeLocations::draw3DObject);
}

void PSDocument::drawMediaObject(SmartPtr<MediaObject>, float, float, float, float)
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException("media objects cannot be drawn in PostScript"),
                           CodeLocations::drawMediaObject);
}

SmartPtr<ResourceManager> PSDocument::getResourceManager()
{
    return resourceManager;
}

void PSDocument::setMergedOutputStream(SmartPtr<Core::IO::Stream> stream)
{
    outputStream = std::move(stream);
    // The flag describes the stream just replaced, so it starts again with the new one.
    writtenToOutput = false;
}

void PSDocument::write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
    // The PS:: qualifier is needed: a plain write would find this member first and call itself
    // without end.
    PS::write(stream, text);
}

void PSDocument::writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
    PS::writeLn(stream, text);
}

void PSDocument::writeLn(const SmartPtr<Core::IO::Stream>& stream, PSLine& line)
{
    line.writeLineTo(*stream);
}

void PSDocument::writeLn(const SmartPtr<Core::IO::Stream>& stream, std::string_view text)
{
    // One write with the line end.
    PSLine line;
    // The view skips the encoding step that the Core::String overload goes through.
    line.text(text);
    line.writeLineTo(*stream);
}

} // namespace Drawing::PS
