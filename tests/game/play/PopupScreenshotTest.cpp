// Each popup of the play scenes drawn over the play background with the demo art and
// strings, held against its reference picture, and checked to lie inside the screen.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/ads/TrapAd.h"
#include "game/config/AppInfo.h"
#include "game/hints/HintDialogLayer.h"
#include "game/hints/HintLayer.h"
#include "game/hints/QandALayer.h"
#include "game/menus/ConfigLayer.h"
#include "game/menus/ReviewDialog.h"
#include "game/play/IllustSprite.h"
#include "game/play/QuestionLayer.h"
#include "game/text/Localize.h"
#include "support/FrameCheck.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/ReferencePicture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// The fixture gives the tests the same setting: an off-screen context of 640 by 1136 points, a
// running scene with background and header, and one stage and section. A test adds its popup on
// top of that and calls shoot() with the name of its reference picture.
class PopupScreenshotTest : public GameTest {
protected:
    PopupScreenshotTest() : renderContext(engine::RenderContext::createOffscreen(640, 1136)) {
        useDemoStrings("jp");
        engine::Director::getInstance()->setRenderContext(renderContext.get());
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        background = engine::Sprite::create(context().localize().getImagePath("play/bg.png"));
        background->setPosition(320, 568);
        scene->addChild(background);
        header = engine::Sprite::create(context().localize().getImagePath("play/header_bg.png"));
        // The position is that of the sprite's centre, so taking half the height off 1136 puts the
        // header's top edge on the screen's top edge whatever the size of the art. A header 100
        // high would be centred at 1086.
        header->setPosition(320, 1136 - header->getContentSize().height * 0.5f);
        scene->addChild(header);
        stage.stageId = 2;
        stage.stageType = 0;
        stage.illust = "stage_02.png";
        section.sectionId = 1;
        section.question = "みどりのりんごの中に、ひとつだけ赤いりんごがあるよ。赤いりんごはどこ？";
        section.hint = "赤い色をよく見てね。";
        context().appInfo().qaList = {{"朝ごはんはパン派？ごはん派？", "パン", "ごはん"}};
        // One question is listed but three are to be asked, so the questionnaire test has to give
        // three answers before the thanks appear.
        context().appInfo().questionNum = 3;
        context().appInfo().qaTrapCount = 100;
        runFrame();
    }

    // The director holds only a raw pointer to the context. This body runs before the members are
    // destroyed, so the pointer is taken back while renderContext still exists.
    ~PopupScreenshotTest() override { engine::Director::getInstance()->setRenderContext(nullptr); }

    // Every visible node of the popup lies on the screen.
    static void expectOnScreen(const engine::Node* root, const std::string& what) {
        // The walk is kept in a std::function because the lambda has to call itself. A hidden node
        // ends its branch, so its children are not measured either. Half a point of rounding is
        // allowed at each edge: a right edge at 640.4 passes and one at 640.6 fails.
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* node) {
            if (!node->isVisibleInTree()) return;
            const engine::Rect box = node->getWorldBoundingBox();
            EXPECT_GE(box.getMinX(), -0.5f) << what << " " << node->getClassName() << " " << node->getDescriptionImage();
            EXPECT_LE(box.getMaxX(), 640.5f) << what << " " << node->getClassName() << " " << node->getDescriptionImage();
            EXPECT_GE(box.getMinY(), -0.5f) << what << " " << node->getClassName() << " " << node->getDescriptionImage();
            EXPECT_LE(box.getMaxY(), 1136.5f) << what << " " << node->getClassName() << " " << node->getDescriptionImage();
            for (const auto* child : node->getChildren()) walk(child);
        };
        walk(root);
    }

    // The popup gets 0.2 seconds before the frame is compared, so the reference pictures belong to
    // that moment. With a null popup only the picture is compared. Both checks are EXPECTs, so a
    // differing picture does not keep the bounds from being checked.
    void shoot(const std::string& name, const engine::Node* popup) {
        advance(0.2f);
        EXPECT_TRUE(matchesReference(*renderContext, "popups", name));
        if (popup) expectOnScreen(popup, name);
    }

    // The middle of the 640 by 1136 screen is (320, 568). The popup is returned with its own type,
    // so the call can stand inside shoot()'s arguments.
    template <class T>
    T* centred(T* popup) {
        popup->setPosition(320, 568);
        scene->addChild(popup);
        return popup;
    }

    std::unique_ptr<engine::RenderContext> renderContext;
    engine::Scene* scene = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* header = nullptr;
    StageManager::StageData stage;
    StageManager::SectionData section;
};

TEST_F(PopupScreenshotTest, IllustrationView) {
    auto* view = IllustSprite::create(context(), stage, section);
    view->setPosition(20, 200);
    // The view becomes a child of the background, not of the scene, so (20, 200) is counted in the
    // background's coordinates. Null is passed to shoot(), which leaves out the bounds check for
    // this view.
    background->addChild(view);
    shoot("illust", nullptr);
    EXPECT_TRUE(showsOnFrame(*renderContext, view->getIllustImage()));
    tap({320, 600});
    // With the 0.2 seconds that shoot() adds, the second picture is taken about 0.7 seconds after
    // the tap, and the touch mark must still be on the frame then.
    advance(0.5f);
    shoot("illust_tap", nullptr);
    EXPECT_TRUE(showsOnFrame(*renderContext, withImage(view, "play/touch_")));
}

TEST_F(PopupScreenshotTest, QuestionPopup) {
    shoot("question", centred(QuestionLayer::create(context(), stage, section, true)));
}

TEST_F(PopupScreenshotTest, HintPopup) {
    // HintLayer is handed the section and a number but no stage data, so the stage is put into the
    // stage manager before the layer is created.
    context().stageManager().addStage(stage);
    shoot("hint", centred(HintLayer::create(context(), section, 2)));
}

TEST_F(PopupScreenshotTest, HintOffer) {
    shoot("hint_offer", centred(HintDialogLayer::create(context(), stage.stageId)));
}

TEST_F(PopupScreenshotTest, SettingsPopup) {
    shoot("settings", centred(ConfigLayer::create(context())));
}

TEST_F(PopupScreenshotTest, ReviewPrompt) {
    auto* dialog = ReviewDialog::show(context(), scene,
                                      context().localize().getString("review_fivestar_normal"), {}, {});
    // The dialog was given the scene by show(), so centred() is not used. The bounds are checked
    // from the node with the panel picture downwards, not from the dialog's root.
    shoot("review", withImage(dialog, "review/bg_review.png"));
}

TEST_F(PopupScreenshotTest, TrapAd) {
    shoot("trap_ad", centred(TrapAd::create(context())));
}

TEST_F(PopupScreenshotTest, Questionnaire) {
    auto* qa = QandALayer::create(context(), {});
    scene->addChild(qa);
    shoot("qa_question", qa);
    tapNode(qa->getYesButton());
    shoot("qa_answer", qa);
    // The yes above was the first answer. Two rounds of next and no bring the total to three,
    // which equals questionNum, so the following picture is the thanks page and not another
    // question.
    for (int i = 0; i < 2; ++i) {
        tapNode(qa->getNextButton());
        tapNode(qa->getNoButton());
    }
    shoot("qa_thanks", qa);
}

}  // namespace
}  // namespace vornik::test
