// World transforms, skins, attachments and the display group.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"

using namespace skeleton_test;
namespace display = platform::display;

namespace {

// One figure and one skeleton per test. data is declared first because skel is built from it, and
// the rectangles' factory keeps a pointer to the fixture, which owns the skeleton and so outlives
// its use.
class SkeletonTest : public ::testing::Test {
 protected:
  sk::SkeletonDataPtr data = read_figure();
  sk::Skeleton skel{data};
  // Counts calls to the factory, which shows whether images are made again or reused.
  int made = 0;

  // Plain rects, named after their attachment.
  void use_rects() {
    skel.set_image_factory([this](sk::Skeleton&, const sk::Attachment& a) -> display::NodePtr {
      ++made;
      // The node starts at 1 by 1, so another size seen later was set by the skeleton.
      auto r = std::make_shared<display::Quad>(display::Node::Kind::Rect, 1, 1);
      r->name = a.name;
      return r;
    });
  }
  // Names the group's children from back to front, in the order they are drawn.
  std::vector<std::string> children() {
    std::vector<std::string> v;
    for (auto& c : skel.group()->children()) v.push_back(c->name);
    return v;
  }
};

TEST_F(SkeletonTest, WorldTransformsFollowTheHierarchy) {
  sk::Bone& body = *skel.findBone("body");
  // Body sits at (0, 100). Turned by 90 degrees, its x axis points up, so the arm's local (20, 0)
  // lands at (0, 120) and its angle is 90 + 10 = 100.
  body.rotation = 90;
  skel.updateWorldTransform();
  const sk::Bone& arm = *skel.findBone("arm");
  const sk::Bone& hand = *skel.findBone("hand");
  EXPECT_NEAR(arm.worldX, 0, 1e-4);
  EXPECT_NEAR(arm.worldY, 120, 1e-4);  // 20 along the body, which points up
  EXPECT_NEAR(arm.worldRotation, 100, 1e-4);
  float r = 100 * 3.14159265f / 180;
  EXPECT_NEAR(hand.worldX, 40 * std::cos(r), 1e-3);
  EXPECT_NEAR(hand.worldY, 120 + 40 * std::sin(r), 1e-3);

  // Scale carries to children's positions; flipX mirrors the frame.
  skel.setToSetupPose();
  // Scale and mirror multiply: the arm's 20 becomes 20 * 2 * -1 = -40, while its y stays 100.
  skel.findBone("body")->scaleX = 2;
  skel.findBone("body")->flipX = true;
  skel.updateWorldTransform();
  EXPECT_NEAR(arm.worldX, -40, 1e-4);
  EXPECT_NEAR(arm.worldY, 100, 1e-4);
  auto p = arm.localToWorld(10, 0);
  // The round trip is made in a scaled and mirrored frame, where an inverse that took the frame
  // for a pure rotation would fail.
  auto back = arm.worldToLocal(p.x, p.y);
  EXPECT_NEAR(back.x, 10, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(SkeletonTest, SkeletonFlipMirrorsTheWholeFigure) {
  // The flip belongs to the skeleton, so bones on separate branches mirror together: the target
  // goes from 60 to -60 and the arm from 20 to -20.
  skel.flipX = true;
  skel.updateWorldTransform();
  EXPECT_NEAR(skel.findBone("target")->worldX, -60, 1e-4);
  EXPECT_NEAR(skel.findBone("arm")->worldX, -20, 1e-4);
}

TEST_F(SkeletonTest, TwoBoneIkReachesAReachableTarget) {
  sk::IkConstraint& ik = *skel.findIk("reach");
  for (bool bend : {true, false}) {
    ik.mix = 1;
    ik.bendPositive = bend;
    sk::Bone& target = *skel.findBone("target");
    // The arm starts at (20, 100), so the target is about 42.4 away. Bones of 40 and 20 reach
    // distances from 20 to 60, so the tip can touch it with either bend.
    target.x = 50;
    target.y = 130;
    skel.updateWorldTransform();
    const sk::Bone& hand = *skel.findBone("hand");
    // The tip is the far end of the hand, at its own length along its x axis, not the bone's
    // origin.
    auto tip = hand.localToWorld(hand.data->length, 0);
    EXPECT_NEAR(tip.x, 50, 0.05) << bend;
    EXPECT_NEAR(tip.y, 130, 0.05) << bend;
    // The animated rotations are untouched; IK works on top of them.
    EXPECT_FLOAT_EQ(skel.findBone("arm")->rotation, 10);
  }
  // Opposite bends put the elbow on opposite sides of the reach line.
  ik.bendPositive = true;
  skel.updateWorldTransform();
  // The hand's origin is the elbow, the one joint that differs between the two solutions.
  float e1 = skel.findBone("hand")->worldY;
  ik.bendPositive = false;
  skel.updateWorldTransform();
  float e2 = skel.findBone("hand")->worldY;
  EXPECT_GT(std::fabs(e1 - e2), 1);
  // With mix 0 the same update must give back the animated angle, although the previous one had
  // bent the arm.
  ik.mix = 0;
  skel.updateWorldTransform();
  EXPECT_NEAR(skel.findBone("arm")->worldRotation, 10, 1e-4);
}

TEST_F(SkeletonTest, SkinsCarryAttachmentsOverAndFallBackToTheDefaultSkin) {
  sk::Slot& body = *skel.findSlot("body");
  EXPECT_EQ(body.attachment->name, "body");  // default skin only
  ASSERT_TRUE(skel.setSkin("red"));
  EXPECT_EQ(body.attachment->name, "body_red");  // no old skin: setup names from the new skin
  ASSERT_TRUE(skel.setSkin("blue"));
  EXPECT_EQ(body.attachment->name, "body_blue");  // showed the old skin's: carried over
  // Blue has nothing for the arm, so the lookup goes on to the default skin.
  EXPECT_EQ(skel.getAttachment("arm", "arm_up")->rotation, 90);  // default skin
  // Blue is worn now, and the lookup does not search other named skins.
  EXPECT_FALSE(skel.getAttachment("hat", "cap"));               // only in "red"
  platform::log::clear();
  EXPECT_FALSE(skel.setSkin("green"));
  EXPECT_TRUE(platform::log::contains("skin not found: green"));
  // A failed change keeps the skin that was worn.
  EXPECT_EQ(skel.skin()->name(), "blue");
}

TEST_F(SkeletonTest, CombinedSkinsAndRunTimeChanges) {
  auto combined = std::make_shared<sk::Skin>("combined_skin");
  // Red comes first so that blue, added after it, wins where both fill the same slot and name.
  for (const char* name : {"red", "blue"}) combined->addSkin(*data->findSkin(name));
  EXPECT_EQ(combined->size(), 2u);  // blue's body replaced red's
  skel.setSkin(combined);
  // Wearing the skin need not fill the slots anew; the setup pose looks up their attachments
  // again, now in the combined skin.
  skel.setToSetupPose();
  EXPECT_EQ(skel.findSlot("body")->attachment->name, "body_blue");
  ASSERT_TRUE(skel.setAttachment("hat", "cap"));
  EXPECT_TRUE(skel.findSlot("hat")->attachment);
  // The skeleton shares this skin object instead of keeping a copy, so the removal shows in its
  // next lookup.
  EXPECT_TRUE(combined->removeAttachment(data->findSlot("hat"), "cap"));
  EXPECT_FALSE(skel.getAttachment("hat", "cap"));
  // Taking a skin off removes its entries by slot and name, whatever skin
  // they came from.
  combined->addSkin(*data->findSkin("red"));
  // Red was just added again, giving a body and a cap. Blue has an entry for the same body, so
  // red's body goes and only the cap is left.
  combined->removeSkin(*data->findSkin("blue"));
  EXPECT_EQ(combined->size(), 1u);
  EXPECT_TRUE(combined->getAttachment(data->findSlot("hat"), "cap"));
}

TEST_F(SkeletonTest, SetAttachmentByName) {
  EXPECT_TRUE(skel.setAttachment("arm", "arm_up"));
  EXPECT_EQ(skel.findSlot("arm")->attachmentName, "arm_up");
  // Emptying a slot counts as success, so the return value does not tell whether a picture is
  // shown.
  EXPECT_TRUE(skel.setAttachment("arm", "0"));  // the empty picture
  EXPECT_FALSE(skel.findSlot("arm")->attachment);
  platform::log::clear();
  EXPECT_FALSE(skel.setAttachment("tail", "arm"));
  EXPECT_TRUE(platform::log::contains("slot not found: tail"));
  EXPECT_FALSE(skel.setAttachment("body", "wing"));
  EXPECT_TRUE(platform::log::contains("attachment not found: wing"));
  // The new name is looked up before the slot is changed, so a miss leaves the old picture in
  // place.
  EXPECT_EQ(skel.findSlot("body")->attachment->name, "body");  // unchanged
  skel.setToSetupPose();
  EXPECT_EQ(skel.findSlot("arm")->attachmentName, "arm");
}

TEST_F(SkeletonTest, OneNodePerShownSlotInDrawOrderAnchoredAndSized) {
  use_rects();
  skel.updateWorldTransform();
  EXPECT_EQ(children(), (std::vector<std::string>{"body", "arm"}));  // hat empty, head_box is a hit box
  const auto& body = skel.image("body");
  ASSERT_TRUE(body);
  // The factory made a 1 by 1 node; 100 by 60 comes from the attachment.
  EXPECT_FLOAT_EQ(body->width(), 100);
  EXPECT_FLOAT_EQ(body->height(), 60);
  EXPECT_FLOAT_EQ(body->anchorX, 0.5f);
  EXPECT_FLOAT_EQ(body->x, 0);
  EXPECT_FLOAT_EQ(body->y, -100);  // y up in the skeleton, down on screen
  EXPECT_EQ(body->fields["attachment"]["name"], "body");
  EXPECT_EQ(body->fields["attachment"]["width"], 100);
  // The arm: bone at (20, 100) turned 10 degrees counter-clockwise, picture 20 along it.
  const auto& arm = skel.image("arm");
  float r = 10 * 3.14159265f / 180;
  // The picture's centre lies 20 along the turned bone, so its offset is turned with it: 20 + 20
  // cos 10 across and 100 + 20 sin 10 up, with the sign of y reversed for the screen.
  EXPECT_NEAR(arm->x, 20 + 20 * std::cos(r), 1e-3);
  EXPECT_NEAR(arm->y, -(100 + 20 * std::sin(r)), 1e-3);
  EXPECT_NEAR(arm->rotation, -10, 1e-3);  // clockwise on screen
  EXPECT_EQ(made, 2);

  // Draw order follows the skeleton's order.
  std::swap(skel.drawOrder[0], skel.drawOrder[1]);
  skel.updateWorldTransform();
  EXPECT_EQ(children(), (std::vector<std::string>{"arm", "body"}));
  EXPECT_EQ(made, 2);
}

TEST_F(SkeletonTest, ChangingAttachmentTakesThePreviousImageOutWithoutDestroyingIt) {
  auto shared = std::make_shared<display::Quad>(display::Node::Kind::Rect, 1, 1);
  shared->name = "shared";
  int calls = 0;
  skel.set_image_factory([&](sk::Skeleton&, const sk::Attachment& a) -> display::NodePtr {
    ++calls;
    // Matches "arm" and "arm_up", so two attachments share one node.
    if (a.name.rfind("arm", 0) == 0) return shared;  // one node for every arm picture
    auto n = std::make_shared<display::Quad>(display::Node::Kind::Rect, 1, 1);
    n->name = a.name;
    return n;
  });
  skel.updateWorldTransform();
  skel.setAttachment("arm", "arm_up");
  skel.updateWorldTransform();
  // Here the old and the new picture are the same node. Taking out the old one after putting in
  // the new one would leave the slot bare.
  EXPECT_EQ(children(), (std::vector<std::string>{"body", "shared"}));
  skel.setAttachment("body", "0");
  skel.updateWorldTransform();
  EXPECT_EQ(children(), (std::vector<std::string>{"shared"}));
  // Images are indexed by slot, and body is slot 0. An emptied slot keeps its place with a null
  // entry.
  EXPECT_FALSE(skel.images()[0]);
  skel.setAttachment("body", "body");
  skel.updateWorldTransform();
  EXPECT_EQ(children(), (std::vector<std::string>{"body", "shared"}));
  EXPECT_EQ(calls, 3);  // body, arm, arm_up; the body picture came back from the cache
}

TEST_F(SkeletonTest, FactoryReturningNothingLeavesTheSlotEmpty) {
  skel.set_image_factory([](sk::Skeleton&, const sk::Attachment& a) -> display::NodePtr {
    if (a.name == "arm") return nullptr;
    return std::make_shared<display::Quad>(display::Node::Kind::Rect, 1, 1);
  });
  skel.updateWorldTransform();
  // The second update meets the slot that already got nothing, and must still leave the other
  // picture alone.
  skel.updateWorldTransform();
  EXPECT_EQ(skel.group()->num_children(), 1u);
  EXPECT_FALSE(skel.image("arm"));
}

TEST_F(SkeletonTest, GameSetAlphaYAndScaleSurviveUntilTheClipChangesThatChannel) {
  use_rects();
  skel.updateWorldTransform();
  auto body = skel.image("body");
  // These writes go straight to the node, as game code would do it. An update writes a channel
  // only when the pose value behind it has changed, so they last until then.
  body->alpha = 0.3f;
  body->y += 7;
  body->yScale = 0.5f;
  skel.updateWorldTransform();
  EXPECT_FLOAT_EQ(body->alpha, 0.3f);
  EXPECT_FLOAT_EQ(body->y, -93);
  EXPECT_FLOAT_EQ(body->yScale, 0.5f);
  // The pose moves the body up by 10: the game's offset rides along.
  skel.findBone("body")->y += 10;
  skel.updateWorldTransform();
  // The pose now gives -110, and the game's 7 is kept on top: -103.
  EXPECT_FLOAT_EQ(body->y, -103);
  EXPECT_FLOAT_EQ(body->x, 0);
  // The slot's colour changes: alpha follows the slot again.
  skel.findSlot("body")->color.a = 0.8f;
  skel.updateWorldTransform();
  // The slot's 0.8 replaces the game's 0.3 and is not multiplied with it. Alpha differs in this
  // from y, where the offset is kept.
  EXPECT_FLOAT_EQ(body->alpha, 0.8f);
}

// A custom picture that keeps its own colour.
class Cloud : public display::Node, public sk::Colorable {
 public:
  Cloud() : Node(Kind::Group) {}
  int colour_calls = 0;
  // Takes the colour without applying it, and counts the calls so that a test can tell when one
  // was sent.
  void setFillColor(float, float, float) override { ++colour_calls; }
};

TEST_F(SkeletonTest, ColourGoesThroughTheImagesOwnMethodAndHooksRunAfterIt) {
  auto cloud = std::make_shared<Cloud>();
  std::vector<std::string> order;
  skel.set_image_factory([&](sk::Skeleton& s, const sk::Attachment& a) -> display::NodePtr {
    if (a.name == "body") {
      // The hook may be set from inside the factory, before the node has been handed back, and it
      // already runs in that same update.
      s.set_image_hook(cloud, [&](display::Node& n) {
        order.push_back("hook");
        n.alpha = 0.25f;  // wins over the slot's alpha for this frame
      });
      return cloud;
    }
    auto r = std::make_shared<display::Quad>(display::Node::Kind::Rect, 1, 1);
    return r;
  });
  skel.findSlot("arm")->color = {0.5f, 0.25f, 1, 1};
  skel.updateWorldTransform();
  // The body's colour was never changed from setup, yet a new image is still sent it once.
  EXPECT_EQ(cloud->colour_calls, 1);
  EXPECT_FLOAT_EQ(cloud->alpha, 0.25f);
  // An ordinary node has no colour method of its own, so the slot's colour goes into its tint.
  EXPECT_FLOAT_EQ(skel.image("arm")->tint.g, 0.25f);
  skel.updateWorldTransform();
  EXPECT_EQ(order.size(), 2u);  // after every pose update
  EXPECT_EQ(cloud->colour_calls, 1);  // the colour did not change
  // Changing the slot's alpha makes the update write alpha again. The hook must come after that
  // write, or 0.9 would be left.
  skel.findSlot("body")->color.a = 0.9f;
  skel.updateWorldTransform();
  EXPECT_FLOAT_EQ(cloud->alpha, 0.25f);  // the hook ran after the alpha was applied
}

TEST_F(SkeletonTest, HookPointBeforeTheWorldTransformMovesBones) {
  // The hook adds to the bone's pose, so 12 more would be added at each further update unless a
  // clip or the setup pose resets x.
  skel.before_updateWorldTransform = [](sk::Skeleton& s) { s.findBone("hand")->x += 12; };
  skel.updateWorldTransform();
  // The hand lies 40 + 12 = 52 along the arm, which starts at x 20 and is turned by 10 degrees.
  EXPECT_NEAR(skel.findBone("hand")->worldX, 20 + 52 * std::cos(10 * 3.14159265f / 180), 1e-3);
}

TEST_F(SkeletonTest, BoundingBoxHitsInTheGroupsSpace) {
  skel.updateWorldTransform();
  // The box reaches 10 to each side of the body bone at height 100, which is y from -110 to -90 on
  // screen.
  EXPECT_TRUE(skel.hits_bounding_box("head_box", 0, -100));
  EXPECT_TRUE(skel.hits_bounding_box("head_box", 9, -109));
  // This is the same point with y left pointing up; it must miss.
  EXPECT_FALSE(skel.hits_bounding_box("head_box", 0, 100));
  EXPECT_FALSE(skel.hits_bounding_box("body", 0, -100));  // a region, not a box
  EXPECT_EQ(skel.attachment_outline(*skel.findSlot("head_box")).size(), 4u);
}

TEST_F(SkeletonTest, DefaultImagesAndDebugBonesDraw) {
  // No factory is set here, so the skeleton makes its own image nodes from this folder. Their size
  // comes from the attachment.
  skel.images_dir = "images/none/";
  skel.set_debug(true);
  skel.updateWorldTransform();
  ASSERT_TRUE(skel.image("body"));
  EXPECT_EQ(skel.image("body")->kind(), display::Node::Kind::Image);
  EXPECT_FLOAT_EQ(skel.image("body")->width(), 100);
  // The bones are the last child and so are drawn over the pictures.
  EXPECT_EQ(skel.group()->children().back()->name, "bones");
  display::DrawList list;
  list.build(*skel.group());
  EXPECT_FALSE(list.vertices.empty());
  skel.set_debug(false);
  // Switching debug off removes the bones at once, without another update, and leaves the body and
  // the arm.
  EXPECT_EQ(skel.group()->num_children(), 2u);
}

TEST(SkeletonMesh, FfdDeformsMeshVertices) {
  json fig = {{"bones", json::array({{{"name", "root"}}})},
              {"slots", json::array({{{"name", "jelly"}, {"bone", "root"}, {"attachment", "jelly"}}})},
              {"skins",
               {{"default",
                 {{"jelly",
                   {{"jelly",
                     {{"type", "mesh"},
                      {"vertices", {0, 0, 10, 0, 10, 10}},
                      {"uvs", {0, 0, 1, 0, 1, 1}},
                      {"triangles", {0, 1, 2}}}}}}}}}}};
  auto d = sk::SkeletonJson(1).readSkeletonData(fig);
  ASSERT_TRUE(d);
  // Deform keys are filed by skin, slot and attachment. The offset counts single numbers in the
  // flat vertex list, so 2 skips the first point's x and y.
  auto clip = sk::SkeletonJson(1).readAnimation(
      *d,
      {{"ffd", {{"default", {{"jelly", {{"jelly", json::array({{{"time", 0}}, {{"time", 1}, {"offset", 2}, {"vertices", {4, 6}}}})}}}}}}}},
      "wobble");
  ASSERT_TRUE(clip);
  sk::Skeleton s(d);
  // The first key has no vertices and means no change. Halfway to (4, 6) the second point moves by
  // (2, 3), from (10, 0) to (12, 3), which is (12, -3) on screen.
  clip->apply(s, 0.5f);
  s.updateWorldTransform();
  auto pts = s.attachment_outline(*s.findSlot("jelly"));
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_FLOAT_EQ(pts[1].x, 12);
  EXPECT_FLOAT_EQ(pts[1].y, -3);
  display::DrawList list;
  list.build(*s.group());
  // One triangle must give three indices, which shows that the mesh is drawn from its own triangle
  // list and not as a rectangle.
  EXPECT_EQ(list.indices.size(), 3u);
}

}  // namespace
