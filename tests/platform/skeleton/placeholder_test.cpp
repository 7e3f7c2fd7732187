// The skeleton data shipped under assets/: each loads by its module name and
// carries the parts the game asks for by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/skeleton/module.hpp"

using namespace skeleton_test;

namespace {

// What one module must contain. An empty list checks nothing of that kind; it does not claim that
// the data has none.
struct Figure {
  const char* module;
  std::vector<const char*> bones, slots, skins, clips, events;
};

// Module names appear here with dots and with slashes, and both must load.
const Figure kFigures[] = {
    {"images.cats.skeleton_cat",
     {"root", "body", "arm1", "tail", "ball", "whiskers2", "fishing_rod", "snout", "breath2", "instrumenst"},
     {"snout", "shampoo", "arm1", "arm2", "head_box", "body_box", "tail_box1", "tail_box2"},
     {"default", "wardrobe_cat", "wardrobe_head_hair", "hair1", "hair1_elastic1", "phone1"},
     {},
     {"act_sofa1", "act_sofa2", "act_sofa3", "act_hit_floor", "wc_fall", "spit_out", "phone_call", "particles",
      "fishing_stop", "catch_fish", "flower", "watering", "phone_ring_1"}},
    {"images/spa/dentist_spine/skeleton_dentist",
     {"pupil_left", "pupil_right"},
     {"d_stain1", "d_stain2", "d_stain3", "d_d1_over", "d_d2_over", "eyes", "mask_1", "mask_2", "mask_top",
      "fruit_left", "fruit_right", "d_pupil1_l", "d_pupil1_r", "doc_fever", "doc_head_gel1", "doc_eye_l"},
     {"c1", "pupils1", "doctor_hat", "c_no_tint", "c_body_shadow_head", "rope_fever", "eye_bags_stomach1_l"},
     {"idle", "idle_no_blink", "open_mouth"},
     {}},
    {"images.spa.dentist_spine.skeleton", {}, {"d_stain1"}, {"c1", "pupils1"}, {"open_mouth"}, {}},
    {"images.zorarerar.dont_disturb.do_not_disturb_skeleton",
     {"HOUSE", "RAT", "bone6", "bone7", "door", "door_bg", "arm1", "arm2", "head", "newspaper", "bone5"},
     {"house", "door", "door_bg", "door_rat1", "window1_1", "window8_1", "news_paper2", "arm_b2"},
     {"default"},
     {},
     {"door_open", "light_on", "house_walk_04", "newspeaper", "rat_smile_02", "rat_grumble_10"}},
    {"images.zorarerar.objects.cow.spine_cow.cow_skeleton", {"root"}, {}, {}, {"awake_1", "awake_2", "awake_3", "sleep", "touch"},
     {"moo", "touch"}},
    {"images.minigames.minigame_runner.rat.rat_skeleton", {"root"}, {}, {}, {"hunt", "bite", "jump"}, {}},
    {"images.minigames.minigame_cheese_builder.rat.cb_mouse_skeleton", {"root"}, {}, {}, {"animation"}, {}},
    {"images.minigames.minigame_shuffle.poop.skeleton_poop", {"root"}, {}, {}, {"animation"}, {}},
    {"images.minigames.minigame_memory.mouse.mouse_skeleton", {"root"}, {}, {"blue", "red", "yellow", "green"},
     {"ani1", "loop"}, {}},
    {"images.minigames.minigame_2048.ufo.ufo_skeleton", {"root"}, {}, {}, {"fly"}, {}},
    {"images.minigames.minigame_four_in_a_row.ufo.ufo_4r_skeleton", {"root"}, {}, {"yellow", "red"}, {"fly"}, {}},
};

TEST(Placeholders, EveryFigureLoadsWithTheNamedParts) {
  for (const auto& f : kFigures) {
    // Adds the module's name to a failure message, since the loop runs the same checks for all
    // figures.
    SCOPED_TRACE(f.module);
    auto data = sk::SkeletonJson(0.25f).readSkeletonDataModule(f.module);
    // A failed ASSERT leaves the whole test, so the figures after this one are not tried.
    ASSERT_TRUE(data);
    // Bones and slots are found as indices with -1 for a miss, so 0 must pass. Skins, events and
    // clips below come back as pointers.
    for (auto* b : f.bones) EXPECT_GE(data->findBone(b), 0) << b;
    for (auto* s : f.slots) EXPECT_GE(data->findSlot(s), 0) << s;
    for (auto* s : f.skins) EXPECT_TRUE(data->findSkin(s)) << s;
    for (auto* e : f.events) EXPECT_TRUE(data->findEvent(e)) << e;
    for (auto* c : f.clips) EXPECT_TRUE(data->findAnimation(c)) << c;
    // Every figure poses and draws something.
    sk::Skeleton skel(data);
    // Each call replaces the skin before it, so the figure is drawn in the last one listed.
    for (auto* s : f.skins) skel.setSkin(s);
    // Plain rectangles stand for the pictures, so the check does not depend on image files.
    skel.set_image_factory([](sk::Skeleton&, const sk::Attachment& a) -> platform::display::NodePtr {
      return std::make_shared<platform::display::Quad>(platform::display::Node::Kind::Rect, a.width, a.height);
    });
    auto sdata = std::make_shared<sk::AnimationStateData>(data);
    sk::AnimationState state(sdata);
    for (auto* c : f.clips) {
      // The clips take turns on track 0 of one state and one skeleton, so each is also applied
      // over the pose its predecessor left.
      ASSERT_TRUE(state.setAnimationByName(0, c, true)) << c;
      state.update(0.4f);
      state.apply(skel);
    }
    // Display nodes are made and placed in this call. Before it the group would still be empty.
    skel.updateWorldTransform();
    EXPECT_GT(skel.group()->num_children(), 0u);
  }
}

TEST(Placeholders, DoNotDisturbClipsLoadFromTheirOwnModules) {
  auto data = sk::SkeletonJson(0.25f).readSkeletonDataModule("images.zorarerar.dont_disturb.do_not_disturb_skeleton");
  ASSERT_TRUE(data);
  // The exact counts catch a part that was lost or added, even one that no clip below names.
  EXPECT_EQ(data->bones.size(), 21u);
  EXPECT_EQ(data->slots.size(), 28u);
  EXPECT_EQ(data->events.size(), 20u);
  sk::SkeletonJson reader(0.25f);
  const std::pair<const char*, float> clips[] = {{"idle_day", 2.6666f},        {"idle_night", 2.6666f},
                                                 {"knock_knock_day", 0.1666f}, {"knock_knock_night", 0.1666f},
                                                 {"anim_day_4", 1.6333f},      {"anim_night_5", 8.5666f}};
  for (auto [name, length] : clips) {
    // The clip is registered under the short name passed last, not under its module name. The
    // lookup of "idle_night" further down relies on that.
    auto a = reader.readAnimationModule(*data, std::string("images.zorarerar.dont_disturb.animations.dnd_") + name, name);
    ASSERT_TRUE(a) << name;
    // The lengths are cut to four decimals: 2.6666 stands for about 2.66667, which is 0.00007 off
    // and within the tolerance.
    EXPECT_NEAR(a->duration(), length, 1e-4) << name;
  }
  sk::Skeleton skel(data);
  // At time 0 only keys that stand at the very start take effect, so these names are the night
  // clip's opening pictures.
  data->findAnimation("idle_night")->apply(skel, 0);
  EXPECT_EQ(skel.findSlot("window3_1")->attachmentName, "window3_1");
  EXPECT_EQ(skel.findSlot("door")->attachmentName, "door_front2");
}

// The pet's clips live beside its skeleton; each must find every bone,
// slot and event it names there.
TEST(Placeholders, EveryPetClipReadsAgainstThePetSkeleton) {
  auto data = sk::SkeletonJson(0.25f).readSkeletonDataModule("images.cats.skeleton_cat");
  ASSERT_TRUE(data);
  std::filesystem::path dir = platform::display::base_dir(platform::display::BaseDir::Resource) + "/images/cats/animations";
  // Iterating over a missing directory would throw, so the test is skipped first.
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no pet clips yet";
  sk::Skeleton pet(data);
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    std::string stem = f.path().stem().string();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (stem.rfind("anim_", 0) != 0) continue;
    // Drops the five characters of "anim_": anim_walk would become walk.
    std::string clip = stem.substr(5);
    // Makes the last log line, shown on failure, belong to this clip and not to an earlier one.
    platform::log::clear();
    auto a = sk::SkeletonJson(0.25f).readAnimationModule(*data, "images.cats.animations." + stem, clip);
    ASSERT_TRUE(a) << clip << ": " << (platform::log::recent().empty() ? "" : platform::log::recent().back());
    // The middle of the clip lies between keys in most timelines, so this runs the blending as
    // well as the reading.
    a->apply(pet, a->duration() / 2);
    // The loop may go through many clips, and none is needed after its own turn.
    data->animations.clear();
  }
}

TEST(Placeholders, PetHitBoxesCoverHeadBodyAndTail) {
  auto data = sk::SkeletonJson(0.25f).readSkeletonDataModule("images.cats.skeleton_cat");
  ASSERT_TRUE(data);
  sk::Skeleton pet(data);
  // The outlines come from world transforms, which have to be computed once before they are asked
  // for.
  pet.updateWorldTransform();
  // At reading scale 0.25 the head sits about 120 points above the feet and
  // the tail reaches out behind; the boxes lie where the pictures are.
  auto centre = [&](const char* slot) {
    // Takes the mean of the corners. An empty outline skips the loop, so nothing is divided by
    // zero and the centre stays at 0,0.
    auto pts = pet.attachment_outline(*pet.findSlot(slot));
    platform::display::Vec2 c{};
    for (auto p : pts) {
      c.x += p.x / pts.size();
      c.y += p.y / pts.size();
    }
    return c;
  };
  for (const char* box : {"head_box", "body_box", "tail_box1", "tail_box2"}) {
    auto c = centre(box);
    // The outline and the hit test must agree on one coordinate space; if only one of them turned
    // y over, the centre would miss its own box.
    EXPECT_TRUE(pet.hits_bounding_box(box, c.x, c.y)) << box;
  }
  EXPECT_LT(centre("head_box").y, centre("body_box").y);  // head above the body (y down)
  EXPECT_LT(centre("tail_box2").x, centre("body_box").x);  // the pet faces right, tail behind
  EXPECT_FALSE(pet.hits_bounding_box("head_box", 0, 0));   // the feet
}

TEST(Placeholders, EmptyPictureZeroIsDrawnInvisibleWhereTheDataHasIt) {
  auto data = sk::SkeletonJson(0.25f).readSkeletonDataModule("images.spa.dentist_spine.skeleton_dentist");
  ASSERT_TRUE(data);
  sk::Skeleton head(data);
  head.set_image_factory([](sk::Skeleton&, const sk::Attachment& a) -> platform::display::NodePtr {
    return std::make_shared<platform::display::Quad>(platform::display::Node::Kind::Rect, a.width, a.height);
  });
  // An ordinary picture goes first, to show that alpha is 1 in this slot and that the 0 below
  // comes from the "0" picture.
  ASSERT_TRUE(head.setAttachment("mask_1", "f_mask_green_1"));
  head.updateWorldTransform();
  EXPECT_FLOAT_EQ(head.image("mask_1")->alpha, 1);
  // This skeleton has an attachment named "0" in its data, so it is found like any other. Where
  // the data has none, the same name empties the slot and there is no node.
  ASSERT_TRUE(head.setAttachment("mask_1", "0"));
  // Setting an attachment changes the slot only; the node on screen follows at the next update.
  head.updateWorldTransform();
  ASSERT_TRUE(head.image("mask_1"));  // it keeps a place on screen
  EXPECT_FLOAT_EQ(head.image("mask_1")->alpha, 0);
}

TEST(Modules, DottedNamesMapToFilesAndStayCached) {
  EXPECT_EQ(sk::module_path("images.cats.skeleton_cat"), "images/cats/skeleton_cat.json");
  EXPECT_EQ(sk::module_path("images/cats/skeleton_cat"), "images/cats/skeleton_cat.json");
  // Refused are an empty name, an empty part between or after dots, a step to the parent or the
  // same folder, a space, and a leading dot.
  for (const char* bad : {"", "images..cats", "../secret", "images.cats.", "a b", "images/./x", ".hidden"}) {
    platform::log::clear();
    EXPECT_FALSE(sk::module_path(bad)) << bad;
    // The loader must refuse these names before it looks for a file, so the line is about the name
    // and not about a module that was not found.
    EXPECT_FALSE(sk::load_module(bad)) << bad;
    EXPECT_TRUE(platform::log::contains("not a module name")) << bad;
  }
  auto a = sk::load_module("images.cats.skeleton_cat");
  auto b = sk::load_module("images/cats/skeleton_cat");
  ASSERT_TRUE(a);
  // This compares pointers: both spellings lead to one cache entry, so a change made through one
  // would show in the other.
  EXPECT_EQ(a, b);  // the same record
  platform::log::clear();
  // The name is well formed here and only the file is absent, which gives a different line.
  EXPECT_FALSE(sk::load_module("images.cats.animations.anim_nothing_here"));
  EXPECT_TRUE(platform::log::contains("module not found: images.cats.animations.anim_nothing_here"));
}

}  // namespace
