#pragma once
// Persistent player flags (other than progress) and the in-memory ad counters.

namespace game {

class GameManager {
public:
    static GameManager* getInstance();

    static bool isFirstBoot();
    static void updateFirstBoot();
    static bool isSoundEnable();
    static void setSoundEnable(bool enable);
    static int getHintCheckCount();
    static void incrementHintCheckCount();
    static bool isCheckHint(int stage, int section);
    static void checkHint(int stage, int section);
    static bool isFirstPlay();
    static void setPlayed();
    static bool notWriteReview();
    static void haveWriteReview();
    /// Counts one review-prompt opportunity; true when the prompt is due, which it is at every
    /// `reviewCount`-th one (the remote configuration's count; 1 or less: every time).
    static bool reachedToThreshold(int reviewCount);
    static bool isFirstPlayThisStage(int group, int stage, int section);
    static void setPlayedThisStage(int group, int stage, int section);
    static void addCountOfRightAnswer(int group);
    static int getCountOfRightAnswer(int group);
    /// Whether the retention report for this cleared-section count was sent ("RetentionSended_%d").
    static bool isRetentionSent(int clearedCount);
    static void setRetentionSent(int clearedCount);

    /// Results since the last result ad, questionnaire answers since the last ad,
    /// retry/next popups since the last interstitial. Zero at process start, never stored;
    /// what they count towards and when an ad is due is ads/AdPacing's.
    int trapCounter = 0;
    int qaTrapCounter = 0;
    int interstitialCounter = 0;

    /// Zeroes the in-memory counters, as at process start (tests).
    void resetCounters();

private:
    GameManager() = default;
};

}  // namespace game
