#pragma once

#include <string>

namespace game {

class StorageManager {
public:
    StorageManager() = delete;
    /// The engine's writable path (ends with a path separator).
    static std::string getFilePath();
};

}  // namespace game
