#pragma once
// Texts of the display language and the language's image folder.

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class GameContext;

class Localize {
public:
    /// The display language is the one the context's host reports.
    explicit Localize(GameContext& context) : context_(context) {}
    Localize(const Localize&) = delete;
    Localize& operator=(const Localize&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static Localize* getInstance();
    /// The value of the key in the strings file of the display language ("" when absent).
    std::string getString(const std::string& key);
    /// The display language's image folder, "/", then the name.
    std::string getImagePath(const std::string& name);
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    static std::string trim(const std::string& text, const std::string& characters);
    /// Forgets the loaded table (tests switch languages).
    void reset();

private:
    /// Reads the strings file of the display language into the table.
    void loadTable();

    GameContext& context_;
    std::unordered_map<std::string, std::string> table_;
};

}  // namespace game
