// Where each value of a JSON document stands in its text: a map from JSON pointer to byte
// offset, and byte offsets turned into the line and column an editor shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vornik::tools {

struct TextPosition {
    int line = 1;    // counting from 1
    int column = 1;  // in characters (UTF-8 code points), counting from 1
};

/// Line starts of a text, for turning byte offsets into lines and columns.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);
    [[nodiscard]] TextPosition position(std::size_t offset) const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

class DocumentLocations {
public:
    /// Reads the text once with a SAX pass; a text that stops parsing keeps what was read
    /// before the error.
    explicit DocumentLocations(std::string_view text);

    /// The byte offset of the value under the pointer (of its key when `key` is true and the
    /// value is an object member). A pointer the text lacks falls back to its nearest ancestor.
    [[nodiscard]] std::size_t offset(const std::string& pointer, bool key = false) const;
    [[nodiscard]] TextPosition position(const std::string& pointer, bool key = false) const {
        return lines_.position(offset(pointer, key));
    }
    [[nodiscard]] const LineIndex& lines() const { return lines_; }
    /// The deepest nesting of arrays and objects read (the top level counts 1). Reading stops
    /// one level past kDeepest: no document worth reading nests that deep.
    [[nodiscard]] int depth() const { return depth_; }
    static constexpr int kDeepest = 512;

    /// A member whose name came before in the same object: readers take the first one.
    struct Repeat {
        std::string pointer;
        std::size_t first = 0;  // the first key's offset
        std::size_t again = 0;  // this key's offset
    };
    [[nodiscard]] const std::vector<Repeat>& repeats() const { return repeats_; }

    /// The token of a pointer for one member name or index ("~" and "/" escaped).
    static std::string escape(std::string_view token);

private:
    struct Offsets {
        std::size_t key = 0;
        std::size_t value = 0;
    };
    friend class LocationRecorder;

    LineIndex lines_;
    int depth_ = 0;
    std::unordered_map<std::string, Offsets> offsets_;
    std::vector<Repeat> repeats_;
};

}  // namespace vornik::tools
