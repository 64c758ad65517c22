// Each play mode mid-play with the demo document, art and strings, held against its reference
// picture once the parts it is taken for show on the frame; the header bar every mode shares
// is checked to hold its buttons side by side.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/play/DatePlay.h"
#include "game/play/IllustSprite.h"
#include "game/play/MojiPlay.h"
#include "game/play/Play.h"
#include "game/play/QuestionLayer.h"
#include "support/FrameCheck.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/ReferencePicture.h"

namespace vornik::test {
using namespace ::game;
namespace {

namespace fs = std::filesystem;

// Fixture that draws the demo content into an offscreen frame of 640 x 1136. A test builds a scene
// through run, which clears the popups off the play area, brings it to the wanted state with taps,
// and hands shoot the nodes that must be visible before the picture is compared.
class PlaySceneScreenshotTest : public GameTest {
protected:
    PlaySceneScreenshotTest() : renderContext(engine::RenderContext::createOffscreen(640, 1136)) {
        std::ifstream in(fs::path(VORNIK_TEST_ASSETS_DIR) / "remote" / "quilo" / "vornik_demo.json");
        std::ostringstream document;
        document << in.rdbuf();
        installDocument(document.str());
        useDemoStrings("jp");
        // The review prompt comes once this many starts are reached; a count this high keeps it
        // out of the pictures.
        context().appInfo().reviewCount = 1000;
        // The Director gets a plain pointer while the fixture keeps ownership, so the destructor
        // has to take it back.
        engine::Director::getInstance()->setRenderContext(renderContext.get());
    }

    // The destructor body runs before the members are destroyed, so the Director lets go of the
    // context while it still exists.
    ~PlaySceneScreenshotTest() override { engine::Director::getInstance()->setRenderContext(nullptr); }

    // Returns nullptr when no node of mainClass is found or it is not a PlaySceneFrame; the tests
    // cast the result further and assert on it.
    PlaySceneFrame* run(engine::Scene* scene, const std::string& mainClass) {
        engine::Director::getInstance()->runWithScene(scene);
        advanceFrames(2);
        // The story overlay of a fresh stage is read elsewhere; the shots show the play area.
        if (auto* overlay = findByClass("TextLayer")) overlay->removeFromParent();
        // The question popup is optional here: without one the cast gives nullptr and the tap is
        // skipped.
        if (auto* question = dynamic_cast<QuestionLayer*>(findByClass("QuestionLayer"))) {
            tapNode(buttonWithImage(question, "popup/btn_close.png"));
        }
        advanceFrames(1);
        return dynamic_cast<PlaySceneFrame*>(findByClass(mainClass));
    }

    // Holds the frame against its reference once each of the nodes shows on it.
    void shoot(const std::string& name, const std::vector<engine::Node*>& shown) {
        // This time adds to what the test has already let pass: the riddle is shot 0.5 + 0.3 = 0.8
        // s after its tap.
        advance(0.3f);
        // EXPECT rather than ASSERT, so each hidden node is reported and the picture is still
        // compared.
        for (engine::Node* node : shown) EXPECT_TRUE(showsOnFrame(*renderContext, node)) << name;
        EXPECT_TRUE(matchesReference(*renderContext, "play", name));
    }

    // The header's buttons, named by their pictures, lie on the screen, left to right without
    // overlapping, back first.
    static void expectHeaderInOrder(PlaySceneFrame* scene, const std::vector<std::string>& rightToLeft) {
        const engine::Button* backButton = buttonWithImage(scene, "play/btn_back.png");
        ASSERT_NE(backButton, nullptr);
        const engine::Rect back = backButton->getWorldBoundingBox();
        EXPECT_GE(back.getMinX(), 0.0f);
        // The limit starts at the screen's right edge and moves to each checked button's left
        // edge, so the next one must end at or before it. Touching neighbours pass, but the back
        // button needs a real gap.
        float rightEdge = 640.0f;
        for (const std::string& image : rightToLeft) {
            const engine::Button* button = buttonWithImage(scene, image);
            ASSERT_NE(button, nullptr) << image;
            const engine::Rect box = button->getWorldBoundingBox();
            EXPECT_LE(box.getMaxX(), rightEdge);
            EXPECT_GT(box.getMinX(), back.getMaxX());
            EXPECT_LE(box.getMaxY(), 1136.0f);
            EXPECT_FLOAT_EQ(box.getMidY(), back.getMidY());
            rightEdge = box.getMinX();
        }
    }

    std::unique_ptr<engine::RenderContext> renderContext;
};

TEST_F(PlaySceneScreenshotTest, PictureRiddle) {
    auto* play = dynamic_cast<Play*>(run(Play::createScene(context(), 2, 1), "Play"));
    ASSERT_NE(play, nullptr);
    expectHeaderInOrder(play, {"play/btn_config.png", "play/btn_question.png", "play/btn_hint.png"});
    const engine::Rect view = play->getIllustView()->getWorldBoundingBox();
    // The point is measured from the view's corner in world coordinates, so the tap follows the
    // view if the layout moves.
    tap({view.getMinX() + 300, view.getMinY() + 300});
    advance(0.5f);  // mid tap animation
    shoot("riddle", {play->getIllustView()->getIllustImage(), withImage(play->getIllustView(), "play/touch_"),
                     buttonWithImage(play, "play/btn_back.png"), buttonWithImage(play, "play/btn_hint.png")});
}

TEST_F(PlaySceneScreenshotTest, WordPuzzle) {
    auto* moji = dynamic_cast<MojiPlay*>(run(MojiPlay::createScene(context(), 3), "MojiPlay"));
    ASSERT_NE(moji, nullptr);
    expectHeaderInOrder(moji, {"play/btn_config.png", "play/btn_question.png", "play/btn_hint.png"});
    tapNode(moji->getLetterTiles().at(0).button);
    tapNode(moji->getLetterTiles().at(1).button);
    // Placed tiles hide and fill the slots from the left, so slot 0 holds a letter and tile 2 is
    // the first one still showing.
    shoot("word", {moji->getAnswerSlots().at(0).button, moji->getLetterTiles().at(2).button,
                   buttonWithImage(moji, "play/btn_config.png")});
}

TEST_F(PlaySceneScreenshotTest, Date) {
    auto* date = dynamic_cast<DatePlay*>(run(DatePlay::createScene(context(), 9), "DatePlay"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(buttonWithImage(date, "play/btn_hint.png"), nullptr);
    expectHeaderInOrder(date, {"play/btn_config.png", "date/btn_status.png"});
    engine::Button* introCard = buttonWithImage(date, "moji/black.png");  // over the play area
    // The card has to be shot before it is tapped, since the tap uncovers the question.
    shoot("date_intro", {introCard});
    tapNode(introCard);
    advanceFrames(1);
    const std::vector<engine::Button*> choices = allWithImage<engine::Button>(date, "date/choice.png");
    // Stops the test here on a wrong count, because choices[0] and choices[3] are read below.
    ASSERT_EQ(choices.size(), 4u);
    shoot("date_question", {buttonWithImage(date, "date/bg_question.png"), choices[0], choices[3]});
    tapNode(choices[0]);
    shoot("date_pending",
          {buttonWithImage(date, "date/btn_decision.png"), buttonWithImage(date, "date/btn_rethink.png")});
}

}  // namespace
}  // namespace vornik::test
