#pragma once

#include "core/ByteArray.h"
#include "core/MemoryStream.h"
#include "document/PSDocument.h"

#include <string>

namespace Drawing::PS {

// A piece of drawing recorded once and placed any number of times: a sub-document that writes
// into memory. The document that created it registers the content it has when it is placed
// under a hash of that content, and writes it once, at the end, as a procedure named after that
// hash; fragments of identical content share the procedure. A placement draws what was recorded
// up to it: drawing into a placed fragment gives a new content, and the next placement its own
// procedure. Tiling-pattern cells are fragments too (PSPatternBrush).
//
// A fragment takes its creator's settings (kerning, language level), so that what it writes
// matches the prolog, its creator's resource manager (fonts handed over to the creator draw here
// too) and its creator's resource registry: everything its drawing uses (fonts,
// images, gradients, patterns, nested fragments) is registered with the document that writes the
// file, and so defined at top level before any page runs.
class PSDocumentFragment : public PSDocument {
public:
    PSDocumentFragment(Core::IO::MemoryStream* script, float width, float height, const PSSettings& settings,
                       SmartPtr<PSResourceRegistry> registry, SmartPtr<ResourceManager> resourceManager);
    ~PSDocumentFragment() override;

    int getType() override;
    // Stored as given: the fragment is drawn in the coordinates of the place where it is
    // placed, which already carry the page's flip.
    void setTransform(const Matrix& matrix) override;
    // Refused: fragments are created by the document.
    SmartPtr<IOutputContext> createDocumentFragment(float width, float height) override;
    bool isFragmentOf(SmartPtr<IOutputContext> context) override;
    // The Base64 text of the MD5 digest of the content recorded so far, computed again only when
    // the recording has grown; "EMPTY" while nothing is recorded.
    Core::String getHashKey() override;

    float getWidth() const noexcept { return width; }
    float getHeight() const noexcept { return height; }
    Core::ByteArray getContent() const { return recording->getBuffer(); }
    // The procedure name: the hash key as a PostScript name.
    Core::String getName();
    // The content as it runs inside a procedure: the recorded bytes, closing an open clip level.
    std::string getBody() const;
    // "/name", "{", "1 g", `body`, "} def" under the name of `key`: every procedure starts from
    // white, as the fragment's own state does.
    static void writeProcedure(Core::IO::Stream& stream, const Core::String& key, const std::string& body);

protected:
    // A fragment can only narrow the clip of the place it is drawn at. Its clip is kept in a
    // save level of its own, ended when the clip changes again and at the end of the procedure;
    // the colour and font that the fragment had set are written again after such an end.
    void writeClip() override;

private:
    float width;
    float height;
    Core::String hashKey;
    // The recording's length when hashKey was computed.
    size_t hashedLength = 0;
    SmartPtr<Core::IO::MemoryStream> recording;
};

} // namespace Drawing::PS
