/*
 * Reads and writes the player's persistent flags and counts straight through the context's
 * settings store, with no copy kept here, so a read reflects what the store holds at that moment.
 * The facts come as pairs of a reader and a writer that must agree on one key; the reader's
 * default is the state of a new player. Facts that belong to a stage, section or group get a key
 * built from those numbers. The three ad counters stand apart: they live only in memory and never
 * touch the store.
 */
#include "game/content/GameManager.h"

#include <string>

#include <fmt/format.h>

#include "engine/platform/SettingsStore.h"
#include "game/context/GameContext.h"

namespace game {

namespace {

constexpr const char* kFirstBootKey = "FirstBoot";
constexpr const char* kSoundEnableKey = "SoundEnable";
constexpr const char* kHintCountKey = "CheckHintCount";
constexpr const char* kFirstPlayKey = "FirstPlay";
constexpr const char* kNotWriteReviewKey = "notWriteReview";
constexpr const char* kReachedToThresholdKey = "reachedToThreshold";

// The numbers are part of the stored key: stage 2, section 5 gives "CheckHint2-5". Changing the
// format would leave flags already stored under the old keys unread.
std::string checkHintKey(int stage, int section) { return fmt::format("CheckHint{}-{}", stage, section); }

// The separators keep number runs apart: stage 1, section 12 and stage 11, section 2 get different
// keys.
std::string firstPlayKey(int group, int stage, int section) {
    return fmt::format("isFirstPlay_{}_{}_{}", group, stage, section);
}

std::string rightAnswerKey(int group) { return fmt::format("addCountOfRightAnswer_{}", group); }

std::string retentionSentKey(int clearedCount) { return fmt::format("RetentionSended_{}", clearedCount); }

}  // namespace

GameManager* GameManager::getInstance() { return &GameContext::current()->gameManager(); }

void GameManager::resetCounters() {
    trapCounter = 0;
    qaTrapCounter = 0;
    interstitialCounter = 0;
}

// A missing key reads as true, so this holds until updateFirstBoot stores false; reading alone
// does not end the first boot.
bool GameManager::isFirstBoot() { return context_.settings().getBoolForKey(kFirstBootKey, true); }

void GameManager::updateFirstBoot() { context_.settings().setBoolForKey(kFirstBootKey, false); }

bool GameManager::isSoundEnable() { return context_.settings().getBoolForKey(kSoundEnableKey, true); }

void GameManager::setSoundEnable(bool enable) { context_.settings().setBoolForKey(kSoundEnableKey, enable); }

int GameManager::getHintCheckCount() { return context_.settings().getIntegerForKey(kHintCountKey, 0); }

void GameManager::incrementHintCheckCount() { context_.settings().setIntegerForKey(kHintCountKey, getHintCheckCount() + 1); }

bool GameManager::isCheckHint(int stage, int section) {
    return context_.settings().getBoolForKey(checkHintKey(stage, section), false);
}

void GameManager::checkHint(int stage, int section) { context_.settings().setBoolForKey(checkHintKey(stage, section), true); }

bool GameManager::isFirstPlay() { return context_.settings().getBoolForKey(kFirstPlayKey, true); }

void GameManager::setPlayed() { context_.settings().setBoolForKey(kFirstPlayKey, false); }

// True means no review has been recorded yet, which is also the default; haveWriteReview turns it
// false.
bool GameManager::notWriteReview() { return context_.settings().getBoolForKey(kNotWriteReviewKey, true); }

void GameManager::haveWriteReview() { context_.settings().setBoolForKey(kNotWriteReviewKey, false); }

// With reviewCount 3 and nothing stored, the calls store 1, then 2, and the third computes 3,
// stores 0 and returns true. With a count of 1, the first computed 1 is already due. If 3 is
// stored and the count drops to 2, the next call is due at once.
bool GameManager::reachedToThreshold(int reviewCount) {
    const int opportunities = context_.settings().getIntegerForKey(kReachedToThresholdKey, 0) + 1;
    if (opportunities < reviewCount) {
        context_.settings().setIntegerForKey(kReachedToThresholdKey, opportunities);
        return false;
    }
    context_.settings().setIntegerForKey(kReachedToThresholdKey, 0);
    return true;
}

bool GameManager::isFirstPlayThisStage(int group, int stage, int section) {
    return context_.settings().getBoolForKey(firstPlayKey(group, stage, section), true);
}

void GameManager::setPlayedThisStage(int group, int stage, int section) {
    context_.settings().setBoolForKey(firstPlayKey(group, stage, section), false);
}

// Adds one per call without knowing which question was answered, so a repeated call for the same
// answer counts again.
void GameManager::addCountOfRightAnswer(int group) {
    context_.settings().setIntegerForKey(rightAnswerKey(group), getCountOfRightAnswer(group) + 1);
}

int GameManager::getCountOfRightAnswer(int group) { return context_.settings().getIntegerForKey(rightAnswerKey(group), 0); }

bool GameManager::isRetentionSent(int clearedCount) {
    return context_.settings().getBoolForKey(retentionSentKey(clearedCount), false);
}

void GameManager::setRetentionSent(int clearedCount) { context_.settings().setBoolForKey(retentionSentKey(clearedCount), true); }

}  // namespace game
