#include "core/FileStream.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/PSFontTestDoubles.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

Core::ByteArray dejaVuBytes()
{
    Core::IO::FileStream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true, false, false);
    Core::ByteArray bytes(static_cast<size_t>(file.length()));
    EXPECT_EQ(file.readBytes(bytes.ptr(), bytes.size()), bytes.size());
    return bytes;
}

// A TrueType program that the document writes, standing for a handed-over one with `contentKey`.
SmartPtr<kvpsTest::FakeFontProgram> handedOver(const Core::ByteArray& data, const char* contentKey)
{
    kvpsTest::FakeFontSetup setup;
    setup.fontType = Fonts::FontType::TrueType;
    setup.canEmbed = true;
    setup.fontData = std::string(data.view());
    setup.contentKey = contentKey;
    return SmartPtr<kvpsTest::FakeFontProgram>(new kvpsTest::FakeFontProgram(setup));
}

} // namespace

// Regression: fragments and pattern cells made a resource manager of their own, so a program
// handed over to their document was unknown to them and they drew the system's match instead.
TEST(PSHandedOverFont, FragmentsAndCellsDrawFromTheirDocumentsManager)
{
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(output.get(), PSSettings()));
    const SmartPtr<Fonts::FontProgram> program =
        document->getResourceManager()->addEmbeddedFont(dejaVuBytes(), "Handed Over", false, false, false);
    const SmartPtr<Font> font = kvpsTest::font("Handed Over", 12);
    for (const SmartPtr<IOutputContext>& context :
         {document->createDocumentFragment(10, 10), document->createPatternOutputContext(10, 10)}) {
        const SmartPtr<ResourceManager> manager = context->getResourceManager();
        EXPECT_EQ(manager.get(), document->getResourceManager().get());
        EXPECT_TRUE(manager->hasEmbeddedFontResource(font));
        EXPECT_EQ(manager->getFont(font).get(), program.get());
    }
}

// Regression: the resources of a font were found by family and style alone, and setting the same
// font again selected nothing anew, so a program handed over after text of its family was drawn
// never reached the page: the text went on in the first program's resource.
TEST(PSHandedOverFont, ALaterProgramServesTheTextThatFollows)
{
    const Core::ByteArray data = dejaVuBytes();
    SmartPtr<kvpsTest::FakeResourceManager> fonts(new kvpsTest::FakeResourceManager);
    fonts->program("Handed Over", handedOver(data, "first"), true);
    size_t resourceKeys = 0;
    const std::string document =
        kvpsTest::fontDocumentBytes(PSSettings(), fonts, [&](kvpsTest::FontTestDocument& target) {
            target.startPage(SizeF(100, 100));
            target.setFont(kvpsTest::font("Handed Over", 12));
            target.drawText("ab", 2, 10, 20, 0, false);
            const int first = target.current()->getId();
            fonts->program("Handed Over", handedOver(data, "second"), true);
            target.setFont(kvpsTest::font("Handed Over", 12));
            target.drawText("ab", 2, 10, 40, 0, false);
            EXPECT_NE(target.current()->getId(), first);
            EXPECT_EQ(target.current()->getFontProgram()->getContentKey(), "second");
            // The same program again: its resource, selected once.
            target.setFont(kvpsTest::font("Handed Over", 12));
            target.drawText("ab", 2, 10, 60, 0, false);
            resourceKeys = target.resources().size();
            target.endPage();
        });
    EXPECT_EQ(resourceKeys, 2u);
    EXPECT_EQ(kvpsTest::occurrences(kvpsTest::drawnBytes(document), " Tf\r\n"), 2u);
}
