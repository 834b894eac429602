#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace Core {

template <class T>
using Vector = std::vector<T>;

class VariantArray;

// 16-bit text. Narrow input is read as UTF-8; wide input as UTF-16 or UTF-32 by the
// platform's wchar_t.
class String {
public:
    String() = default;
    String(const char* text);
    String(const std::string& text);
    String(std::string_view text);
    String(const wchar_t* text);
    String(const std::wstring& text);
    String(const char16_t* text);
    String(std::u16string text) noexcept : units(std::move(text)) {}
    String(int count, char16_t character) : units(static_cast<size_t>(count), character) {}

    int length() const noexcept { return static_cast<int>(units.size()); }
    bool empty() const noexcept { return units.empty(); }
    char16_t operator[](int index) const { return units.at(static_cast<size_t>(index)); }
    char16_t& operator[](int index) { return units.at(static_cast<size_t>(index)); }

    String& operator+=(const String& other)
    {
        units += other.units;
        return *this;
    }
    String& operator+=(char16_t character)
    {
        units += character;
        return *this;
    }
    friend String operator+(String a, const String& b) { return a += b; }

    // 0 when equal, negative when this sorts first, positive otherwise (code unit order).
    int compare(const String& other) const noexcept;
    int compareNoCase(const String& other) const noexcept;
    // Position of the first occurrence at or after `from`; -1 when absent.
    int find(const String& what, int from = 0) const noexcept;
    int find(char16_t what, int from = 0) const noexcept;
    // Position of the last occurrence starting at or before `from` (-1: from the end).
    int rFind(const String& what, int from = -1) const noexcept;
    // Characters first..last, both included.
    String subString(int first, int last) const;
    String toLower() const;
    bool startsWith(const String& prefix) const noexcept;
    // Replaces every occurrence of `what`; returns *this.
    String& replaceAll(const String& what, const String& with);
    // Pieces between any of the separator characters; empty pieces are dropped.
    Vector<String> split(const String& separators) const;

    const std::u16string& u16() const noexcept { return units; }
    std::string toUTF8() const;

    // Text of a numbered message of the library's table, with {N} filled from `arguments`.
    static String formatS(int number);
    static String formatS(int number, const VariantArray& arguments);
    static String loadString(int number);

    friend bool operator==(const String& a, const String& b) noexcept { return a.units == b.units; }
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept { return a.units <=> b.units; }

private:
    std::u16string units;
};

// Orders map keys with String::compare.
struct StringLess {
    bool operator()(const String& a, const String& b) const noexcept { return a.compare(b) < 0; }
};

} // namespace Core
