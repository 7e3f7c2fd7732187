// The waste bin: a standing bin (kitchen) or one that rises from below the
// screen edge while trash is carried.
#include "game/audio/sounds.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
const std::string kBinFolder = "images/home/home_recycle/";

NodePtr bin_picture(Node* parent, const std::string& file, float w, float h, float anchor_y = 1) {
  auto img = pd::new_image(parent, kBinFolder + file, w, h);
  img->anchorY = anchor_y;
  return img;
}
}  // namespace

// Returns the bin with its parts inserted back to front; a hideable one starts out of sight, any
// other stays at p.y for good because show() ignores it.
std::shared_ptr<KitchenBin> new_kitchen_bin(const BinParams& p) {
  auto b = std::make_shared<KitchenBin>();
  b->name = "bin";
  auto shadow = bin_picture(b.get(), "bin_shadow.png", 45, 10, 0.5f);
  shadow->alpha = 0.3f;
  (*b->items)["shadow"] = shadow;
  (*b->items)["back"] = bin_picture(b.get(), "bin_back.png", 35, 53);
  // Made between the back and the front picture, so that pieces put into this layer show between
  // the two.
  b->trash = b->add_layer("trash");
  (*b->items)["front"] = bin_picture(b.get(), "bin_front.png", 35, 53);
  b->hideable = p.hideable;
  b->x = p.x;
  b->y = p.y;
  b->shown_y = p.y;
  // A hidden bin rests 60 units lower: one placed at y 300 sinks to 360 and rises back to 300.
  b->hidden_y = p.y + 60;
  b->add_trash(p.fish, p.banana);
  if (p.group) p.group->insert(b);
  if (b->hideable) {
    // Set first because show() returns early when its flag equals is_shown; with true here, the
    // instant call really moves the bin down and makes it invisible.
    b->is_shown = true;
    b->show(false, true);
  }
  // Pieces still falling in go back to the bin's parent, last first; they
  // remain the room's items.
  lib_object::extend_on_destroy(*b, [](lib_object::DisplayObject& o) {
    auto& bin = static_cast<KitchenBin&>(o);
    auto* parent = bin.parent();
    if (!bin.trash || !parent) return;
    // Walks a copy, since inserting a piece into the parent takes it out of the trash layer and
    // would change the list during the loop.
    auto kids = bin.trash->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) parent->insert(*it);
  });
  return b;
}

// The entry in items marks a scrap as present, so a repeated call adds no second one; a false flag
// does not remove a scrap.
void KitchenBin::add_trash(bool fish, bool banana) {
  if (fish && !items->count("fish")) {
    auto f = bin_picture(this, "bin_fish_bone.png", 15, 17);
    f->x = -8;
    f->y = -48;
    f->rotation = -15;
    (*items)["fish"] = f;
  }
  if (banana && !items->count("banana")) {
    auto b = bin_picture(this, "bin_banana.png", 12, 21);
    b->x = 9;
    b->y = -46;
    b->rotation = 20;
    (*items)["banana"] = b;
  }
}

void KitchenBin::show(bool flag, bool instant) {
  if (!hideable || flag == is_shown) return;
  // A hide still under way could otherwise finish later and switch off isVisible on a bin that has
  // just been shown.
  cancel_transition("show");
  is_shown = flag;
  if (instant) {
    y = flag ? shown_y : hidden_y;
    isVisible = flag;
    return;
  }
  platform::anim::TransitionParams t;
  t.time = 1250;
  t.easing = "outElastic";
  t.props = {{"y", flag ? shown_y : hidden_y}};
  if (flag) {
    isVisible = true;
    lib_object::play_sound(shared_from_this(), "trash_show");
  } else {
    // Visibility goes off only after the slide, so that the bin can be seen sinking.
    t.on_complete = [](const std::shared_ptr<platform::anim::Animatable>& a) {
      if (auto n = std::dynamic_pointer_cast<Node>(a)) n->isVisible = false;
    };
  }
  add_transition("show", shared_from_this(), t);
}

}  // namespace home_lib_inventory
