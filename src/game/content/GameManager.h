#pragma once
// Persistent player flags (other than progress) and the in-memory ad counters.

namespace game {

class GameContext;

class GameManager {
public:
    /// The flags are those of the context's settings store.
    explicit GameManager(GameContext& context) : context_(context) {}
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static GameManager* getInstance();

    bool isFirstBoot();
    void updateFirstBoot();
    bool isSoundEnable();
    void setSoundEnable(bool enable);
    int getHintCheckCount();
    void incrementHintCheckCount();
    bool isCheckHint(int stage, int section);
    void checkHint(int stage, int section);
    bool isFirstPlay();
    void setPlayed();
    bool notWriteReview();
    void haveWriteReview();
    /// Counts one review-prompt opportunity; true when the prompt is due, which it is at every
    /// `reviewCount`-th one (the remote configuration's count; 1 or less: every time).
    bool reachedToThreshold(int reviewCount);
    bool isFirstPlayThisStage(int group, int stage, int section);
    void setPlayedThisStage(int group, int stage, int section);
    void addCountOfRightAnswer(int group);
    int getCountOfRightAnswer(int group);
    /// Whether the retention report for this cleared-section count was sent ("RetentionSended_%d").
    bool isRetentionSent(int clearedCount);
    void setRetentionSent(int clearedCount);

    /// Results since the last result ad, questionnaire answers since the last ad,
    /// retry/next popups since the last interstitial. Zero at process start, never stored;
    /// what they count towards and when an ad is due is ads/AdPacing's.
    int trapCounter = 0;
    int qaTrapCounter = 0;
    int interstitialCounter = 0;

    /// Zeroes the in-memory counters, as at process start (tests).
    void resetCounters();

private:
    GameContext& context_;
};

}  // namespace game
