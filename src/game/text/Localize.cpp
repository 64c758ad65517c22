/*
 * Looks up texts and image paths for the language NativeManager reports. The strings table is one
 * shared map, loaded on demand by getString and kept until reset, so a language change reaches the
 * texts only after reset, while getImagePath asks for the language on every call.
 */
#include "game/text/Localize.h"

#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "game/platform/NativeManager.h"
#include "game/text/LanguageFiles.h"
#include "game/text/UtilString.h"

namespace game {

namespace {

std::unordered_map<std::string, std::string>& table() {
    static std::unordered_map<std::string, std::string> entries;
    return entries;
}

// Entries end at ';', key and value are split at '='; the first definition of a key stays.
void parseStrings(const std::string& text) {
    for (const std::string& entry : Localize::split(text, ";")) {
        const std::vector<std::string> parts = Localize::split(entry, "=");
        // The split also trims blanks and quotes, so "title" = "Hello" is stored as title and
        // Hello; an entry without '=' is skipped.
        if (parts.size() >= 2) table().emplace(parts[0], parts[1]);
    }
}

void loadTable() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(language_files::stringsFileName(NativeManager::getLanguageCode()));
    // The table stays empty here, so the next getString tries to load again.
    if (path.empty()) return;
    parseStrings(files->getStringFromFile(path));
}

}  // namespace

std::string Localize::getString(const std::string& key) {
    if (table().empty()) loadTable();
    const auto found = table().find(key);
    if (found == table().end()) return {};
    // The file writes a line break as a backslash and an n; the table keeps them as they are and
    // each lookup converts.
    return UtilString::replace(found->second, "\\n", "\n");
}

std::string Localize::getImagePath(const std::string& name) {
    return language_files::imageFolderName(NativeManager::getLanguageCode()) + "/" + name;
}

std::vector<std::string> Localize::split(const std::string& text, const std::string& separator) {
    return UtilString::splitToVector(text, separator);
}

std::string Localize::trim(const std::string& text, const std::string& characters) {
    return UtilString::trim(text, characters);
}

void Localize::reset() {
    table().clear();
    // Full paths found for the last language's names are looked up again.
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

}  // namespace game
