/*
 * Plays the title screen as a player would: layout, music switch, start button, the hidden run of
 * forty touches, and the way through stages and list back to the title. Stages are installed as a
 * document and given a status, the title is opened, and taps are followed by settle() so that the
 * fade ends before the main node is looked at. The scene count tells whether a screen was pushed
 * over the title or took its place. Audio and host records are cleared once the title is open, so
 * later checks see just what the taps caused.
 */
#include <gtest/gtest.h>

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/ShellTest.h"
#include "game/app/Top.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/menus/StageSelect.h"
#include "game/play/Play.h"
#include "game/play/QuestionLayer.h"
#include "support/LayoutRelations.h"
#include "support/NodeSearch.h"

namespace vornik::test {
using namespace ::game;
namespace {

class TopTest : public ShellTest {
protected:
    // Opens the title and discards the sounds and host calls of the opening. Tests that look at
    // the opening itself run the scene directly instead.
    Top* openTitle() {
        runScene(Top::createScene(context()));
        audio()->clear();
        host.clear();
        return mainNode<Top>();
    }

    // Closes the question popup and pages through the story overlay of a fresh play scene.
    void closeBriefing() {
        for (int step = 0; step < 10; ++step) {
            if (auto* question = dynamic_cast<QuestionLayer*>(findByClass("QuestionLayer"))) {
                tapNode(buttonWithImage(question, "popup/btn_close.png"));
            } else if (engine::Node* overlay = findByClass("TextLayer"); overlay && !overlay->getChildren().empty()) {
                tap({320, 300});
            } else {
                return;
            }
            advance(0.1f);
        }
    }

    static engine::Button* startButton(Top* top) { return buttonWithImage(top, "top/btn_start.png"); }
    // The shared beginning of the on and off pictures, so the button is found in either state.
    static engine::Button* musicButton(Top* top) { return buttonWithImage(top, "top/btn_music_"); }
};

TEST_F(TopTest, ButtonsSitOnTheBackgroundWhereTheTitleLayoutPutsThem) {
    // The two addresses differ, so the calls below show which button opened which one.
    context().appInfo().shareLink = "https://example.com/store";
    context().appInfo().privacyUrl = "https://example.com/privacy";
    runScene(Top::createScene(context()));
    EXPECT_EQ(host.screens(), std::vector<std::string>{"トップ"});
    EXPECT_EQ(host.countOf("checkNetwork"), 1u);
    Top* top = mainNode<Top>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getName(), "main_layer");

    // The background fills the screen; the start button, enlarged, stands centred above the
    // music and review buttons, which share a line; the information button is at the top.
    auto* background = withImage<engine::Sprite>(top, "top/bg.png");
    engine::Button* start = startButton(top);
    engine::Button* music = musicButton(top);
    engine::Button* review = buttonWithImage(top, "top/btn_review.png");
    engine::Button* info = buttonWithImage(top, "top/btn_i.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getWorldBoundingBox().size, engine::Size(640, 1136));
    for (const engine::Node* button : {start, music, review, info}) EXPECT_TRUE(liesInside(button, background));
    EXPECT_TRUE(centredAcross(start, background));
    EXPECT_FLOAT_EQ(start->getScale(), 1.4f);
    EXPECT_TRUE(topToBottom({info, start, music}));
    EXPECT_TRUE(onOneLine({music, review}));
    EXPECT_TRUE(leftToRight({music, review}));
    EXPECT_EQ(start->getNormalImage(), "image/top/btn_start.png");

    tapNode(review);
    tapNode(info);
    const auto urls = host.callsOf("openURL");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(stringArg(urls[0], 0), "https://example.com/store");
    EXPECT_EQ(stringArg(urls[1], 0), "https://example.com/privacy");
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
}

// The title sees to the music when it opens: with sound switched off it stops whatever plays;
// with sound on it leaves the music as it is.
TEST_F(TopTest, OpeningTheTitleStopsTheMusicOnlyWhenSoundIsOff) {
    for (const bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn);
        context().gameManager().setSoundEnable(soundOn);
        audio()->clear();
        // Not through openTitle(), which would clear the very audio events this test counts.
        engine::Director::getInstance()->runWithScene(Top::createScene(context()));
        advanceFrames(1);
        size_t stops = 0;
        for (const engine::AudioEvent& event : audio()->events()) {
            EXPECT_NE(event.kind, engine::AudioEvent::Kind::PlayMusic);
            if (event.kind == engine::AudioEvent::Kind::StopMusic) ++stops;
        }
        EXPECT_EQ(stops, soundOn ? 0u : 1u);
        // Drops the scenes of this round so that the next title opens on a fresh director.
        engine::Director::resetInstance();
    }
}

TEST_F(TopTest, MusicButtonFollowsTheSoundSwitchAndTapsBeforeSwitching) {
    context().gameManager().setSoundEnable(false);
    Top* top = openTitle();
    EXPECT_EQ(musicButton(top)->getNormalImage(), "image/top/btn_music_off.png");

    tapNode(musicButton(top));
    EXPECT_TRUE(context().gameManager().isSoundEnable());
    EXPECT_EQ(musicButton(top)->getNormalImage(), "image/top/btn_music_on.png");
    EXPECT_TRUE(effects().empty());  // the tap came while sound was still off

    // Sound is still on when this tap is heard and goes off afterwards, so the effect plays. In
    // the first tap the same order gave silence.
    tapNode(musicButton(top));
    EXPECT_FALSE(context().gameManager().isSoundEnable());
    EXPECT_EQ(musicButton(top)->getNormalImage(), "image/top/btn_music_off.png");
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
}

TEST_F(TopTest, StartOpensTheFirstPlayableStageOrStageSelection) {
    const struct {
        const char* name;
        std::vector<int> playable;
        const char* opens;
        size_t scenes;  // pushed over the title, or the title replaced
    } cases[] = {
        {"nothing playable", {}, "StageSelect", 1},
        {"first playable id is a story", {3, 4}, "TextScene", 2},
        {"first playable id is a riddle", {2}, "Play", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install({story(1, "one", "a"), story(2, "two", "b"), story(3, "three", "c"), story(4, "four", "d")},
                {riddle(2)});
        // All four stages are cleared first, so nothing but the ids of the case is playable. With
        // 3 and 4 playable the lower one, a story, opens. Stage 2 has both a story record and a
        // riddle, and there the riddle decides.
        for (int id = 1; id <= 4; ++id) setStatus(id, StageManager::Cleared);
        for (int id : c.playable) setStatus(id, StageManager::Playable);
        Top* top = openTitle();
        tapNode(startButton(top));
        settle();
        EXPECT_EQ(mainClass(), c.opens);
        EXPECT_EQ(sceneCount(), c.scenes);
        engine::Director::resetInstance();
    }
}

TEST_F(TopTest, TwoTapsOfOneFrameOnStartOpenOneStage) {
    install({story(1, "one", "a")});
    setStatus(1, StageManager::Playable);
    Top* top = openTitle();
    tapNode(startButton(top));
    // No frame runs between the two taps, so the second arrives before the scene change has
    // happened. If it counted too, a second stage would be pushed and the stack would hold 3
    // scenes.
    tapNode(startButton(top));
    settle();
    EXPECT_EQ(mainClass(), "TextScene");
    EXPECT_EQ(sceneCount(), 2u);
}

// Ordinary scene changes fade in 0.5 s: the title's start, the play scene's back
// button and the list's back button.
TEST_F(TopTest, OrdinarySceneChangesFadeInHalfASecond) {
    install({story(1, "one", "a"), story(2, "two", "b")}, {riddle(2)});
    keepAdsAndPromptsAway();
    setStatus(1, StageManager::Cleared);
    setStatus(2, StageManager::Playable);
    openTitle();
    // The next frame shows a fade of 0.5 s; then the change runs to its end.
    auto expectHalfSecondFade = [this](const char* change) {
        SCOPED_TRACE(change);
        advanceFrames(1);
        auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
        settle();
    };
    tapNode(startButton(mainNode<Top>()));
    expectHalfSecondFade("title to stage 2");
    ASSERT_EQ(mainClass(), "Play");
    // The question and the story overlay have to be gone before the back button is tapped.
    closeBriefing();
    tapNode(buttonWithImage(mainNode<Play>(), "play/btn_back.png"));
    expectHalfSecondFade("back from the stage");
    settle();
    ASSERT_EQ(mainClass(), "StageSelect");
    tapNode(mainNode<StageSelect>()->backButton);
    expectHalfSecondFade("list to title");
    EXPECT_EQ(mainClass(), "Top");
}

// Title -> story -> play -> back (to the list) -> back (to the title), round after round: the
// title and the list are screens the player reaches once, so the stack never holds two.
TEST_F(TopTest, GoingRoundThroughStoryPlayListAndTitleKeepsOneSceneOnTheStack) {
    install({story(1, "one", "a"), story(2, "two", "b")}, {riddle(2)});
    keepAdsAndPromptsAway();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The round before has moved the statuses on, so both are set back. Stage 1 is then the
        // one playable stage, and start leads to its story again.
        setStatus(1, StageManager::Playable);
        setStatus(2, StageManager::Locked);
        // Later rounds go on from the title reached through the list; opening a new one would hide
        // a stack that had grown.
        if (round == 0) openTitle();
        ASSERT_EQ(mainClass(), "Top");
        tapNode(startButton(mainNode<Top>()));
        settle();
        ASSERT_EQ(mainClass(), "TextScene");
        // Taps through the pages until the story gives way to the next screen, with four taps as
        // the limit so that a story that never ends fails the check below instead of hanging.
        for (int page = 0; page < 4 && mainClass() == "TextScene"; ++page) {
            tap({320, 568});
            settle();
        }
        ASSERT_EQ(mainClass(), "Play");
        auto* play = mainNode<Play>();
        closeBriefing();
        tapNode(buttonWithImage(play, "play/btn_back.png"));
        settle();
        settle();
        ASSERT_EQ(mainClass(), "StageSelect") << dump();
        EXPECT_EQ(sceneCount(), 1u);
        tapNode(mainNode<StageSelect>()->backButton);
        settle();
        EXPECT_EQ(mainClass(), "Top");
        EXPECT_EQ(sceneCount(), 1u);
    }
}

TEST_F(TopTest, PlayableStagesBeyondTheStoryListAreNotCounted) {
    install({story(1, "one", "a")});
    setStatus(1, StageManager::Cleared);
    // Stage 2 is playable but the list holds one story, so the search ends after stage 1 and gives
    // 0, meaning none found.
    setStatus(2, StageManager::Playable);
    EXPECT_EQ(Top::getNotClearStageId(context().stageManager()), 0);
    setStatus(1, StageManager::Playable);
    EXPECT_EQ(Top::getNotClearStageId(context().stageManager()), 1);
}

TEST_F(TopTest, FortiethTouchClearsTheSectionsOfTheCpeIdsAndTheFortyFirstDoesNothing) {
    install({story(1, "one", "a")},
            {riddle(1), riddle(2), riddle(3), riddle(4), riddle(5), riddle(6), riddle(7)});
    // With 6 listed, stages 1 to 5 are cleared and 6 itself stays locked. The 0 entry adds
    // nothing.
    context().appInfo().cpeStageIds = {6, 0};
    openTitle();
    // The point lies on no button: a button would have answered with its tap sound, and the next
    // check finds no effects at all.
    for (int i = 0; i < 39; ++i) tap({100, 700});
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(status(1), StageManager::Locked);

    tap({100, 700});
    EXPECT_EQ(effects(), std::vector<std::string>{"correct_answer.mp3"});
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(status(id), StageManager::Cleared) << id;
    EXPECT_EQ(status(6), StageManager::Locked);

    // Set back from Cleared so that a second clearing by the next touch would be seen. The count
    // of effects likewise stays at one.
    setStatus(1, StageManager::Playable);
    tap({100, 700});
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_EQ(status(1), StageManager::Playable);
    EXPECT_EQ(mainClass(), "Top");
}

}  // namespace
}  // namespace vornik::test
