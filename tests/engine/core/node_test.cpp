// Node tree: draw order, tags, removal, cascading opacity and tint, geometry and stage hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage_fixture.h"

using namespace engine;

namespace {

// Builds small node trees and checks how they are ordered, owned, drawn and told about the stage.
// A parent holds its children, so trees off the stage need a Retained root, while nodes added to
// the scene live until they are removed. The hook tests compare a shared log, in which the order
// of entries is the thing being tested.
class NodeTest : public StageTest {
  protected:
    std::vector<std::string> log;  // outlives TearDown, where running nodes still log their exit
};

std::vector<int> tagsOf(const Node* node) {
    std::vector<int> tags;
    for (const Node* child : node->children()) tags.push_back(child->tag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortByZThenInsertionAndLookupsFollowDrawOrder) {
    Retained<Node> root = Node::create();
    root->addChild(Node::create(), 5, 1);
    root->addChild(Node::create(), -1, 2);
    root->addChild(Node::create(), 5, 3);
    root->addChild(Node::create(), 0, 4);
    root->addChild(Node::create(), 5, 3);  // a second child with tag 3
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{2, 4, 1, 3, 3}));
    // Of two children with tag 3, the lookup gives the first in draw order.
    EXPECT_EQ(root->findChild(3), root->children()[3]);
    EXPECT_EQ(root->findChild(99), nullptr);

    root->findChild(1)->setZOrder(5);  // goes after its equals, like a fresh insertion
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{2, 4, 3, 3, 1}));
    root->findChild(2)->setZOrder(10);
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{4, 3, 3, 1, 2}));

    // Removes one match, not both.
    root->removeChildByTag(3);
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{4, 3, 1, 2}));
    root->removeAllChildren();
    EXPECT_TRUE(root->children().empty());
}

TEST_F(NodeTest, RefusesASecondParentAndCycles) {
    Retained<Node> a = Node::create();
    Retained<Node> b = Node::create();
    Retained<Node> c = Node::create();
    a->addChild(b.get());
    b->addChild(c.get());
    // Each refused call leaves the tree as it was, so c stays under b and a has a single child.
    c->addChild(a.get());  // would make a cycle
    a->addChild(c.get());  // already has a parent
    a->addChild(a.get());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b.get());
    EXPECT_EQ(a->children().size(), 1u);
}

TEST_F(NodeTest, RemovedChildrenAreReleased) {
    Weak<Node> child = Node::create();
    scene()->addChild(child.get());
    // Drops the pool's reference, leaving the scene as the only holder, so the removal below frees
    // the child at once.
    ReleasePool::current().drain();
    ASSERT_NE(child.get(), nullptr);
    scene()->removeChild(child.get());
    EXPECT_EQ(child.get(), nullptr);
}

TEST_F(NodeTest, OpacityAndTintCascadeUnlessSwitchedOff) {
    Retained<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor({255, 0, 128});
    // Two factors of 128/255, about 0.502 each, multiply to about 0.252.
    EXPECT_NEAR(grandchild->displayedOpacity(), 0.25f, 0.01f);
    EXPECT_EQ(grandchild->displayedColor(), (Color3{255, 0, 128}));
    // The switch governs what a node passes down, not what it receives: the grandchild is back at
    // 1, while the child still gets its parent's share.
    child->setCascadesOpacity(false);
    EXPECT_FLOAT_EQ(grandchild->displayedOpacity(), 1.0f);
    EXPECT_NEAR(child->displayedOpacity(), 0.25f, 0.01f);
    parent->setCascadesColor(false);
    EXPECT_EQ(grandchild->displayedColor(), (Color3{255, 255, 255}));
}

TEST_F(NodeTest, TransformsConvertBetweenNodeAndWorld) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    parent->addChild(child);
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);

    // (20, 10) is the middle of the 40x20 child and lies at (10, 10) in the parent. Scaled by 2
    // and moved by (100, 200), that is (120, 220).
    EXPECT_EQ(child->toWorld({20, 10}), Vec2(120, 220));  // the anchor sits on the position
    // The box is in the parent's space: 10 - 20 = -10 and 10 - 10 = 0.
    EXPECT_EQ(child->boundingBox(), Rect(-10, 0, 40, 20));
    const Vec2 back = child->toLocal({120, 220});
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // The left edge is at 100 - 10 * 2 = 80 in the world, so 81 is inside and 79 is not.
    EXPECT_TRUE(child->hitTest({81, 201}));
    EXPECT_FALSE(child->hitTest({79, 201}));

    child->setRotation(90);  // clockwise: +x turns into -y
    // This point lies 20 to the right of the anchor and turns to 20 below it: (10, -10) in the
    // parent, (120, 180) in the world.
    const Vec2 p = child->toWorld({40, 10});
    EXPECT_NEAR(p.x, 120, 1e-3);
    EXPECT_NEAR(p.y, 180, 1e-3);
    const Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

// Records its stage hooks; may remove itself or a sibling from a hook.
struct Hooked : Node {
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void()> onEnter;
    static Hooked* make(std::vector<std::string>& log, std::string id) {
        auto* node = createAutoreleased<Hooked>();
        // Only the address is kept, so the log must outlive the node.
        node->log = &log;
        node->id = std::move(id);
        return node;
    }
    void onStageEnter() override {
        log->push_back("enter " + id);
        if (onEnter) onEnter();
    }
    void onEntryTransitionFinished() override { log->push_back("ready " + id); }
    void onStageExit() override { log->push_back("exit " + id); }
    void onCleanup() override { log->push_back("cleanup " + id); }
};

TEST_F(NodeTest, StageHooksRunTopDownInOrder) {
    Hooked* a = Hooked::make(log, "a");
    a->addChild(Hooked::make(log, "b"));
    EXPECT_TRUE(log.empty());
    scene()->addChild(a);
    // The ready calls come in a second pass, after the whole subtree has entered.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "ready a", "ready b"}));
    EXPECT_TRUE(a->children()[0]->isOnStage());
    log.clear();
    a->removeFromParent(true);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b", "cleanup a", "cleanup b"}));
}

TEST_F(NodeTest, HooksMayRemoveNodesWhileTheTreeEnters) {
    Retained<Hooked> a = Hooked::make(log, "a");
    // The pool keeps b alive until the drain below, so b can remove itself while its own hook is
    // still running.
    Weak<Hooked> b = Hooked::make(log, "b");
    Hooked* c = Hooked::make(log, "c");
    a->addChild(b.get());
    a->addChild(c);
    b.get()->onEnter = [&] {
        c->removeFromParent();
        b.get()->removeFromParent();
    };
    scene()->addChild(a.get());
    EXPECT_TRUE(a->children().empty());
    // c was removed before its turn to enter, so it gets a cleanup but no exit. b had entered and
    // gets both, but no ready call.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "cleanup c", "exit b",
                                             "cleanup b", "ready a"}));
    ReleasePool::current().drain();
    EXPECT_EQ(b.get(), nullptr);
}

TEST_F(NodeTest, RunningANewSceneRemovesTheOldOneWithCleanup) {
    Weak<Hooked> old = Hooked::make(log, "old");
    stage().runScene(old.get());
    // Drops the entries from the old scene's own start.
    log.clear();
    stage().runScene(Hooked::make(log, "new"));
    ReleasePool::current().drain();
    EXPECT_EQ(old.get(), nullptr);
    // The old scene has left and been cleaned up before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"exit old", "cleanup old", "enter new", "ready new"}));
    // The node never set a size, so it got this one by being run as the scene.
    EXPECT_EQ(stage().runningScene()->contentSize(), Size(750, 1334));
}

}  // namespace
