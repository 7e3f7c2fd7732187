#pragma once
// The stepped loop with fresh globals and an empty display host for each
// widget test; played sounds are counted by id.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/host.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"

class WidgetTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::Harness> h;
  std::map<std::string, int> played;

  void SetUp() override {
    platform::log::set_echo(false);
    platform::log::clear();
    h = std::make_unique<test_support::Harness>();
    display_host::reset();
    reset_startup_globals();
    settings::load({{"debug", true}});
    display_host::host().play_sound = [this](const std::string& id, std::optional<double>) {
      ++played[id];
      return std::optional<int>(3);
    };
  }
  void TearDown() override {
    display_host::reset();
    reset_startup_globals();
    h.reset();
  }
};

struct Blank : platform::scene::Scene {};
