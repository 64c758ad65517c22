/*
 * Builds small node trees by hand and compares their text dump with the exact expected string. The
 * two local node types feed the dump its picture and text values, or ask to be left out of it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeDump.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Node;
using engine::RefPtr;

/// A node showing a picture and a text, as sprites, labels and buttons do.
class Caption : public Node {
public:
    std::string text;
    std::string image;
    std::string getDescriptionText() const override { return text; }
    std::string getDescriptionImage() const override { return image; }
};

/// An engine-internal holder that dumps leave out.
class Holder : public Node {
public:
    // Returning false drops only this node's own line: its child is still listed, indented as if
    // it hung directly under the scene.
    bool isDumped() const override { return false; }
};

class TreeDumpTest : public vornik::test::HeadlessTest {};

TEST_F(TreeDumpTest, ListsNodesInDrawOrderWithBoxesVisibilityAndQuotedValues) {
    RefPtr<engine::Scene> scene(engine::Scene::create());
    auto* layer = engine::LayerColor::create(engine::Color4B::BLACK, 100, 50);
    layer->setPosition(10.4f, 20.6f);
    layer->setName("main_layer");
    layer->setVisible(false);
    // Added first but with the higher order, so it must be listed after the holder's child, which
    // has order 0.
    scene->addChild(layer, 1);

    auto* caption = engine::createNode<Caption>();
    caption->setContentSize(engine::Size(30, 10));
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setPosition(50, 25);
    caption->text = "two\nlines \"quoted\" \\ end";
    caption->image = "image/title.png";
    layer->addChild(caption);

    auto* holder = engine::createNode<Holder>();
    holder->addChild(Node::create());
    scene->addChild(holder, 0);

    // Boxes are in world coordinates, rounded: the caption's left is 10.4 + 50 - 15 = 45.4,
    // printed 45, and its bottom 20.6 + 25 - 5 = 40.6, printed 41. The caption was never hidden
    // itself; it prints visible=0 because its parent is hidden.
    EXPECT_EQ(engine::dumpTree(scene.get()),
              "Scene box=0,0,640,1136 visible=1\n"
              "  Node box=0,0,0,0 visible=1\n"
              "  LayerColor box=10,21,100,50 visible=0 name=\"main_layer\"\n"
              "    Caption box=45,41,30,10 visible=0 image=\"image/title.png\" "
              "text=\"two\\nlines \\\"quoted\\\" \\\\ end\"\n"
              "end\n");
}

TEST_F(TreeDumpTest, NoTreeGivesJustTheEndLine) {
    EXPECT_EQ(engine::dumpTree(nullptr), "end\n");
}

}  // namespace
