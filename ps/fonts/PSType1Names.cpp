/*
 * Checks that the clear text of a Type 1 font can be run, without running it. One pass cuts the
 * text into PostScript tokens, skipping comments and strings, and notes on the way which names are
 * executed and which are given as literals, with a stack for the open brackets. Only after the
 * pass are the executed names compared with the interpreter's own and the text's literals. The
 * position in the text is shared state: each step leaves it just past what it has consumed. The
 * first thing found wrong ends the check with an exception.
 */
#include "fonts/PSType1Names.h"

#include "document/PSCodeLocations.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Drawing::PS::PSType1Names {

namespace {

[[noreturn]] void refuse(const std::string& why)
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException(Core::String("Type 1 font header: " + why)),
                           CodeLocations::type1ClearText);
}

// The operators of every language level and the values of the interpreter's dictionaries that
// a font's clear text may name.
const std::unordered_set<std::string_view>& interpreterNames()
{
    // Built at the first call and kept for the program's life. The views point at string literals,
    // so they stay valid. The brackets '[', ']', "<<" and ">>" are absent because the scanner
    // handles them as nesting and never looks them up.
    static const std::unordered_set<std::string_view> names = {
        // operand stack, arithmetic, arrays, dictionaries, strings
        "pop", "exch", "dup", "copy", "index", "roll", "clear", "count", "mark", "cleartomark", "counttomark", "add",
        "div", "idiv", "mod", "mul", "sub", "abs", "neg", "ceiling", "floor", "round", "truncate", "sqrt", "atan",
        "cos", "sin", "exp", "ln", "log", "rand", "srand", "rrand", "array", "length", "get", "put", "getinterval",
        "putinterval", "astore", "aload", "forall", "packedarray", "setpacking", "currentpacking", "dict", "maxlength",
        "begin", "end", "def", "load", "store", "undef", "known", "where", "currentdict", "errordict", "$error",
        "systemdict", "userdict", "globaldict", "statusdict", "serverdict", "shareddict", "internaldict",
        "countdictstack", "dictstack", "cleardictstack", "string", "anchorsearch", "search", "token",
        // relations, booleans, control, types
        "eq", "ne", "ge", "gt", "le", "lt", "and", "not", "or", "xor", "true", "false", "null", "bitshift", "exec",
        "if", "ifelse", "for", "repeat", "loop", "exit", "stop", "stopped", "countexecstack", "execstack", "quit",
        "start", "type", "cvlit", "cvx", "xcheck", "executeonly", "noaccess", "readonly", "rcheck", "wcheck", "cvi",
        "cvn", "cvr", "cvrs", "cvs", "bind",
        // files, resources, memory, the interpreter
        "file", "filter", "closefile", "read", "write", "readhexstring", "writehexstring", "readstring", "writestring",
        "readline", "bytesavailable", "flush", "flushfile", "resetfile", "status", "run", "currentfile", "eexec",
        "deletefile", "renamefile", "filenameforall", "setfileposition", "fileposition", "print", "=", "==", "stack",
        "pstack", "printobject", "writeobject", "setobjectformat", "currentobjectformat", "defineresource",
        "undefineresource", "findresource", "resourcestatus", "resourceforall", "findcolorrendering", "save", "restore",
        "setglobal", "currentglobal", "setshared", "currentshared", "gcheck", "startjob", "defineuserobject",
        "execuserobject", "undefineuserobject", "UserObjects", "version", "realtime", "usertime", "languagelevel",
        "product", "revision", "serialnumber", "executive", "echo", "prompt", "handleerror", "setsystemparams",
        "currentsystemparams", "setuserparams", "currentuserparams", "setdevparams", "currentdevparams", "vmreclaim",
        "setvmthreshold", "vmstatus", "cachestatus", "setcachelimit", "setcacheparams", "currentcacheparams",
        "setucacheparams", "ucachestatus",
        // graphics state, coordinates
        "gsave", "grestore", "clipsave", "cliprestore", "grestoreall", "initgraphics", "gstate", "setgstate",
        "currentgstate", "setlinewidth", "currentlinewidth", "setlinecap", "currentlinecap", "setlinejoin",
        "currentlinejoin", "setmiterlimit", "currentmiterlimit", "setstrokeadjust", "currentstrokeadjust", "setdash",
        "currentdash", "setcolorspace", "currentcolorspace", "setcolor", "currentcolor", "setgray", "currentgray",
        "sethsbcolor", "currenthsbcolor", "setrgbcolor", "currentrgbcolor", "setcmykcolor", "currentcmykcolor",
        "sethalftone", "currenthalftone", "setscreen", "currentscreen", "setcolorscreen", "currentcolorscreen",
        "settransfer", "currenttransfer", "setcolortransfer", "currentcolortransfer", "setblackgeneration",
        "currentblackgeneration", "setundercolorremoval", "currentundercolorremoval", "setcolorrendering",
        "currentcolorrendering", "setflat", "currentflat", "setoverprint", "currentoverprint", "setsmoothness",
        "currentsmoothness", "matrix", "initmatrix", "identmatrix", "defaultmatrix", "currentmatrix", "setmatrix",
        "translate", "scale", "rotate", "concat", "concatmatrix", "transform", "dtransform", "itransform",
        "idtransform", "invertmatrix",
        // paths and painting
        "newpath", "currentpoint", "moveto", "rmoveto", "lineto", "rlineto", "arc", "arcn", "arct", "arcto", "curveto",
        "rcurveto", "closepath", "flattenpath", "reversepath", "strokepath", "ustrokepath", "charpath", "uappend",
        "clippath", "setbbox", "pathbbox", "pathforall", "upath", "initclip", "clip", "eoclip", "rectclip", "ucache",
        "erasepage", "stroke", "fill", "eofill", "rectstroke", "rectfill", "ustroke", "ufill", "ueofill", "shfill",
        "image", "colorimage", "imagemask", "infill", "ineofill", "inufill", "inueofill", "instroke", "inustroke",
        "makepattern", "setpattern", "execform", "showpage", "copypage", "setpagedevice", "currentpagedevice",
        "nulldevice",
        // fonts
        "definefont", "composefont", "undefinefont", "findfont", "scalefont", "makefont", "setfont", "rootfont",
        "currentfont", "selectfont", "show", "ashow", "widthshow", "awidthshow", "xshow", "xyshow", "yshow",
        "glyphshow", "stringwidth", "cshow", "kshow", "FontDirectory", "GlobalFontDirectory", "SharedFontDirectory",
        "StandardEncoding", "ISOLatin1Encoding", "findencoding", "setcachedevice", "setcachedevice2", "setcharwidth"};
    return names;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Radix numbers ("16#FFFE") and the decimal forms: "12", "-.5", "1.5e-3", "2E10".
bool isNumber(std::string_view token)
{
    // A '#' decides the token here for good: "16#FFFE" splits into the base "16" and the digits
    // "FFFE" and is a number; "#FF" has no base and "123#4" one of three digits, so both are
    // names.
    if (const size_t hash = token.find('#'); hash != std::string_view::npos) {
        const std::string_view base = token.substr(0, hash);
        const std::string_view digits = token.substr(hash + 1);
        const auto alphanumeric = [](char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (base.empty() || base.size() > 2 || digits.empty())
            return false;
        for (const char c : base)
            if (!isDigit(c))
                return false;
        for (const char c : digits)
            if (!alphanumeric(c))
                return false;
        return true;
    }
    size_t at = token.starts_with('+') || token.starts_with('-') ? 1 : 0;
    // Digits on both sides of the point count together, so "-.5" has one and passes, while "-" or
    // "." has none and is a name.
    size_t mantissaDigits = 0;
    for (; at < token.size() && isDigit(token[at]); ++at)
        ++mantissaDigits;
    if (at < token.size() && token[at] == '.')
        for (++at; at < token.size() && isDigit(token[at]); ++at)
            ++mantissaDigits;
    if (mantissaDigits == 0)
        return false;
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-'))
            ++at;
        const size_t exponentStart = at;
        while (at < token.size() && isDigit(token[at]))
            ++at;
        if (at == exponentStart)
            return false;
    }
    // Anything left over makes the token a name. For "12ud" the scan stops after 2 of 4
    // characters, so run() later looks for a name "12ud" and refuses the text unless "/12ud"
    // occurs in it.
    return at == token.size();
}

// The scanner: literal names given, names executed, and the nesting of procedures and dictionaries.
class ClearTextScanner {
public:
    explicit ClearTextScanner(std::string_view text) : text(text) {}

    void run()
    {
        // Each branch moves the position on or raises, so the loop ends. A ')' seen here is
        // unmatched, because skipString() takes the ends of the strings it enters.
        while (at < text.size()) {
            const char c = text[at];
            if (isSpace(c))
                ++at;
            else if (c == '%')
                skipComment();
            else if (c == '(')
                skipString();
            else if (c == '<')
                angleOpen();
            else if (c == '>')
                angleClose();
            else if (c == '{' || c == '[')
                open(c), ++at;
            else if (c == '}' || c == ']')
                close(c == '}' ? '{' : '['), ++at;
            else if (c == ')')
                refuse("a string's end without its start");
            else if (c == '/')
                name();
            else
                regular();
        }
        if (!nesting.empty())
            refuse("a procedure, array or dictionary without its end");
        const std::unordered_set<std::string_view>& known = interpreterNames();
        // The comparison waits for the end of the text, so names within procedures are judged
        // against the literals of the whole text. Repeats are looked up again, and the first
        // unknown name in text order is the one reported.
        for (const std::string_view executed : executedNames) {
            if (!known.contains(executed) && !literals.contains(executed))
                refuse("the name '" + std::string(executed) + "' is defined nowhere");
        }
    }

private:
    // A comment ends at a line end or a form feed, as the interpreter ends it.
    void skipComment()
    {
        // The ending character stays for run() to skip as white space; a comment may also end with
        // the text.
        while (at < text.size() && text[at] != '\r' && text[at] != '\n' && text[at] != '\f')
            ++at;
    }

    void skipString()
    {
        // The position is still on the opening '(', which makes the depth 1. "(a(b)c)" goes 1, 2,
        // 1, 0 and ends at the last ')'.
        int depth = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            // The escaped character is passed over, so the first ')' in "(a\)b)" closes nothing. A
            // backslash at the very end puts the position beyond the text, which only ends the
            // loop and leads to the refusal below.
            if (c == '\\')
                ++at;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0) {
                ++at;
                return;
            }
        }
        refuse("a string without its end");
    }

    void angleOpen()
    {
        // "<<" has to be tested first, or a dictionary would be taken for a hexadecimal string and
        // skipped up to the next '>' with the names in it unseen.
        if (text.substr(at).starts_with("<<")) {
            open('<');
            at += 2;
            return;
        }
        // '>' is itself a digit of base-85 data, so a "<~" string is searched for the full "~>".
        const std::string_view end = text.substr(at).starts_with("<~") ? "~>" : ">";
        const size_t stop = text.find(end, at + 1);
        if (stop == std::string_view::npos)
            refuse("a string without its end");
        at = stop + end.size();
    }

    void angleClose()
    {
        if (!text.substr(at).starts_with(">>"))
            refuse("a '>' outside a string");
        close('<');
        at += 2;
    }

    void open(char c) { nesting.push_back(c); }

    void close(char opening)
    {
        // Only the innermost open bracket may be closed: in "{ [ }" the '}' finds '[' on top and
        // is refused.
        if (nesting.empty() || nesting.back() != opening)
            refuse("an end of a procedure, array or dictionary without its start");
        nesting.pop_back();
    }

    // "/name" is given as a literal; "//name" is looked up at once, as an executed name is.
    void name()
    {
        ++at;
        const bool immediate = at < text.size() && text[at] == '/';
        if (immediate)
            ++at;
        const std::string_view token = readRegular();
        if (immediate)
            executedNames.push_back(token);
        else
            literals.insert(token);
    }

    void regular()
    {
        // run() comes here only on a character that is neither white space nor a delimiter, so the
        // token has at least one character and the scan moves on.
        const std::string_view token = readRegular();
        if (!isNumber(token))
            executedNames.push_back(token);
    }

    std::string_view readRegular()
    {
        // The delimiter is left for run(): "RD{" gives "RD" and then opens a procedure. The result
        // is empty when a delimiter or the end follows at once, as after a lone '/'.
        const size_t start = at;
        while (at < text.size() && !isSpace(text[at]) && !isDelimiter(text[at]))
            ++at;
        return text.substr(start, at - start);
    }

    // The names collected below are views into this text, so it has to outlive the scanner.
    std::string_view text;
    size_t at = 0;
    // The opening characters not yet closed, innermost last; '<' stands for "<<".
    std::vector<char> nesting;
    std::unordered_set<std::string_view> literals;
    std::vector<std::string_view> executedNames;
};

} // namespace

void requireRunnable(std::string_view text)
{
    // The scanner lives for this call only, and its views with it. Empty text passes.
    ClearTextScanner(text).run();
}

} // namespace Drawing::PS::PSType1Names
