#pragma once

class SoundManager {
public:
    enum SeType { Correct = 0, Incorrect = 1, PlayTap = 2, Tap = 3 };

    static SoundManager* getInstance();
    /// Preloads the music, then the four effects.
    void initialize();
    static void playSe(SeType type);
    static void playBgm();
    static void stopBgm();

private:
    SoundManager() = default;
};
