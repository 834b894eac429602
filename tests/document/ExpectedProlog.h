/*
 * Builds the expected PostScript prolog text that a writer's output can be compared with, as plain
 * strings. The procedure and kerning-function texts come from row tables that pass through one
 * joining helper, while the other two are assembled in loops over a pair of variants. Nothing is
 * shared between the functions, and each call builds its string anew. The procedures open the
 * prolog and the identity CMaps close it, so these two have to stand at its start and end. Line
 * ends are part of the expectation: LF throughout, except in the kerning procedures, which mix CR
 * LF and LF.
 */
#pragma once

#include <string>
#include <vector>

namespace kvpsTest {

// The documented prolog tables, row by row: indentation apart from the text.
struct PrologRow {
    // Both members are bare pointers and own nothing. The tables below fill them from string
    // literals, which outlive the rows; a pointer into a temporary std::string would dangle.
    const char* indent;
    const char* text;
};

// Each row becomes indent, text and one LF, the last row included, so results can be put one after
// another without a separator. An empty table gives an empty string.
inline std::string joinRows(const std::vector<PrologRow>& rows)
{
    std::string text;
    for (const PrologRow& row : rows) {
        text += row.indent;
        text += row.text;
        text += '\n';
    }
    return text;
}

// Row order and repeats count: /Tj has two identical rows, and both go into the result. The text
// starts at the %%For: comment and leaves the prolog open, as no row holds %%EndProlog.
inline std::string expectedProcedures()
{
    // The digit counts the characters of the indent: s2, s4 and s9 are runs of spaces, t1 to t4
    // runs of tabs. An editor that turns tabs into spaces would change the expected bytes.
    const char* s2 = "  ";
    const char* s4 = "    ";
    const char* s9 = "         ";
    const char* t1 = "\t";
    const char* t2 = "\t\t";
    const char* t3 = "\t\t\t";
    const char* t4 = "\t\t\t\t";
    // The double spaces inside the /Tf and /sf rows are part of the text. The rect procedure only
    // builds a path, from its lower left corner: "10 772 100 50 rect" runs from (10, 772) to (110,
    // 822) and needs a painting or clipping operator after it.
    return joinRows({
        {"", "%%For:"},
        {"", "%%EndComments"},
        {"", "%%BeginDefaults"},
        {"", "%%PageMedia:plain"},
        {"", "%%EndDefaults"},
        {"", "%%BeginProlog"},
        {"", "%%BeginResource: procset kvps 2000714 0"},
        {"", "/Tj {moveto show} bind def"},
        {"", "/Tjfill"},
        {"", "{dup show} bind def"},
        {"", "/Tjstroke"},
        {"", "{false charpath} bind def"},
        {"", "/makeAdobeStdFont {"},
        {s2, "2 1 roll findfont"},
        {s2, "matrix makefont"},
        {s2, "dup length dict begin"},
        {s4, "{ 1 index /FID ne { def } { pop pop } ifelse } forall"},
        {s4, "/Encoding exch def"},
        {s4, "currentdict"},
        {s2, "end"},
        {s2, "definefont pop"},
        {"", "} bind def"},
        {"", "/make8BitFont {"},
        {t1, "4 3 roll findfont"},
        {t2, "4 2 roll matrix scale makefont"},
        {t2, "dup length dict begin"},
        {t1, "{ 1 index /FID ne { def } { pop pop } ifelse } forall"},
        {t1, "/Encoding exch def"},
        {t1, "currentdict"},
        {t1, "end"},
        {t1, "definefont pop} bind def"},
        {"", "/make16BitFont {"},
        {t1, "exch findfont"},
        {t2, "dup length dict begin"},
        {t1, "{ 1 index /FID ne { def } { pop pop } ifelse } forall"},
        {t1, "/WMode exch def"},
        {t1, "currentdict"},
        {t1, "end"},
        {t1, "definefont pop"},
        {"", "} bind def"},
        {"", "/makeCIDFont {"},
        {t1, "1 index /CIDFont resourcestatus {"},
        {t2, "pop pop 1 index /CIDFont findresource /CIDFontType known"},
        {t1, "} {"},
        {t2, "false"},
        {t1, "} ifelse"},
        {t2, "{"},
        {t3, "0 eq { /Identity-H } { /Identity-V } ifelse"},
        {t4, "exch 1 array astore composefont pop"},
        {t2, "} {"},
        {t3, "make16BitFont"},
        {t2, "} ifelse"},
        {"", "} bind def"},
        {"", "/Tf {findfont exch scalefont [1 0 0 -1 0 0] makefont  setfont} bind def"},
        {"", "/Tj {moveto show} bind def"},
        {"", "/makeTTFFont {"},
        {s2, "exch findfont"},
        {s2, "dup length dict begin"},
        {s4, "{ 1 index /FID ne { def } { pop pop } ifelse } forall"},
        {s4, "/WMode exch def"},
        {s4, "currentdict"},
        {s2, "end"},
        {s2, "definefont pop"},
        {"", "} bind def"},
        {"", "/sf  {setfont} bind def"},
        {"", "/q { gsave } bind def"},
        {"", "/Q { grestore } bind def"},
        {"", "/im {initmatrix} bind def"},
        {"", "/cm {concat} bind def"},
        {"", "/d { setdash } bind def"},
        {"", "/i { setflat } bind def"},
        {"", "/j { setlinejoin } bind def"},
        {"", "/J { setlinecap } bind def"},
        {"", "/M { setmiterlimit } bind def"},
        {"", "/w { setlinewidth } bind def"},
        {"", "/m {newpath moveto} bind def"},
        {"", "/m2 {moveto} bind def"},
        {"", "/l {lineto} bind def"},
        {"", "/c {curveto} bind def"},
        {"", "/cp {closepath} bind def"},
        {"", "/s {stroke} bind def"},
        {"", "/f {fill} bind def"},
        {"", "/f* {eofill} bind def"},
        {"", "/ic {initclip} bind def"},
        {"", "/h {initclip clip} bind def"},
        {"", "/h2 {clip} bind def"},
        {"", "/rm2 {rmoveto} bind def"},
        {"", "/shp {showpage} bind def"},
        {"", "/append {"},
        {s9, "2 copy length exch length add"},
        {s9, "string dup"},
        {s9, "4 2 roll"},
        {s9, "2 index 0 3 index"},
        {s9, "putinterval"},
        {s9, "exch length exch putinterval"},
        {"", "} bind def"},
        {"", "/concatarray"},
        {"", "{"},
        {"", "exch 2 copy length exch length add array"},
        {"", "dup dup 5 2 roll copy length exch putinterval"},
        {"", "} bind def"},
        {"", "/rg {setrgbcolor} bind def"},
        {"", "/cmyk {setcmykcolor} bind def"},
        {"", "/g {setgray} bind def"},
        {"", "/rect { % llx lly w h"},
        {"", "newpath"},
        {"", "4 2 roll moveto"},
        {"", "1 index 0 rlineto"},
        {"", "0 exch rlineto"},
        {"", "neg 0 rlineto"},
        {"", "closepath"},
        {"", "} bind def"},
    });
}

// The procedure looks up a pair of character codes in an array of [first second value] entries,
// comparing glyph names taken from the font's Encoding. The first match ends the loop through
// exit; without a match the 0 pushed before the loop is the value.
inline std::string expectedKerningFunction()
{
    const char* t1 = "\t";
    const char* t2 = "\t\t";
    const char* t3 = "\t\t\t";
    // After the loop the value goes through FontMatrix and is added to the number lying below the
    // operands, which is duplicated first and so stays on the stack for the next pair. With a
    // value of -80, a matrix scale of 0.01 and 1.5 below, the pen moves by 1.5 - 0.8 = 0.7. The ==
    // lines print only where DBG is defined.
    return joinRows({
        {"", "/kernfunc {"},
        {t1, "3 1 roll"},
        {t1, "currentfont begin"},
        {t1, "Encoding exch get"},
        {t1, "exch"},
        {t1, "Encoding exch get"},
        {t1, "exch"},
        {t1, "3 -1 roll"},
        {t1, "0 exch {"},
        {t2, "dup 0 get 4 index eq {"},
        {t2, "dup 1 get 3 index eq {"},
        {t3, "2 get exch pop"},
        {t3, "/DBG where { pop"},
        {t3, "3 copy  == == == (==) =="},
        {t3, "} if"},
        {t3, "exit"},
        {t2, "} {"},
        {t3, "pop"},
        {t2, "} ifelse"},
        {t2, "} {"},
        {t2, "pop"},
        {t2, "} ifelse"},
        {t1, "} forall"},
        {t1, "3 1 roll pop pop"},
        {t1, "0 FontMatrix dtransform"},
        {t1, "pop"},
        {t1, "exch"},
        {t1, "dup"},
        {t1, "3 1 roll"},
        {t1, "add"},
        {t1, "0"},
        {t1, "rmoveto"},
        {t1, "end"},
        {"", "} bind def"},
    });
}

// Gives TjfillKern, then TjstrokeKern. Each walks an array with forall: a real or integer element
// moves the pen sideways, and an element of another type is shown as a string.
inline std::string expectedKerningProcedures()
{
    std::string text;
    for (const char* kind : {"fill", "stroke"}) {
        // The std::string makes this a comparison of characters; two const char* would be compared
        // by address.
        const std::string name = kind == std::string("fill") ? "Tjfill" : "Tjstroke";
        text += "/" + name + "Kern {\r\n";
        text += "  { dup type /realtype eq\r\n    { 0 rmoveto }\r\n    { dup type /integertype eq\r\n";
        // Tjfill leaves its string for the pop; Tjstroke consumes it.
        const std::string show = name == "Tjfill" ? "Tjfill pop" : "Tjstroke";
        // Closes both ifelse levels, the inner for integers and the outer for reals. The
        // procedure's last line then ends in a lone LF, followed by an empty line ending in CR LF.
        text += "      { 0 rmoveto }\r\n      { " + show + " }\r\n      ifelse }\r\n    ifelse\r\n";
        text += "  } forall\r\n} bind def\n\r\n";
    }
    return text;
}

// Both CMaps map a two-byte code to the CID of the same number, so <0041> gives CID 65. They
// differ in their name and in the writing mode.
inline std::string expectedIdentityCMaps()
{
    std::string text = "/CIDInit /ProcSet findresource begin\n";
    for (const char* direction : {"H", "V"}) {
        // The dictionary opened here is closed by the "end" after defineresource, so each round
        // leaves the dictionary stack as it found it.
        text += std::string("10 dict begin\nbegincmap\n/CMapType 1 def\n/CMapName /Identity-") + direction
            + " def\n/CIDSystemInfo 3 dict dup begin\n/Registry (Adobe) def\n/Ordering (Identity) def\n"
              "/Supplement 0 def\nend def\n";
        // Only the vertical CMap states a WMode; the horizontal one has no such line.
        if (direction == std::string("V"))
            text += "/WMode 1 def\n";
        text +=
            "1 begincodespacerange\n<0000> <ffff>\nendcodespacerange\n0 usefont\n1 begincidrange\n"
            "<0000> <ffff> 0\nendcidrange\nendcmap\ncurrentdict CMapName exch /CMap defineresource pop\nend\n";
    }
    // This "end" matches the "begin" on the CIDInit procset ahead of the loop. The setup section
    // is left open for whatever follows.
    return text + "end\n%%EndProlog\n%%BeginSetup\n";
}

} // namespace kvpsTest
