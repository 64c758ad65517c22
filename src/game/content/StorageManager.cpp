/*
 * Joins the writable path and the app key with no separator of its own, rebuilding both on
 * request.
 */
#include "game/content/StorageManager.h"

#include "engine/platform/FileUtils.h"
#include "game/text/Localize.h"

namespace game {

std::string StorageManager::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string StorageManager::getCachePath(Localize& strings) { return getFilePath() + strings.getString("app_key"); }

}  // namespace game
