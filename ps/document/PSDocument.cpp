#include "document/PSDocument.h"

#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/FileStream.h"
#include "document/PSCodeLocations.h"
#include "document/PSLine.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/PSFontResource.h"
#include "paint/PSGradient.h"

namespace Drawing::PS {

namespace {

constexpr uint8_t crlf[2] = {0x0D, 0x0A};

bool isPSNameCharacter(char16_t c)
{
    if (c < 0x21 || c > 0x7E)
        return false;
    switch (c) {
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'/':
    case u'%':
        return false;
    default:
        return true;
    }
}

} // namespace

void write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
    if (text.empty())
        return;
    const std::string bytes = Core::Encoder::convertStringToMultibyte(text);
    stream->writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
    write(stream, text);
    stream->writeBytes(crlf, sizeof crlf);
}

Core::String escapePSName(const Core::String& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::u16string name;
    name.reserve(static_cast<size_t>(text.length()) + 1);
    if (!text.empty() && text[0] >= u'0' && text[0] <= u'9')
        name += u'f';
    for (const char16_t c : text.u16()) {
        if (isPSNameCharacter(c)) {
            name += c;
            continue;
        }
        const unsigned low = c & 0xFFu;
        name += u'#';
        name += static_cast<char16_t>(hex[low >> 4]);
        name += static_cast<char16_t>(hex[low & 0xF]);
    }
    return Core::String(std::move(name));
}

PSDocument::PSDocument(Core::IO::Stream* output, const PSSettings& settings)
    : outputStream(output), settings(settings)
{
    tempFile = new Core::IO::TmpFile;
    tempFile->createNew(Core::String());
    tempStream = new Core::IO::FileStream(tempFile->getFileName(), true, true, false);
    resourceManager = new ResourceManagerImpl;
}

PSDocument::PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings)
    : scriptStream(script), graphicsState(new PSGraphicsState(pageSize)), settings(settings)
{
    resourceManager = new ResourceManagerImpl;
}

PSDocument::PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings,
                       SmartPtr<PSResourceRegistry> registry)
    : scriptStream(script), graphicsState(new PSGraphicsState(pageSize)), registry(std::move(registry)),
      settings(settings)
{
    resourceManager = new ResourceManagerImpl;
}

PSDocument::PSDocument(const PSDocument& other) = default;
PSDocument& PSDocument::operator=(const PSDocument& other) = default;
PSDocument::~PSDocument() = default;

int PSDocument::getType()
{
    return 3;
}

void PSDocument::startDocument() {}

void PSDocument::setProperty(const DrawingProperty&) {}

void PSDocument::addMetadata(SmartPtr<Metadata>) {}

bool PSDocument::isFragmentOf(SmartPtr<IOutputContext>)
{
    return false;
}

Core::String PSDocument::getHashKey()
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException("a document has no hash key"),
                           CodeLocations::documentHashKey);
}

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
}

void PSDocument::write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text)
{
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
    Core::IO::Stream& target = *stream;
    if (!text.empty())
        target.writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    target.writeBytes(crlf, sizeof crlf);
}

void PSDocument::write(const SmartPtr<Core::IO::Stream>& stream, std::string_view text)
{
    if (!text.empty())
        stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void PSDocument::copyScriptFromTempFile()
{
    Core::IO::Stream& source = *tempStream;
    Core::IO::Stream& target = *outputStream;
    source.seek(0, Core::IO::SeekBegin);
    Core::ByteArray chunk(1024);
    for (size_t count; (count = source.read(&chunk, 0, 1024)) != 0;)
        target.write(&chunk, 0, count);
}

} // namespace Drawing::PS
