#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS::PSType1Header {

// The lines of a text segment of a Type 1 font file, without their ends. A line ends at CR LF,
// CR or LF, so a file whose "eexec" line alone ends in CR (as the .t1 form has it) splits
// right; a text that ends in a line end has no empty last line. A text without any line end
// raises UnreacheableCodeException at the fixed clear-text location.
std::vector<std::string_view> lines(std::string_view text);

// Appends a line of the font's own text and LF. A line that starts with "%%" or "%!" gets a
// space before it: to the interpreter it stays what it was (a comment, or a string's line), but
// no document structure reader takes it for the file's own comment ("%%Page:" in a font would
// split the page for page-extraction tools).
void appendFontLine(std::string& out, std::string_view line);

// The clear-text header of a Type 1 font rewritten for a document, each line ended by LF:
// "%%BeginFont:<key>", the header's lines without the comments before "/FontName" (the FontInfo
// dictionary is copied whole, up to its own end), "/FontName /<key> def" in place of the font's
// name, every "/Encoding" (with all of its entry lines) replaced by one that gives code c to
// glyphNames[c] (before "currentdict end" when the header has none), and last the eexec line up
// to and including "eexec". A header without a "/FontName" line before its "currentfile eexec"
// line raises UnreacheableCodeException at the fixed clear-text location.
std::string rewrite(std::string_view header, std::string_view key, const std::vector<std::string>& glyphNames);

} // namespace Drawing::PS::PSType1Header
