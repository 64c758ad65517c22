// Rectangle ads shown on behalf of owners: only the newest owner's place is on screen, an
// earlier one comes back when the newer goes, and an owner that leaves by any path takes its
// place with it.

#include "game/ads/RectangleOwners.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/config/AppInfo.h"
#include "support/GameFixture.h"
#include "support/HostAdScreen.h"

namespace vornik::test {
using namespace ::game;
namespace {

using Place = NativeManager::RectanglePlace;

// Gives each test a running scene to add owner layers to, and judges the outcome by what the host
// would have on screen rather than by single calls.
class RectangleOwnersTest : public GameTest {
protected:
    RectangleOwnersTest() {
        enableRectangles();
        engine::Director::getInstance()->runWithScene(scene.get());
        // One frame passes so that the scene is running before a test adds owners to it.
        advanceFrames(1);
    }

    // A popup added to the running scene.
    engine::Layer* addOwner() {
        // The scene keeps the layer alive, so the returned pointer is only good until the layer is
        // removed.
        engine::Layer* owner = engine::Layer::create();
        scene->addChild(owner);
        return owner;
    }

    // What the host shows now, replayed from every call it was given.
    HostAdScreen screen() const {
        HostAdScreen shown;
        for (const host::RecordedCall& call : host.calls()) {
            // Calls without arguments, such as those for the banner, get -1 as their place. For
            // the others the first argument has to be an int, because std::get throws on a variant
            // that holds another type.
            shown.apply(call.name, call.args.empty() ? -1 : std::get<int>(call.args.front()));
        }
        return shown;
    }

    // The reference keeps the scene alive for the test even after the director has moved on to
    // another one.
    engine::RefPtr<engine::Scene> scene{engine::Scene::create()};
};

TEST_F(RectangleOwnersTest, TheNewestOwnersPlaceIsShownAndTheEarlierOneComesBack) {
    engine::Layer* result = addOwner();
    context().rectangleOwners().show(result, NativeManager::Results, 20);
    engine::Layer* trap = addOwner();
    context().rectangleOwners().show(trap, NativeManager::TrapAd, 400);
    EXPECT_EQ(screen().hostPlaces(), std::set<int>{NativeManager::TrapAd});
    EXPECT_EQ(screen().bannerShown(), false);
    // Results is off the screen but still held; the list runs from the oldest owner to the newest,
    // and its last place is the one shown.
    EXPECT_EQ(context().rectangleOwners().heldPlaces(), (std::vector<Place>{NativeManager::Results, NativeManager::TrapAd}));

    // Hiding the newest place is all it takes to bring Results back: the test does not show it a
    // second time. The banner returns only when the last held place goes.
    context().rectangleOwners().hide(NativeManager::TrapAd);
    EXPECT_EQ(screen().hostPlaces(), std::set<int>{NativeManager::Results});
    EXPECT_EQ(screen().bannerShown(), false);
    context().rectangleOwners().hide(NativeManager::Results);
    EXPECT_TRUE(screen().hostPlaces().empty());
    EXPECT_EQ(screen().bannerShown(), true);
}

// A place that comes back from under the trap ad shows the network it showed, with no new
// draw, and the banner stays hidden from the first rectangle to the last hide.
TEST_F(RectangleOwnersTest, APlaceThatComesBackShowsTheSameNetworkWithoutTheBanner) {
    AppInfo* info = &context().appInfo();
    // With equal ratios a new draw would pick the other network about half the time. Eight seeds
    // make it unlikely, roughly 1 in 256, that a redraw would match in each round by chance.
    info->admobRatio = 1;
    info->adgRatio = 1;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        context().random().seed(seed);
        // Starts the record afresh, so the replayed screen and the counts below cover this seed
        // alone. That works because each round ends with no place shown.
        host.clear();
        engine::Layer* result = addOwner();
        context().rectangleOwners().show(result, NativeManager::Results, 20);
        engine::Layer* trap = addOwner();
        context().rectangleOwners().show(trap, NativeManager::TrapAd, 400);
        context().rectangleOwners().hide(NativeManager::TrapAd);
        ASSERT_EQ(screen().hostPlaces(), std::set<int>{NativeManager::Results});

        std::vector<std::string> showsOfThePlace;
        for (const host::RecordedCall& call : host.calls()) {
            const bool show = call.name == "showRectangle" || call.name == "showAdgRectangle";
            if (show && std::get<int>(call.args.front()) == NativeManager::Results) showsOfThePlace.push_back(call.name);
        }
        // One call is from the first showing and one from the return after the trap ad went. Both
        // must name the same host method, which is what tells the networks apart.
        ASSERT_EQ(showsOfThePlace.size(), 2u);
        EXPECT_EQ(showsOfThePlace[1], showsOfThePlace[0]);
        EXPECT_EQ(host.countOf("showFooterBanner"), 0u);
        context().rectangleOwners().hide(NativeManager::Results);
        EXPECT_EQ(host.calls().back().name, "showFooterBanner");
        EXPECT_TRUE(screen().hostPlaces().empty());
        // The places are already hidden; the layers go too, so that they do not pile up in the
        // scene from seed to seed.
        result->removeFromParent();
        trap->removeFromParent();
    }
}

TEST_F(RectangleOwnersTest, AnOwnerThatGoesTakesItsPlaceWithIt) {
    // Each way of leaving gets both the owner and the scene, since some act on the layer and
    // others on the scene around it. None of them hides the place by name.
    const struct {
        const char* path;
        std::function<void(engine::Layer* owner, engine::Scene* scene)> leave;
    } paths[] = {
        {"removed from its parent", [](engine::Layer* owner, engine::Scene*) { owner->removeFromParent(); }},
        {"its parent removed", [](engine::Layer* owner, engine::Scene*) { owner->getParent()->removeFromParent(); }},
        {"its scene replaced",
         [](engine::Layer*, engine::Scene*) { engine::Director::getInstance()->replaceScene(engine::Scene::create()); }},
        {"its scene left as a whole", [this](engine::Layer*, engine::Scene* scene) { context().rectangleOwners().hideWithin(scene); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        engine::Layer* parent = addOwner();
        engine::Layer* owner = engine::Layer::create();
        parent->addChild(owner);
        context().rectangleOwners().show(owner, NativeManager::Retry, 20);
        ASSERT_EQ(screen().hostPlaces(), std::set<int>{NativeManager::Retry});
        // The owner may be destroyed by this call, so it is not used again. The frame after it
        // lets the departure take effect before the screen is checked.
        path.leave(owner, scene.get());
        advanceFrames(1);
        EXPECT_TRUE(screen().hostPlaces().empty());
        EXPECT_EQ(screen().bannerShown(), true);
        EXPECT_TRUE(context().rectangleOwners().heldPlaces().empty());
        // The paths leave different things behind: one has put another scene in place, and the
        // last leaves its layers where they were. A fresh running scene gives the next path the
        // same start.
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene.get());
        advanceFrames(1);
    }
}

TEST_F(RectangleOwnersTest, HidingAPlaceThatIsNotOnScreenLeavesTheOneThatIs) {
    context().rectangleOwners().show(addOwner(), NativeManager::Settings, 20);
    host.clear();
    context().rectangleOwners().hide(NativeManager::HintOffer);
    // Passing this hide on would bring the banner back while the Settings rectangle is still up,
    // so a place that nobody holds is ignored as long as another is shown.
    EXPECT_TRUE(host.calls().empty());
    // With no owner left a hide still reaches the host, which brings the banner back.
    context().rectangleOwners().hide(NativeManager::Settings);
    context().rectangleOwners().hide(NativeManager::Results);
    // One banner call is for Settings, the last place held, and the other for Results, which had
    // no owner at all.
    EXPECT_EQ(host.countOf("showFooterBanner"), 2u);
}

TEST_F(RectangleOwnersTest, ShowingAPlaceAgainMovesItToItsNewOwner) {
    engine::Layer* first = addOwner();
    context().rectangleOwners().show(first, NativeManager::Results, 20);
    engine::Layer* second = addOwner();
    context().rectangleOwners().show(second, NativeManager::Results, 20);
    // The place now belongs to the second layer, so the first one leaving must not take it down.
    // Only the removal of the second empties the screen.
    first->removeFromParent();
    advanceFrames(1);
    EXPECT_EQ(screen().hostPlaces(), std::set<int>{NativeManager::Results});
    second->removeFromParent();
    advanceFrames(1);
    EXPECT_TRUE(screen().hostPlaces().empty());
}

}  // namespace
}  // namespace vornik::test
