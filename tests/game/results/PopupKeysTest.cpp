// The keyboard on the result popups: Escape presses the button that closes or backs out of
// each, Enter the button it is made for, each exactly as a tap on that button would (the same
// callback, the same sound), and a key while the popup is going goes nowhere.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/results/ClearLayer.h"
#include "game/results/DateRetryLayer.h"
#include "game/results/NextLayer.h"
#include "game/results/RetryLayer.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// Sends one key through the director's dispatcher, as the running game would get it, and returns
// whether something took it.
bool pressKey(engine::KeyCode code) {
    return engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyPress{code, false, false});
}

/// A popup, opened with callbacks that record their names, and what each key leads to.
struct PopupCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits
    // only, as GoogleTest requires.
    const char* name;
    // The callbacks keep a reference to outcomes, so the list passed in must outlive the popup.
    // The new popup is returned without a parent, and the caller has to place it and add it to a
    // scene.
    std::function<engine::Node*(GameContext& context, std::vector<std::string>& outcomes)> open;
    const char* escapeOutcome;
    const char* enterOutcome;
};

// Each case connects the popup's outcomes to their names, including those that no key should
// cause, so a key that presses the wrong button shows up by name and not as silence.
const PopupCase kCases[] = {
    {"Clear",
     [](GameContext& context, std::vector<std::string>& outcomes) -> engine::Node* {
         // This popup offers only closing, so both keys lead to the same outcome.
         auto* popup = ClearLayer::create(context);
         popup->onClose = [&outcomes] { outcomes.push_back("close"); };
         return popup;
     },
     "close", "close"},
    {"Next",
     [](GameContext& context, std::vector<std::string>& outcomes) -> engine::Node* {
         // Default section data is enough, since only the buttons matter here. Escape goes to the
         // list and Enter to the next question, and share has no key.
         auto* popup = NextLayer::create(context, StageManager::SectionData(), "");
         popup->onShare = [&outcomes] { outcomes.push_back("share"); };
         popup->onList = [&outcomes] { outcomes.push_back("list"); };
         popup->onNext = [&outcomes] { outcomes.push_back("next"); };
         return popup;
     },
     "list", "next"},
    {"Retry",
     [](GameContext& context, std::vector<std::string>& outcomes) -> engine::Node* {
         auto* popup = RetryLayer::create(context);
         // Five callbacks are connected although the keys may reach only two of them. An answer,
         // line or fallback entry in the list would make the comparison fail.
         popup->onAgain = [&outcomes] { outcomes.push_back("again"); };
         popup->onList = [&outcomes] { outcomes.push_back("list"); };
         popup->onAnswer = [&outcomes] { outcomes.push_back("answer"); };
         popup->onOpenLine = [&outcomes] { outcomes.push_back("line"); };
         popup->onAnswerFallback = [&outcomes] { outcomes.push_back("fallback"); };
         return popup;
     },
     "list", "again"},
    {"DateRetry",
     [](GameContext& context, std::vector<std::string>& outcomes) -> engine::Node* {
         auto* popup = DateRetryLayer::create(context, 1);
         popup->onAgain = [&outcomes] { outcomes.push_back("again"); };
         popup->onList = [&outcomes] { outcomes.push_back("list"); };
         return popup;
     },
     "list", "again"},
};

class PopupKeysTest : public PopupTest, public ::testing::WithParamInterface<PopupCase> {
protected:
    // The pictures for all the popups are written whichever case is running. One size does for all
    // the backgrounds and one for all the buttons, as no layout is measured here.
    PopupKeysTest() {
        for (const char* image : {"result/clear/bg.png", "result/next/bg.png", "result/retry/bg.png",
                                  "date/bg_retry1.png", "date/bg_retry2.png"}) {
            writeImage(image, 560, 800);
        }
        for (const char* image : {"result/clear/btn_close.png", "result/next/btn_share.png", "result/next/btn_list.png",
                                  "result/next/btn_next.png", "result/retry/btn_again.png", "result/retry/btn_list.png",
                                  "result/retry/btn_answer.png"}) {
            writeImage(image, 150, 80);
        }
    }
    engine::Node* open() {
        engine::Node* popup = GetParam().open(context(), outcomes);
        popup->setPosition(320, 568);
        scene->addChild(popup);
        // The popup gets a tenth of a second in the scene before the sounds are cleared, so
        // anything played while it opens is not taken for the sound of a key.
        advance(0.1f);
        audio()->clear();
        return popup;
    }
    std::vector<std::string> outcomes;
};

TEST_P(PopupKeysTest, EscapeAndEnterPressTheButtonsATapWould) {
    open();
    // True means that the popup took the key. The list must then hold exactly one entry, so a key
    // that fired twice would fail too.
    EXPECT_TRUE(pressKey(engine::KeyCode::ESCAPE));
    EXPECT_EQ(outcomes, std::vector<std::string>{GetParam().escapeOutcome});
    // The sounds are copied because the next open() clears the record. Enter must later produce
    // the same list.
    const std::vector<std::string> escapeSounds = effects();
    EXPECT_FALSE(escapeSounds.empty()) << "the tap sound, as a tap plays it";

    // Some popups stay up after Escape, the date retry popup after its list button for example.
    // Emptying the scene makes sure that the next key can reach only the newly opened one.
    scene->removeAllChildren();
    outcomes.clear();
    open();
    EXPECT_TRUE(pressKey(engine::KeyCode::ENTER));
    EXPECT_EQ(outcomes, std::vector<std::string>{GetParam().enterOutcome});
    EXPECT_EQ(effects(), escapeSounds);

    // While the screen is changing, keys reach nothing (the popup may have removed itself).
    scene->removeAllChildren();
    outcomes.clear();
    open();
    // Switching the dispatcher off stands in for a change of screen. The popup is open and would
    // otherwise take Enter, so the refusal can come only from the dispatcher.
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    EXPECT_FALSE(pressKey(engine::KeyCode::ENTER));
    // The dispatcher belongs to the director, which is shared, so it is switched on again here and
    // not left off for whatever runs next.
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    EXPECT_TRUE(outcomes.empty());
}

// Each entry of the table becomes a test of its own, and the function gives it the case's name in
// place of a running number.
INSTANTIATE_TEST_SUITE_P(Popups, PopupKeysTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik::test
