#pragma once
// The games with a bar of their own (a clock, a health gauge, an air gauge):
// their scenes' constructors.
namespace bar_games {
void register_scenes();
}
