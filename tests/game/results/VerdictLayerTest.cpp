/*
 * Runs one set of checks against both popups that tell the player a verdict, driven by a table
 * holding each one's factory, sound and pictures. The fixture writes the pictures for the current
 * row, open() attaches the popup to the scene with a recording onClose, and the tests then tap,
 * slide and read back what the recorded audio, the host and the node tree hold. Creating the popup
 * already plays its sound, so tests that look at later sounds clear the audio log after open(),
 * and the silent case switches sound off before it.
 */
#include "engine/scene/Button.h"
#include "game/platform/NativeManager.h"
#include "game/results/ClearLayer.h"
#include "game/results/MissLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/content/GameManager.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// The clear and miss popups are one design with their own sound and pictures.
struct Verdict {
    const char* name;
    std::function<VerdictLayer*(GameContext&)> create;
    const char* sound;
    const char* background;
    const char* closeButton;
};

// The lambdas hand back the shared base type, so every test body can stay unaware of which popup
// it holds. A further verdict popup would need just another row here, with a unique name.
const Verdict kVerdicts[] = {
    {"Clear", [](GameContext& context) { return static_cast<VerdictLayer*>(ClearLayer::create(context)); },
     "correct_answer.mp3", "result/clear/bg.png", "result/clear/btn_close.png"},
    {"Miss", [](GameContext& context) { return static_cast<VerdictLayer*>(MissLayer::create(context)); },
     "incorrect_answer.mp3", "result/miss/bg.png", "result/miss/btn_close.png"},
};

class VerdictLayerTest : public PopupTest, public ::testing::WithParamInterface<Verdict> {
protected:
    // GetParam() may be used here because googletest sets the parameter before it constructs the
    // fixture. The pictures must exist before a test calls create(), and their sizes drive the
    // layout numbers below: a 560x600 picture carrying a 200x80 button.
    VerdictLayerTest() {
        writeImage(GetParam().background, 560, 600);
        writeImage(GetParam().closeButton, 200, 80);
        enableRectangles();
    }

    VerdictLayer* open() {
        VerdictLayer* popup = GetParam().create(context());
        popup->setPosition(320, 568);
        // Takes its snapshots at the moment of closing, because afterwards the order can no longer
        // be told. The copied hide calls show what the host had been asked before the callback,
        // and the parent check shows whether the popup was still attached.
        popup->onClose = [this, popup] {
            ++closes;
            hidesBeforeClose = placesOf("hideRectangle");
            attachedDuringClose = popup->getParent() != nullptr;
        };
        scene->addChild(popup);
        return popup;
    }

    engine::Button* closeButton(VerdictLayer* popup) {
        return findButton(popup, std::string("image/") + GetParam().closeButton);
    }

    int closes = 0;
    std::vector<int> hidesBeforeClose;
    bool attachedDuringClose = false;
};

TEST_P(VerdictLayerTest, VerdictSoundPlaysWhenBuiltBeforeTheOpenerShowsIt) {
    // Calls the factory directly instead of open(), so the sound can come from nothing but
    // creation; the null parent confirms that no scene was involved.
    VerdictLayer* popup = GetParam().create(context());
    EXPECT_EQ(effects(), std::vector<std::string>{GetParam().sound});
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_P(VerdictLayerTest, PictureFillsTheCentreWithTheCloseButtonStandingOnItsCentreLine) {
    VerdictLayer* popup = open();
    EXPECT_EQ(popup->getContentSize(), engine::Size(640, 1136));
    EXPECT_FALSE(popup->isIgnoreAnchorPointForPosition());
    const engine::Node* bg = findByImage(popup, std::string("image/") + GetParam().background);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), popup);
    EXPECT_TRUE(centredOn(bg, popup));
    const engine::Button* close = closeButton(popup);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), bg);
    EXPECT_TRUE(centredAcross(close, bg));
    // The lower edge of the button rests on the middle of the picture. With the picture centred on
    // y 568, the 80 high button spans 568 to 648.
    EXPECT_FLOAT_EQ(close->getWorldBoundingBox().getMinY(), bg->getWorldBoundingBox().getMidY());
}

TEST_P(VerdictLayerTest, TouchesAnywhereButTheButtonAreSwallowed) {
    VerdictLayer* popup = open();
    // Drops the verdict sound that creation logged, otherwise the check for no effects at the end
    // would fail.
    audio()->clear();
    // One point in the screen corner outside the picture, one on the picture under the button, and
    // one at the picture's top edge: 568 + 300 = 868.
    for (engine::Vec2 at : {engine::Vec2(5, 5), engine::Vec2(320, 400), engine::Vec2(320, 868)}) tap(at);
    EXPECT_EQ(below->touches(), 0);
    EXPECT_EQ(closes, 0);
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_TRUE(effects().empty());
}

TEST_P(VerdictLayerTest, ReleasingOffTheButtonDoesNotClose) {
    VerdictLayer* popup = open();
    // The touch begins on the button and ends at y 200, below the picture, so the press is
    // abandoned. Neither the callback nor the hide request may have happened.
    slide(worldCentre(closeButton(popup)), engine::Vec2(320, 200));
    EXPECT_EQ(closes, 0);
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_EQ(host.countOf("hideRectangle"), 0u);
}

TEST_P(VerdictLayerTest, CloseTapsHidesTheResultAdThenReportsAndLeaves) {
    // Holds a reference, since closing detaches the popup from the scene and the checks afterwards
    // still read its parent.
    engine::RefPtr<VerdictLayer> popup(open());
    audio()->clear();
    tapNode(closeButton(popup.get()));
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(closes, 1);
    // Exactly one hide had been requested when the callback ran, which together with the next two
    // checks fixes the order: hide the rectangle, call onClose, leave the parent.
    EXPECT_EQ(hidesBeforeClose, std::vector<int>{NativeManager::Results});
    EXPECT_TRUE(attachedDuringClose);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_P(VerdictLayerTest, WithSoundOffNothingIsHeardAndClosingStillWorks) {
    // Has to come before open(), because the verdict sound is played during creation.
    context().gameManager().setSoundEnable(false);
    VerdictLayer* popup = open();
    tapNode(closeButton(popup));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(closes, 1);
}

TEST_P(VerdictLayerTest, WithoutItsPictureThePopupStillBlocksAndCloses) {
    // Deletes the picture the constructor wrote, before create() looks for it. The button normally
    // hangs on that picture, so finding and tapping it below shows that it survives the loss.
    std::filesystem::remove(writablePath() + "test-resources/image/" + GetParam().background);
    VerdictLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(below->touches(), 0);
    tapNode(closeButton(popup));
    EXPECT_EQ(closes, 1);
}

// The name function makes failures read as Clear or Miss instead of an index. Googletest requires
// these suffixes to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Results, VerdictLayerTest, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik::test
