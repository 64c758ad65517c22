// Each result and date popup drawn headless over the play background with the staged demo
// art, held against its reference picture, and checked to lie inside the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/results/ClearLayer.h"
#include "game/results/DateResultLayer.h"
#include "game/results/DateRetryLayer.h"
#include "game/results/MissLayer.h"
#include "game/results/NextLayer.h"
#include "game/results/RetryLayer.h"
#include "support/FrameCheck.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/ReferencePicture.h"

namespace vornik::test {
using namespace ::game;
namespace {

namespace fs = std::filesystem;

class ResultPopupScreenshotTest : public GameTest {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(VORNIK_TEST_ASSETS_DIR) / "image/play/bg.png")) {
            GTEST_SKIP() << "demo assets are not staged";
        }
        useDemoStrings("jp");
        context_.reset(engine::RenderContext::createOffscreen(640, 1136));
        ASSERT_NE(context_, nullptr);
        engine::Director::getInstance()->setRenderContext(context_.get());
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        auto* background = engine::Sprite::create("image/play/bg.png");
        ASSERT_NE(background, nullptr);
        background->setPosition(320, 568);
        scene_->addChild(background);
        advanceFrames(1);
    }

    void TearDown() override {
        engine::Director::getInstance()->setRenderContext(nullptr);
        GameTest::TearDown();
    }

    engine::Node* show(engine::Node* popup) {
        popup->setPosition(320, 568);
        scene_->addChild(popup);
        advanceFrames(2);
        return popup;
    }

    /// Checks that every visible part of the popup is on screen, that the part the shot is
    /// taken for (the popup itself unless named) shows on the frame, and that the frame
    /// matches its reference picture.
    void shoot(engine::Node* popup, const std::string& name, engine::Node* shown = nullptr) {
        for (engine::Node* node : findAll(popup, [](engine::Node* n) { return n->isVisibleInTree(); })) {
            const engine::Rect box = node->getWorldBoundingBox();
            EXPECT_TRUE(box.getMinX() >= -0.5f && box.getMaxX() <= 640.5f && box.getMinY() >= -0.5f &&
                        box.getMaxY() <= 1136.5f)
                << name << ": " << node->getClassName() << " " << node->getDescriptionImage() << " at "
                << box.origin.x << "," << box.origin.y << " " << box.size.width << "x" << box.size.height;
        }
        EXPECT_TRUE(showsOnFrame(*context_, shown != nullptr ? shown : popup)) << name;
        EXPECT_TRUE(matchesReference(*context_, "results", name));
    }

    std::unique_ptr<engine::RenderContext> context_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(ResultPopupScreenshotTest, ClearAndMiss) {
    engine::Node* clear = show(ClearLayer::create(context()));
    shoot(clear, "clear");
    clear->removeFromParent();
    shoot(show(MissLayer::create(context())), "miss");
}

// The dialogs open as a player who has not entered the LINE keyword yet opens them: the
// answer button brings the keyword dialog, a wrong keyword the failed dialog, and the keyword
// dialog's link the LINE dialog.
TEST_F(ResultPopupScreenshotTest, RetryWithEachDialog) {
    context().appInfo().useLineAt = true;
    context().appInfo().answerKey = "vornik";
    engine::Node* retry = show(RetryLayer::create(context()));
    shoot(retry, "retry");
    tapButton(retry, "result/retry/btn_answer.png");
    runFrame();
    shoot(retry, "retry_keyword", findByImage(retry, "image/line/input/base.png"));
    const auto boxes = findAll(retry, [](engine::Node* n) { return dynamic_cast<engine::EditBox*>(n) != nullptr; });
    ASSERT_EQ(boxes.size(), 1u);
    auto* keyword = static_cast<engine::EditBox*>(boxes.front());
    tap(worldCentre(keyword));
    keyword->insertText("wrong");
    keyword->endEditing();
    tapButton(retry, "line/input/btn_completed.png");
    runFrame();
    shoot(retry, "retry_keyword_failed", findByImage(retry, "image/popup/popup_bg.png"));
    retry->removeFromParent();
    // The LINE dialog replaces the keyword dialog, so it is shot on a popup of its own.
    engine::Node* line = show(RetryLayer::create(context()));
    tapButton(line, "result/retry/btn_answer.png");
    runFrame();
    tapButton(line, "line/input/word_link.png");
    runFrame();
    shoot(line, "retry_line", findByImage(line, "image/line/friend/dialog.png"));
}

TEST_F(ResultPopupScreenshotTest, NextWithPictureAndLongAnswer) {
    StageManager::SectionData section;
    section.answerImage = "stage_02_1.png";
    std::string answer = "赤いりんごは草の上にあったね！";
    for (int i = 0; i < 8; ++i) answer += "よく見ると、木の根もとの草むらに小さく描かれていました。";
    section.answer = answer;
    shoot(show(NextLayer::create(context(), section, "")), "next");
}

TEST_F(ResultPopupScreenshotTest, DateResultAndRetry) {
    StageManager::StageData stage;
    stage.charaId = 1;
    const char* names[] = {"date_result_bad", "date_result_normal", "date_result_good"};
    for (int grade = StageManager::Bad; grade <= StageManager::Good; ++grade) {
        engine::Node* popup =
            show(DateResultLayer::create(context(), static_cast<StageManager::kScore>(grade), stage));
        shoot(popup, names[grade]);
        popup->removeFromParent();
    }
    for (int gender : {1, 2}) {
        engine::Node* popup = show(DateRetryLayer::create(context(), gender));
        shoot(popup, "date_retry" + std::to_string(gender));
        popup->removeFromParent();
    }
}

}  // namespace
}  // namespace vornik::test
