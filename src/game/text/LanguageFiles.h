#pragma once
// How the strings files and image folders of a language are named: the game loads them, the
// command line and the content checker list the languages a staged asset root offers.
// Header only, so tools that do not link the game can share the naming.

#include <optional>
#include <string>

namespace game {

namespace language_files {

/// The base language, whose files carry no language suffix.
inline constexpr const char* kBaseLanguage = "jp";
/// The search path that holds the strings files.
inline constexpr const char* kStringsFolder = "localizable";

inline std::string withLanguageSuffix(const std::string& base, const std::string& code) {
    return code == kBaseLanguage ? base : base + "_" + code;
}

/// "Localizable.strings" for the base language, otherwise "Localizable_<code>.strings".
inline std::string stringsFileName(const std::string& code) {
    return withLanguageSuffix("Localizable", code) + ".strings";
}

/// "image" for the base language, otherwise "image_<code>".
inline std::string imageFolderName(const std::string& code) {
    return withLanguageSuffix("image", code);
}

/// The language a strings file's name belongs to, or nothing for any other file.
inline std::optional<std::string> languageOfStringsFile(const std::string& name) {
    const std::string prefix = "Localizable_";
    const std::string suffix = ".strings";
    if (name == stringsFileName(kBaseLanguage)) return std::string(kBaseLanguage);
    if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix)) {
        return name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
    return std::nullopt;
}

}  // namespace language_files

}  // namespace game
