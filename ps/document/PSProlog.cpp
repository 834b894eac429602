#include "document/PSProlog.h"

// Every inner line ends with LF; the writer adds CR LF after the whole text.
namespace Drawing::PS::Prolog {

const std::string_view procedures =
    "%%For:\n"
    "%%EndComments\n"
    "%%BeginDefaults\n"
    "%%PageMedia:plain\n"
    "%%EndDefaults\n"
    "%%BeginProlog\n"
    "%%BeginResource: procset kvps 2000714 0\n"
    "/Tj {moveto show} bind def\n"
    "/Tjfill\n"
    "{dup show} bind def\n"
    "/Tjstroke\n"
    "{false charpath} bind def\n"
    "/makeAdobeStdFont {\n"
    "  2 1 roll findfont\n"
    "  matrix makefont\n"
    "  dup length dict begin\n"
    "    { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "    /Encoding exch def\n"
    "    currentdict\n"
    "  end\n"
    "  definefont pop\n"
    "} bind def\n"
    "/make8BitFont {\n"
    "\t4 3 roll findfont\n"
    "\t\t4 2 roll matrix scale makefont\n"
    "\t\tdup length dict begin\n"
    "\t{ 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "\t/Encoding exch def\n"
    "\tcurrentdict\n"
    "\tend\n"
    "\tdefinefont pop} bind def\n"
    "/make16BitFont {\n"
    "\texch findfont\n"
    "\t\tdup length dict begin\n"
    "\t{ 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "\t/WMode exch def\n"
    "\tcurrentdict\n"
    "\tend\n"
    "\tdefinefont pop\n"
    "} bind def\n"
    "/makeCIDFont {\n"
    "\t1 index /CIDFont resourcestatus {\n"
    "\t\tpop pop 1 index /CIDFont findresource /CIDFontType known\n"
    "\t} {\n"
    "\t\tfalse\n"
    "\t} ifelse\n"
    "\t\t{\n"
    "\t\t\t0 eq { /Identity-H } { /Identity-V } ifelse\n"
    "\t\t\t\texch 1 array astore composefont pop\n"
    "\t\t} {\n"
    "\t\t\tmake16BitFont\n"
    "\t\t} ifelse\n"
    "} bind def\n"
    "/Tf {findfont exch scalefont [1 0 0 -1 0 0] makefont  setfont} bind def\n"
    "/Tj {moveto show} bind def\n"
    "/makeTTFFont {\n"
    "  exch findfont\n"
    "  dup length dict begin\n"
    "    { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "    /WMode exch def\n"
    "    currentdict\n"
    "  end\n"
    "  definefont pop\n"
    "} bind def\n"
    "/sf  {setfont} bind def\n"
    "/q { gsave } bind def\n"
    "/Q { grestore } bind def\n"
    "/im {initmatrix} bind def\n"
    "/cm {concat} bind def\n"
    "/d { setdash } bind def\n"
    "/i { setflat } bind def\n"
    "/j { setlinejoin } bind def\n"
    "/J { setlinecap } bind def\n"
    "/M { setmiterlimit } bind def\n"
    "/w { setlinewidth } bind def\n"
    "/m {newpath moveto} bind def\n"
    "/m2 {moveto} bind def\n"
    "/l {lineto} bind def\n"
    "/c {curveto} bind def\n"
    "/cp {closepath} bind def\n"
    "/s {stroke} bind def\n"
    "/f {fill} bind def\n"
    "/f* {eofill} bind def\n"
    "/ic {initclip} bind def\n"
    "/h {initclip clip} bind def\n"
    "/h2 {clip} bind def\n"
    "/rm2 {rmoveto} bind def\n"
    "/shp {showpage} bind def\n"
    "/append {\n"
    "         2 copy length exch length add\n"
    "         string dup\n"
    "         4 2 roll\n"
    "         2 index 0 3 index\n"
    "         putinterval\n"
    "         exch length exch putinterval\n"
    "} bind def\n"
    "/concatarray\n"
    "{\n"
    "exch 2 copy length exch length add array\n"
    "dup dup 5 2 roll copy length exch putinterval\n"
    "} bind def\n"
    "/rg {setrgbcolor} bind def\n"
    "/cmyk {setcmykcolor} bind def\n"
    "/g {setgray} bind def\n"
    "/rect { % llx lly w h\n"
    "newpath\n"
    "4 2 roll moveto\n"
    "1 index 0 rlineto\n"
    "0 exch rlineto\n"
    "neg 0 rlineto\n"
    "closepath\n"
    "} bind def\n";

// The procedures of compact output.
// fk, fk*: - -> -: fill (non-zero, even-odd) and keep the path for the stroke that follows.
// rf, rf*: x y w h -> -: the prolog's rect, filled.   L: x1 y1 x2 y2 -> -: a line's path.
// The ellipse, its values in the names of elDict: x from the right extreme xa
// over the control point xb, the centre xc and the control point xd to the left extreme xe; y
// from the centre ya over yb to the extreme yc, and over yd to the extreme ye.
// elPath: - -> -: the closed path of four curves from (xa ya) through (xc yc), (xe ya) and
// (xc ye), with the controls beside each extreme: the points and the order of the default
// form's "m", four "c" and "cp" lines.
// el: xa xb xd xe yb yc yd ye -> -   es: xa xb xe yb yc ye -> -
// Both compute the centre as the mean of the extremes; es takes each axis's second control point
// as the sum of the extremes less the first. The writer calls them only where this single-precision
// arithmetic gives back the values the default form writes, so that both forms build the same
// path. The dictionary is shared by every call: nothing of it outlives one.
// Ts: string -> -   TKs: kerned array -> -: the text shown in the colour in force, then no
// path, as the default form's fill procedure and its fill of the path left empty give.
// Ta: [string dx string ...] -> -: a glyph run's strings shown, each number moving the pen along
// x, as TjfillKern does, but without its kerning prolog.
const std::string_view compactProcedures =
    "/fk {gsave fill grestore} bind def\n"
    "/fk* {gsave eofill grestore} bind def\n"
    "/rf {rect fill} bind def\n"
    "/rf* {rect eofill} bind def\n"
    "/L {4 2 roll newpath moveto lineto} bind def\n"
    "/Ts {show newpath} bind def\n"
    "/TKs {TjfillKern newpath} bind def\n"
    "/Ta {{dup type /stringtype eq {show} {0 rmoveto} ifelse} forall} bind def\n"
    "/elDict 10 dict def\n"
    "/elPath {/xc xa xe add 2 div def /ya yc ye add 2 div def\n"
    "newpath xa ya moveto\n"
    "xa yb xb yc xc yc curveto xd yc xe yb xe ya curveto\n"
    "xe yd xd ye xc ye curveto xb ye xa yd xa ya curveto\n"
    "closepath} bind def\n"
    "/el {elDict begin\n"
    "/ye exch def /yd exch def /yc exch def /yb exch def\n"
    "/xe exch def /xd exch def /xb exch def /xa exch def elPath end} bind def\n"
    "/es {elDict begin\n"
    "/ye exch def /yc exch def /yb exch def /xe exch def /xb exch def /xa exch def\n"
    "/xd xa xe add xb sub def /yd yc ye add yb sub def elPath end} bind def";

const std::string_view kerningFunction =
    "/kernfunc {\n"
    "\t3 1 roll\n"
    "\tcurrentfont begin\n"
    "\tEncoding exch get\n"
    "\texch\n"
    "\tEncoding exch get\n"
    "\texch\n"
    "\t3 -1 roll\n"
    "\t0 exch {\n"
    "\t\tdup 0 get 4 index eq {\n"
    "\t\tdup 1 get 3 index eq {\n"
    "\t\t\t2 get exch pop\n"
    "\t\t\t/DBG where { pop\n"
    "\t\t\t3 copy  == == == (==) ==\n"
    "\t\t\t} if\n"
    "\t\t\texit\n"
    "\t\t} {\n"
    "\t\t\tpop\n"
    "\t\t} ifelse\n"
    "\t\t} {\n"
    "\t\tpop\n"
    "\t\t} ifelse\n"
    "\t} forall\n"
    "\t3 1 roll pop pop\n"
    "\t0 FontMatrix dtransform\n"
    "\tpop\n"
    "\texch\n"
    "\tdup\n"
    "\t3 1 roll\n"
    "\tadd\n"
    "\t0\n"
    "\trmoveto\n"
    "\tend\n"
    "} bind def\n";

const std::string_view fillKernLines[10] = {
    "/TjfillKern {",       "  { dup type /realtype eq",
    "    { 0 rmoveto }",   "    { dup type /integertype eq",
    "      { 0 rmoveto }", "      { Tjfill pop }",
    "      ifelse }",      "    ifelse",
    "  } forall",          "} bind def\n",
};

const std::string_view strokeKernLines[10] = {
    "/TjstrokeKern {",     "  { dup type /realtype eq",
    "    { 0 rmoveto }",   "    { dup type /integertype eq",
    "      { 0 rmoveto }", "      { Tjstroke }",
    "      ifelse }",      "    ifelse",
    "  } forall",          "} bind def\n",
};

const std::string_view identityCMaps =
    "/CIDInit /ProcSet findresource begin\n"
    "10 dict begin\n"
    "begincmap\n"
    "/CMapType 1 def\n"
    "/CMapName /Identity-H def\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "/Registry (Adobe) def\n"
    "/Ordering (Identity) def\n"
    "/Supplement 0 def\n"
    "end def\n"
    "1 begincodespacerange\n"
    "<0000> <ffff>\n"
    "endcodespacerange\n"
    "0 usefont\n"
    "1 begincidrange\n"
    "<0000> <ffff> 0\n"
    "endcidrange\n"
    "endcmap\n"
    "currentdict CMapName exch /CMap defineresource pop\n"
    "end\n"
    "10 dict begin\n"
    "begincmap\n"
    "/CMapType 1 def\n"
    "/CMapName /Identity-V def\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "/Registry (Adobe) def\n"
    "/Ordering (Identity) def\n"
    "/Supplement 0 def\n"
    "end def\n"
    "/WMode 1 def\n"
    "1 begincodespacerange\n"
    "<0000> <ffff>\n"
    "endcodespacerange\n"
    "0 usefont\n"
    "1 begincidrange\n"
    "<0000> <ffff> 0\n"
    "endcidrange\n"
    "endcmap\n"
    "currentdict CMapName exch /CMap defineresource pop\n"
    "end\n"
    "end\n"
    "%%EndProlog\n"
    "%%BeginSetup\n";

} // namespace Drawing::PS::Prolog
