#pragma once

#include <string>

namespace game {

class Localize;

class StorageManager {
public:
    StorageManager() = delete;
    /// The engine's writable path (ends with a path separator).
    static std::string getFilePath();
    /// The per-app cache directory, where downloaded pictures are kept: the writable path
    /// followed at once by the strings' "app_key".
    static std::string getCachePath(Localize& strings);
};

}  // namespace game
