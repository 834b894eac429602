#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Core {

// A growable byte buffer.
class ByteArray {
public:
    ByteArray() = default;
    explicit ByteArray(size_t size) : bytes(size) {}
    ByteArray(const uint8_t* data, size_t size) : bytes(data, data + size) {}
    explicit ByteArray(std::vector<uint8_t> data) noexcept : bytes(std::move(data)) {}
    explicit ByteArray(std::string_view text) : bytes(text.begin(), text.end()) {}

    size_t size() const noexcept { return bytes.size(); }
    bool empty() const noexcept { return bytes.empty(); }
    uint8_t* ptr() noexcept { return bytes.data(); }
    const uint8_t* ptr() const noexcept { return bytes.data(); }
    uint8_t& operator[](size_t index) { return bytes.at(index); }
    uint8_t operator[](size_t index) const { return bytes.at(index); }
    void resize(size_t size) { bytes.resize(size); }

    // Inserts `count` bytes of `data` before `position` (at most the size).
    void insert(size_t position, const uint8_t* data, size_t count);
    void append(const uint8_t* data, size_t count) { insert(size(), data, count); }
    // Copies `count` bytes; both ranges are checked, so no copy reads or writes out of bounds.
    static void copy(const ByteArray& source, size_t sourceOffset, ByteArray& target, size_t targetOffset,
                     size_t count);

    const std::vector<uint8_t>& data() const noexcept { return bytes; }
    std::string_view view() const noexcept { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    friend bool operator==(const ByteArray&, const ByteArray&) = default;

private:
    std::vector<uint8_t> bytes;
};

} // namespace Core
