/*
 * Checks the dialog that asks the player for a review: how it pops in, and what its two buttons do
 * to the header buttons, the store link and the stored review state. The fixture builds a layer
 * with four header buttons and show() puts the dialog into that layer, handing over the header so
 * that the dialog can switch it off while it is open. Tests let 0.1 s pass before they tap, the
 * time the prompt needs to reach full size. Refusing and reviewing both give the header back, but
 * only reviewing changes what is stored.
 */
#include "game/menus/ReviewDialog.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class ReviewDialogTest : public PopupTest {
protected:
    ReviewDialogTest() {
        writeImages({{"review/bg_review.png", 500, 400},
                     {"review/btn_nothanks.png", 180, 70},
                     {"review/btn_review.png", 180, 70},
                     {"play/btn_back.png", 80, 80}});
        // The review button must open exactly this link, which comes from the app settings.
        context().appInfo().shareLink = "https://example.com/store";
        // The layer holds the header and later the dialog, so a child count equal to the header's
        // size means the dialog is gone.
        sceneLayer = engine::Layer::create();
        scene->addChild(sceneLayer);
        for (float x : {60.0f, 200.0f, 340.0f, 480.0f}) {
            auto* button = engine::Button::create("image/play/btn_back.png");
            button->setPosition(x, 1080);
            sceneLayer->addChild(button);
            header.push_back(button);
        }
    }

    ReviewDialog* show(std::function<void()> onReview = {}) {
        auto* dialog = ReviewDialog::show(context(), sceneLayer, "よかったら★5のレビューで応援してね。",
                                          std::move(onReview), header);
        // Drops the sounds made so far, so a test that expects silence judges its own taps.
        audio()->clear();
        return dialog;
    }

    // Not the opposite of headerDisabled(): if some buttons are on and others off, both return
    // false. Each test therefore asks for the state of the whole header.
    bool headerEnabled() const {
        for (auto* button : header)
            if (!button->isTouchEnabled()) return false;
        return true;
    }

    bool headerDisabled() const {
        for (auto* button : header)
            if (button->isTouchEnabled()) return false;
        return true;
    }

    static engine::Node* prompt(ReviewDialog* dialog) { return findByImage(dialog, "image/review/bg_review.png"); }
    static engine::Button* noThanks(ReviewDialog* dialog) { return findButton(dialog, "image/review/btn_nothanks.png"); }
    static engine::Button* review(ReviewDialog* dialog) { return findButton(dialog, "image/review/btn_review.png"); }

    engine::Layer* sceneLayer = nullptr;
    std::vector<engine::Button*> header;
};

TEST_F(ReviewDialogTest, PromptPopsInOverTheSceneWithTheHeaderSwitchedOff) {
    auto* dialog = show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), sceneLayer);
    EXPECT_TRUE(headerDisabled());
    // The prompt starts at a tenth of its size and is full size 0.1 s later. Positions are
    // measured after that, since they would be off while it grows.
    EXPECT_FLOAT_EQ(prompt(dialog)->getScale(), 0.1f);
    advance(0.1f);
    EXPECT_FLOAT_EQ(prompt(dialog)->getScale(), 1.0f);
    // No thanks in the lower left corner, review in the lower right, as far from the edges.
    const engine::Rect box = prompt(dialog)->getWorldBoundingBox();
    const engine::Rect no = noThanks(dialog)->getWorldBoundingBox();
    const engine::Rect yes = review(dialog)->getWorldBoundingBox();
    EXPECT_TRUE(centredOn(prompt(dialog), sceneLayer));
    EXPECT_TRUE(leftToRight({noThanks(dialog), review(dialog)}));
    EXPECT_TRUE(onOneLine({noThanks(dialog), review(dialog)}));
    for (const engine::Node* button : {noThanks(dialog), review(dialog)}) {
        EXPECT_TRUE(liesInside(button, prompt(dialog)));
        EXPECT_LT(worldCentre(button).y, box.getMidY());
    }
    // The gap between the left button and the left edge equals the gap between the right button
    // and the right edge.
    EXPECT_FLOAT_EQ(no.getMinX() - box.getMinX(), box.getMaxX() - yes.getMaxX());
}

TEST_F(ReviewDialogTest, NoThanksShrinksAwayAndChangesNothingStored) {
    int reviewed = 0;
    auto* dialog = show([&] { ++reviewed; });
    advance(0.1f);
    tapNode(noThanks(dialog));
    // The header works again as soon as the button is tapped, while the dialog is still in the
    // layer for its shrinking move. It is gone 0.15 s later.
    EXPECT_TRUE(headerEnabled());
    EXPECT_EQ(dialog->getParent(), sceneLayer);
    advance(0.15f);
    EXPECT_EQ(sceneLayer->getChildrenCount(), header.size());
    // Refusing leaves the player marked as not having reviewed, so the prompt may come again.
    EXPECT_TRUE(context().gameManager().notWriteReview());
    EXPECT_EQ(host.countOf("openURL"), 0u);
    EXPECT_EQ(reviewed, 0);
    EXPECT_TRUE(effects().empty());
}

TEST_F(ReviewDialogTest, ReviewOpensTheStoreAndEndsThePromptForGood) {
    int reviewed = 0;
    auto* dialog = show([&] { ++reviewed; });
    advance(0.1f);
    tapNode(review(dialog));
    // No time passes between the tap and these checks: the callback, the link and the removal of
    // the dialog all belong to the tap itself, without the shrinking move.
    EXPECT_EQ(reviewed, 1);
    const auto opened = host.callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(stringArg(opened[0], 0), "https://example.com/store");
    EXPECT_TRUE(headerEnabled());
    EXPECT_EQ(sceneLayer->getChildrenCount(), header.size());
    // This stored flag is what ends later prompts.
    EXPECT_FALSE(context().gameManager().notWriteReview());
    EXPECT_TRUE(effects().empty());
}

TEST_F(ReviewDialogTest, ReviewWithoutCallbackAndHeaderButtonsLeftOutStayUsable) {
    // The date scene leaves its status button out of the list.
    std::vector<engine::Button*> dateHeader(header.begin(), header.begin() + 2);
    auto* dialog = ReviewDialog::show(context(), sceneLayer, "text", {}, dateHeader);
    EXPECT_FALSE(header[0]->isTouchEnabled());
    EXPECT_TRUE(header[2]->isTouchEnabled());
    advance(0.1f);
    // The callback is empty here, and the tap must still open the link and give the header back.
    tapNode(review(dialog));
    EXPECT_EQ(host.countOf("openURL"), 1u);
    EXPECT_TRUE(headerEnabled());
}

}  // namespace
}  // namespace vornik::test
