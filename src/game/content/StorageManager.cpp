/*
 * Passes on the engine's writable path, asked for anew each call.
 */
#include "game/content/StorageManager.h"

#include "engine/platform/FileUtils.h"

namespace game {

std::string StorageManager::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

}  // namespace game
