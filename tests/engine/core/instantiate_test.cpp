/*
 * Checks what engine::instantiate carries into a copy, which objects the find functions return,
 * and how setParent treats a pose. Each test builds a small hierarchy in its own World and
 * compares pointers, fields or positions. The fixtures register the probe types before that World
 * is made. The copy tests change or step the template around the call, to show what the copy
 * shares with it and what it does not.
 */
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

using engine::testing::World;
using probes::Holder;
using probes::Probe;

namespace {
struct Instantiate : ::testing::Test {
  void SetUp() override { World::registerTypes(&probes::registerProbeTypes); }
};
// Adds nothing but a suite name of its own; the registration in SetUp is inherited.
struct Finds : Instantiate {};
}  // namespace

TEST_F(Instantiate, ReferencesInsideTheCopyPointAtTheCopyAndOutsideOnesKeepTheirTarget) {
  World w;
  auto* outside = w.create("Outside");
  auto* root = w.create("Root");
  auto* child = w.create("Child");
  child->transform().setParent(&root->transform());
  auto* probe = child->addComponent<Probe>();
  auto* h = root->addComponent<Holder>();
  h->target = child;
  h->targetTransform = &child->transform();
  h->probe = probe;
  // One entry inside the copied tree and one outside it, in the same list: the first must become
  // the copy, the second must stay `outside`.
  h->list = {root, outside};
  h->count = 7;
  h->numbers = {1, 2, 3};

  engine::GameObject* copy = engine::instantiate(*root, {5, 0, 0}, engine::Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  auto* ch = copy->getComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  // Only the root's name gains "(Clone)"; the child is still called "Child", and this lookup
  // depends on that.
  engine::Transform* copiedChild = copy->transform().find("Child");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_EQ(ch->target.get(), &copiedChild->gameObject());
  EXPECT_EQ(ch->targetTransform.get(), copiedChild);
  EXPECT_EQ(ch->probe.get(), copiedChild->gameObject().getComponent<Probe>());
  EXPECT_EQ(ch->list[0].get(), copy);
  EXPECT_EQ(ch->list[1].get(), outside);
  EXPECT_EQ(ch->count, 7);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(copy->transform().position(), engine::Vector3(5, 0, 0));
}

TEST_F(Instantiate, ChangingTheTemplateAfterwardsDoesNotLeakIntoCopies) {
  World w;
  auto* root = w.create("Root");
  auto* h = root->addComponent<Holder>();
  h->numbers = {1};
  h->text = "first";
  auto* copy = engine::instantiate(*root)->getComponent<Holder>();
  // Both fields are changed after the copy is made, so a list or string shared with the template
  // would show up in the checks below.
  h->numbers.push_back(2);
  h->text = "changed";
  EXPECT_EQ(copy->numbers, std::vector<int>{1});
  EXPECT_EQ(copy->text, "first");
}

TEST_F(Instantiate, CopiesAreAwokenAtOnceAndStartBeforeTheirFirstUpdate) {
  World w;
  auto* root = w.create("Root");
  root->addComponent<Probe>()->label = "template";
  w.step();
  // Drops the template's own calls, so what follows in the journal comes from the copy alone.
  probes::journal().clear();
  auto* copy = engine::instantiate(*root);
  // The entries carry the label "template", so the fields were already copied when awake ran.
  EXPECT_EQ(probes::journal(), (std::vector<std::string>{"template.awake", "template.onEnable"}));
  auto* p = copy->getComponent<Probe>();
  // The template has started by now, yet the copy counts from 0: its start is still to come.
  EXPECT_EQ(p->starts, 0);
  w.step();
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(Finds, ADestroyedOrInactiveObjectIsNotFoundByTag) {
  World w;
  auto* a = w.create("A");
  a->setTag("Enemy Skeleton");
  auto* b = w.create("B");
  b->setTag("Enemy Skeleton");
  EXPECT_EQ(w.engine().findGameObjectsWithTag("Enemy Skeleton").size(), 2u);
  engine::destroy(a);
  // No frame has run since destroy, so `a` still exists here; the search must skip it from the
  // moment it is marked.
  EXPECT_EQ(engine::findWithTag("Enemy Skeleton"), b) << "an object being destroyed is not found";
  w.step();
  b->setActive(false);
  EXPECT_EQ(engine::findWithTag("Enemy Skeleton"), nullptr);
  EXPECT_TRUE(w.engine().findGameObjectsWithTag("Enemy Skeleton").empty());
}

TEST_F(Finds, ByNameByPathAndByType) {
  World w;
  auto* root = w.create("Player");
  auto* cam = w.create("Camera");
  cam->transform().setParent(&root->transform());
  cam->addComponent<Probe>();
  EXPECT_EQ(engine::findGameObject("Camera"), cam);
  // A leading slash makes the name a path from a root object down.
  EXPECT_EQ(engine::findGameObject("/Player/Camera"), cam);
  EXPECT_EQ(engine::findGameObject("Nobody"), nullptr);
  EXPECT_EQ(engine::findObjectOfType<Probe>(), cam->getComponent<Probe>());
  EXPECT_EQ(root->getComponentInChildren<Probe>(), cam->getComponent<Probe>());
  // The search begins at the object itself, so the camera's own Transform is found before the
  // parent's.
  EXPECT_EQ(cam->getComponentInParent<engine::Transform>(), &cam->transform());
  cam->setActive(false);
  EXPECT_EQ(engine::findObjectOfType<Probe>(), nullptr);
  // Passing true includes inactive objects, here and in getComponentInChildren.
  EXPECT_NE(engine::findObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->getComponentInChildren<Probe>(true), nullptr);
}

TEST(TransformHierarchy, SetParentKeepsTheWorldPoseWhenAskedAndLocalOtherwise) {
  World w;
  auto* parent = w.create("P");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  auto* child = w.create("C");
  child->transform().setPosition({10, 0, 5});
  // With true, the world position (10, 0, 5) is kept and the local one is worked out from the
  // parent's pose.
  child->transform().setParent(&parent->transform(), true);
  auto p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Forward of the parent (turned 90 degrees right) is +X: the child is 5 m to its left.
  EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4);
  auto* other = w.create("O");
  other->transform().setLocalPosition({0, 0, 1});
  other->transform().setParent(&parent->transform(), false);
  // With false, the local (0, 0, 1) is kept and read in the parent's axes: one unit along its
  // forward, +X, from x = 10 gives 11.
  EXPECT_NEAR(other->transform().position().x, 11, 1e-4);
  EXPECT_EQ(parent->transform().childCount(), 2);
  // Children are kept in the order they were attached: C is 0 and O is 1.
  EXPECT_EQ(parent->transform().getChild(1), &other->transform());
  EXPECT_EQ(parent->transform().find("C"), &child->transform());
}
