#pragma once
// Texts of the display language and the language's image folder.

#include <string>
#include <vector>

namespace game {

class Localize {
public:
    Localize() = delete;
    /// The value of the key in the strings file of the display language ("" when absent).
    static std::string getString(const std::string& key);
    /// The display language's image folder, "/", then the name.
    static std::string getImagePath(const std::string& name);
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    static std::string trim(const std::string& text, const std::string& characters);
    /// Forgets the loaded table (tests switch languages).
    static void reset();
};

}  // namespace game
