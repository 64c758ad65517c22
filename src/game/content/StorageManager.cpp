#include "content/StorageManager.h"

#include "engine/platform/FileUtils.h"

std::string StorageManager::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath(); }
