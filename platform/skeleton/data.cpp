/*
 * Stores a skin's attachments and answers name lookups over skeleton data. A skin keeps shared
 * pointers in a map ordered by slot, then name, so combining skins shares attachments rather than
 * copying them. The finders scan from the front and return the first match, as an index, a pointer
 * or a shared pointer, with -1 or null for a name that is not there.
 */
#include "platform/skeleton/data.hpp"

#include <algorithm>

#include "platform/skeleton/animation.hpp"

namespace platform::skeleton {

void Skin::addAttachment(int slot, const std::string& name, AttachmentPtr attachment) {
  map_[{slot, name}] = std::move(attachment);
}

bool Skin::removeAttachment(int slot, const std::string& name) { return map_.erase({slot, name}) > 0; }

AttachmentPtr Skin::getAttachment(int slot, std::string_view name) const {
  // Heterogeneous lookup would need a pair of views; the key is short.
  auto it = map_.find(std::pair<int, std::string>{slot, std::string(name)});
  return it == map_.end() ? nullptr : it->second;
}

void Skin::addSkin(const Skin& other) {
  for (const auto& [key, att] : other.map_) map_[key] = att;
}

// Matching is by slot and name alone, so an entry goes even when it holds a different attachment
// from the one in `other`.
void Skin::removeSkin(const Skin& other) {
  for (const auto& [key, att] : other.map_) map_.erase(key);
}

std::vector<Skin::Entry> Skin::entries() const {
  std::vector<Entry> out;
  out.reserve(map_.size());
  for (const auto& [key, att] : map_) out.push_back({key.first, key.second, att});
  return out;
}

namespace {
template <class T>
int index_by_name(const std::vector<T>& items, std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

int SkeletonData::findBone(std::string_view name) const { return index_by_name(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return index_by_name(slots, name); }
int SkeletonData::findIk(std::string_view name) const { return index_by_name(ik, name); }

const EventData* SkeletonData::findEvent(std::string_view name) const {
  int i = index_by_name(events, name);
  // Points into the vector itself, so growing `events` can leave it dangling; clip events store
  // this pointer.
  return i < 0 ? nullptr : &events[i];
}

SkinPtr SkeletonData::findSkin(std::string_view name) const {
  for (const auto& s : skins)
    if (s->name() == name) return s;
  return nullptr;
}

AnimationPtr SkeletonData::findAnimation(std::string_view name) const {
  for (const auto& a : animations)
    if (a->name() == name) return a;
  return nullptr;
}

bool SkeletonData::removeAnimation(std::string_view name) {
  auto it = std::find_if(animations.begin(), animations.end(), [&](const AnimationPtr& a) { return a->name() == name; });
  if (it == animations.end()) return false;
  // Drops the first clip of that name; a later duplicate stays and is then the one found.
  animations.erase(it);
  return true;
}

}  // namespace platform::skeleton
