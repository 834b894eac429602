#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Font.h"
#include "drawing/IOutputContext.h"
#include "drawing/Image.h"
#include "image/PSImageResources.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Drawing::Fonts {
class FontProgram;
}

namespace Drawing::PS {

class PSFontResource;
class PSGradient;

using PSFontResources = std::vector<SmartPtr<PSFontResource>>;
using PSFontResourceMap = std::map<Core::String, PSFontResources, Core::StringLess>;
class PSDocumentFragment;

// The procedure a page calls under one name: a fragment or pattern cell with the body it had
// recorded when the name was first called. A name so stands for one content, defined once, and
// a content can call only names recorded before it: procedures never call each other in a cycle.
struct PSRecordedProcedure {
    SmartPtr<IOutputContext> context;
    std::string body;
};
using PSProcedureMap = std::map<Core::String, PSRecordedProcedure, Core::StringLess>;

// What the resource section of one file defines: the fonts, images, fragments, gradients and
// pattern cells that its pages, fragments and cells use, each under a key of its content. The
// document that writes the file owns it; its fragments and cells hold the same registry, so
// that everything is defined once, at top level, before any page runs.
class PSResourceRegistry : public Core::Object {
public:
    explicit PSResourceRegistry(PSImageResources images);

    // The key of a font's resources: its family (which chooses the program) and style, not its
    // size, so that one program drawn at several sizes is written once ("Tf" scales it).
    static Core::String fontResourceKey(const Font& font);
    // That key of the font drawn in `program`: a program handed over by the source document adds
    // its content key, so that a later program for the same family and style has resources of
    // its own.
    static Core::String fontResourceKey(const Font& font, const Fonts::FontProgram& program);
    // The resources of the font with resource key `fontKey`, in order of creation; null before
    // the font's first resource.
    PSFontResources* findFontResources(const Core::String& fontKey);
    void addFontResource(const Core::String& fontKey, SmartPtr<PSFontResource> resource);
    const PSFontResourceMap& getFontResources() const noexcept { return fontResources; }

    // The first image registered under a key is the one written; it is encoded here and now.
    void addImage(const Core::String& key, const SmartPtr<Image>& image) { images.add(key, image); }
    // The shape (kind and size) of the image registered under `key`, null when there is none.
    const PSImageShape* findImageShape(const Core::String& key) const { return images.findShape(key); }
    const PSImageResources& getImages() const noexcept { return images; }

    // The fragment's body as it is now, under `key` (the hash key of that body), unless the key
    // is registered already.
    bool hasFragment(const Core::String& key) const;
    void addFragment(const Core::String& key, PSDocumentFragment& fragment);
    const PSProcedureMap& getFragments() const noexcept { return fragments; }

    // The registered gradient of the same content as `gradient`: `gradient` itself, named with
    // the next process-wide gradient number, when it is the first of its content.
    SmartPtr<PSGradient> addGradient(SmartPtr<PSGradient> gradient);
    // In order of registration, which is the order of their procedures.
    const std::vector<SmartPtr<PSGradient>>& getGradients() const noexcept { return gradients; }

    // As addFragment, for a pattern cell.
    void addPattern(const Core::String& key, PSDocumentFragment& cell);
    const PSProcedureMap& getPatterns() const noexcept { return patterns; }

    // Lets go of everything registered. Fragments and pattern cells hold the registry they
    // register with, so the writing document empties it when it goes, or neither would be freed.
    void clear();

private:
    PSFontResourceMap fontResources;
    PSImageResources images;
    PSProcedureMap fragments;
    std::vector<SmartPtr<PSGradient>> gradients;
    std::map<std::string, SmartPtr<PSGradient>> gradientsByContent;
    PSProcedureMap patterns;
};

// A document's hold on its registry. The document that made the registry writes it: its copies
// get a copy of what it holds (as they would of a member), and it empties the registry when it
// goes. A fragment or cell shares its creator's registry, and writes none.
class PSResourceRegistryHandle {
public:
    // A registry of its own, to write, whose images are kept in `images`.
    explicit PSResourceRegistryHandle(PSImageResources images);
    // `registry` of the creating document, to register with; null raises NullPointerException.
    explicit PSResourceRegistryHandle(SmartPtr<PSResourceRegistry> registry);
    PSResourceRegistryHandle(const PSResourceRegistryHandle& other);
    PSResourceRegistryHandle& operator=(const PSResourceRegistryHandle& other);
    ~PSResourceRegistryHandle();

    PSResourceRegistry* operator->() const noexcept { return registry.get(); }
    const SmartPtr<PSResourceRegistry>& get() const noexcept { return registry; }
    bool writes() const noexcept { return writer; }

private:
    SmartPtr<PSResourceRegistry> registry;
    bool writer;
};

} // namespace Drawing::PS
