/*
 * Looks up texts in a table read from the display language's strings file and builds image paths
 * for the same language. The table is filled by the first lookup and stays until reset, while
 * image paths ask for the language on each call; after a language change, reset is needed for the
 * texts to follow.
 */
#include "game/text/Localize.h"

#include "engine/platform/FileUtils.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/text/LanguageFiles.h"
#include "game/text/UtilString.h"

namespace game {

Localize* Localize::getInstance() { return &GameContext::current()->localize(); }

// Entries end at ';', key and value are split at '='; the first definition of a key stays.
void Localize::loadTable() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string language = context_.nativeManager().getLanguageCode();
    const std::string path = files->fullPathForFilename(language_files::stringsFileName(language));
    if (path.empty()) return;
    for (const std::string& entry : split(files->getStringFromFile(path), ";")) {
        const std::vector<std::string> parts = split(entry, "=");
        // Parts after the second are ignored, so a value ends at a second '='; an entry without
        // '=' is skipped.
        if (parts.size() >= 2) table_.emplace(parts[0], parts[1]);
    }
}

std::string Localize::getString(const std::string& key) {
    // An empty table counts as not loaded, so a missing file is looked for again at the next
    // lookup.
    if (table_.empty()) loadTable();
    const auto found = table_.find(key);
    if (found == table_.end()) return {};
    return UtilString::replace(found->second, "\\n", "\n");
}

std::string Localize::getImagePath(const std::string& name) {
    // The name "a.png" becomes "image/a.png" for "jp" and "image_en/a.png" for "en".
    return language_files::imageFolderName(context_.nativeManager().getLanguageCode()) + "/" + name;
}

std::vector<std::string> Localize::split(const std::string& text, const std::string& separator) {
    return UtilString::splitToVector(text, separator);
}

std::string Localize::trim(const std::string& text, const std::string& characters) {
    return UtilString::trim(text, characters);
}

void Localize::reset() {
    table_.clear();
    // Full paths found for the last language's names are looked up again.
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

}  // namespace game
