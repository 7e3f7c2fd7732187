/*
 * Draws a small picture through the effect system on a real GL ES 2 context and reads pixels back,
 * so that kernels and the way inputs reach them are judged by colour. The Screen fixture shares
 * one hidden window, renderer and set of defined effects among its tests, while SetUp clears the
 * stage, the log and the effect clock before a test runs. A test puts an image on the stage, picks
 * an effect, sets inputs and calls at(), which draws a whole frame and samples one point. The last
 * test needs no screen and checks which definitions are refused.
 */
#include "platform/effects/effects.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"

namespace pd = platform::display;
namespace pr = platform::render;
namespace fx = platform::effects;

namespace {

// The sideways flag wave the game's flags use.
const char* kWave = R"(
vec4 kernel(vec2 uv) {
  float t = (u_time + offset.x) * speed.x;
  float u = uv.x + 0.75 * amount.x * sin(intensity.x * uv.y + t);
  float v = uv.y + 0.1 * amount.x * cos(intensity.x * u + t);
  return sample_tex(vec2(u, v)) * color_scale;
}
)";

// colour x (y * color1 + (1 - y) * color2) along the turned vertical axis.
const char* kGradient = R"(
vec4 kernel(vec2 uv) {
  float a = radians(rotation.x);
  vec2 p = uv - 0.5;
  float y = clamp(0.5 + p.x * sin(a) + p.y * cos(a), 0.0, 1.0);
  return sample_tex(uv) * (y * color1 + (1.0 - y) * color2) * color_scale;
}
)";

class Screen : public ::testing::Test {
 protected:
  static inline SDL_Window* window = nullptr;
  static inline std::unique_ptr<pr::Renderer> renderer;

  static void SetUpTestSuite() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("effects", 0, 0, 480, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) renderer = pr::make_gl_renderer(window);
    // Done once for the suite: a second define_custom under a taken name returns false.
    fx::define_builtin_filters();
    fx::define_custom("wave", kWave, {{"amount", {0.25f, 0, 0, 0}}, {"intensity", {1, 0, 0, 0}},
                                      {"speed", {1, 0, 0, 0}}, {"offset", {0, 0, 0, 0}}});
    // With both default colours white the mix is y + (1 - y) = 1, so this gradient changes nothing
    // until a colour is set.
    fx::define_custom("gradient", kGradient,
                      {{"color1", {1, 1, 1, 1}}, {"color2", {1, 1, 1, 1}}, {"rotation", {0, 0, 0, 0}}});
  }
  static void TearDownTestSuite() {
    // The renderer was made on this window, so it goes while the window still exists.
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void SetUp() override {
    // A fatal failure here keeps the test body from running, so at() can use the renderer without
    // a check of its own.
    ASSERT_TRUE(renderer) << "no GL ES context";
    pd::stage().reset();
    pd::stage().resize(480, 320);
    platform::log::clear();
    // The clock is shared state: a time set by the wave test would otherwise carry over into the
    // next one.
    pr::set_effect_time(0);
  }

  // A 100 x 100 image at the centre: left half red, right half blue, or white.
  std::shared_ptr<pd::Image> image(bool white = false) {
    std::vector<std::uint8_t> px(100 * 100 * 4);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        // Four bytes a pixel, 100 pixels a row: x = 2, y = 1 starts at byte (100 + 2) * 4 = 408.
        // Column 49 is the last red one, column 50 the first blue.
        std::uint8_t* p = &px[(y * 100 + x) * 4];
        bool left = x < 50;
        p[0] = white || left ? 255 : 0;
        p[1] = white ? 255 : 0;
        p[2] = white || !left ? 255 : 0;
        p[3] = 255;
      }
    auto img = std::make_shared<pd::Image>(pd::make_texture(100, 100, std::move(px)), 100.0f, 100.0f);
    img->x = 240;
    img->y = 160;
    pd::stage().root().insert(img);
    return img;
  }

  // Colour at image coordinates (u, v) of the centred image, after a frame.
  pd::Color at(float u, float v) {
    // The list is built anew on each call, so a property changed between two calls shows in the
    // second.
    pd::DrawList list;
    list.build(pd::stage().root());
    renderer->draw(list, pd::stage().metrics());
    // The image covers 190..290 by 110..210, its centre less and plus half its size; u = 0.25, v =
    // 0.5 reads the point (215, 160).
    auto c = renderer->read_pixel(190 + 100 * u, 110 + 100 * v, pd::stage().metrics());
    EXPECT_TRUE(c.has_value());
    // EXPECT does not end the test, so a failed read hands back a colour out of range, which fails
    // the comparisons that follow too.
    return c.value_or(pd::Color{-1, -1, -1, -1});
  }
};

// Alpha is not compared. The default tolerance is between 7 and 8 steps of an 8-bit channel.
void expect_color(const pd::Color& c, float r, float g, float b, float tol = 0.03f) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
}

TEST_F(Screen, WaveMovesPixelsSidewaysAsItsFormulaSays) {
  auto img = image();
  expect_color(at(0.25f, 0.5f), 1, 0, 0);
  img->set_effect(fx::custom_name("wave"));
  // amount 2/3 and intensity pi: the shift is 0.5 x sin(pi v), largest in the middle row.
  img->set_effect_input("amount", {2.0f / 3.0f, 0, 0, 0});
  img->set_effect_input("intensity", {3.14159265f, 0, 0, 0});
  img->set_effect_input("speed", {0, 0, 0, 0});
  expect_color(at(0.25f, 0.5f), 0, 0, 1);   // samples u = 0.75
  expect_color(at(0.25f, 0.06f), 1, 0, 0);  // samples u ~ 0.34
  expect_color(at(0.1f, 0.5f), 0, 0, 1);    // samples u = 0.6
  // Time moves the wave: at t = pi / (2 speed) the phase turns sin into cos.
  img->set_effect_input("speed", {1, 0, 0, 0});
  // Zero intensity takes uv.y out of the sine, so all rows shift alike, by 0.75 * 2/3 * sin(t).
  img->set_effect_input("intensity", {0, 0, 0, 0});
  pr::set_effect_time(3.14159265f / 2);
  expect_color(at(0.1f, 0.5f), 0, 0, 1);  // shift 0.5 everywhere
  pr::set_effect_time(0);
  expect_color(at(0.1f, 0.5f), 1, 0, 0);  // sin 0: no shift
  // The animatable key reaches the input.
  EXPECT_TRUE(img->set_number("effect.intensity", 3.14159265));
  pr::set_effect_time(0);
  img->set_effect_input("speed", {0, 0, 0, 0});
  expect_color(at(0.25f, 0.5f), 0, 0, 1);
}

TEST_F(Screen, GradientFillBlendsItsTwoColoursDownTheImage) {
  // White, so the sampled texel multiplies by 1 and the pixel shows the gradient itself.
  auto img = image(true);
  img->set_effect(fx::custom_name("gradient"));
  img->set_effect_input("color1", {1, 0, 0, 1});
  img->set_effect_input("color2", {0, 0, 1, 1});
  struct Row {
    float v, r, b;
  };
  // At rotation 0 the kernel's y equals v: v = 0.05 takes 0.05 of color1 (red) and 0.95 of color2
  // (blue).
  for (Row row : {Row{0.05f, 0.05f, 0.95f}, Row{0.5f, 0.5f, 0.5f}, Row{0.95f, 0.95f, 0.05f}}) {
    SCOPED_TRACE(row.v);
    expect_color(at(0.5f, row.v), row.r, 0, row.b, 0.04f);
  }
  img->set_effect_input("rotation", {90, 0, 0, 0});  // now along the horizontal axis
  expect_color(at(0.95f, 0.5f), 0.95f, 0, 0.05f, 0.04f);
  expect_color(at(0.05f, 0.5f), 0.05f, 0, 0.95f, 0.04f);
}

TEST_F(Screen, BuiltInFilters) {
  auto img = image();
  img->set_effect("filter.grayscale");
  // The weight of red in the usual luma sum; a pure red pixel has no green or blue to add to it.
  float l = 0.299f;
  expect_color(at(0.25f, 0.5f), l, l, l);
  img->set_effect("filter.hue");
  img->set_effect_input("angle", {0, 0, 0, 0});
  expect_color(at(0.25f, 0.5f), 1, 0, 0, 0.06f);
  img->set_effect("filter.brightness");
  img->set_effect_input("intensity", {0.5f, 0, 0, 0});
  // Brightness adds: blue (0, 0, 1) plus 0.5 is (0.5, 0.5, 1.5), and the screen holds the last at
  // 1.
  expect_color(at(0.75f, 0.5f), 0.5f, 0.5f, 1);
  img->set_effect("filter.exposure");
  // Exposure scales by a power of two, so -1 halves blue from 1 to 0.5. The value goes in by its
  // number key here, not by set_effect_input.
  EXPECT_TRUE(img->set_number("effect.exposure", -1));
  expect_color(at(0.75f, 0.5f), 0, 0, 0.5f);
  img->set_effect("filter.blurGaussian");
  img->set_effect_input("horizontalBlurSize", {20, 0, 0, 0});
  // On the seam the blur mixes both halves; u = 0.05 lies 45 pixels away from it and must stay
  // pure red.
  pd::Color edge = at(0.5f, 0.5f);
  EXPECT_GT(edge.r, 0.2f);
  EXPECT_GT(edge.b, 0.2f);
  expect_color(at(0.05f, 0.5f), 1, 0, 0);
  img->set_effect("filter.iris");
  img->set_effect_input("aperture", {0.2f, 0, 0, 0});
  expect_color(at(0.5f, 0.5f), 0, 0, 0);   // the hole shows the black screen
  expect_color(at(0.05f, 0.5f), 1, 0, 0);  // outside the hole the image stays
}

// The pet's fur is a white picture tinted by its colour: the hue turns the
// tinted colour as it turns a picture drawn in that colour.
TEST_F(Screen, HueTurnsATintedWhitePictureAsAPictureOfItsColour) {
  for (float angle : {0.0f, 135.0f, 240.0f}) {
    SCOPED_TRACE(angle);
    pd::stage().reset();
    pd::stage().resize(480, 320);
    auto red = image();  // its left half drawn red
    red->set_effect("filter.hue");
    red->set_effect_input("angle", {angle, 0, 0, 0});
    const pd::Color want = at(0.25f, 0.5f);
    // Both pictures sit at the centre, so the red one has to go before the white one is measured.
    red->remove_self();
    auto white = image(true);
    // White times this tint is the same red. The hue must act on the tinted colour: turning white
    // first leaves it white, and the tint would then give plain red at any angle.
    white->tint = pd::Color{1, 0, 0, 1};
    white->set_effect("filter.hue");
    white->set_effect_input("angle", {angle, 0, 0, 0});
    expect_color(at(0.25f, 0.5f), want.r, want.g, want.b, 0.02f);
    if (angle > 0) { EXPECT_LT(want.r, 0.9f) << "the hue moved the colour"; }
  }
}

TEST_F(Screen, UnknownOrBrokenEffectsDrawTheNodeWithoutThem) {
  // Accepted although the kernel uses an undeclared name: defining does not report compile errors,
  // they are in the log once the node has been drawn.
  ASSERT_TRUE(fx::define_custom("broken", "vec4 kernel(vec2 uv) { return nonsense; }"));
  auto img = image();
  img->set_effect(fx::custom_name("broken"));
  expect_color(at(0.25f, 0.5f), 1, 0, 0);
  EXPECT_TRUE(platform::log::contains("does not compile"));
  img->set_effect("filter.custom.missing");
  expect_color(at(0.75f, 0.5f), 0, 0, 1);
  EXPECT_TRUE(platform::log::contains("unknown effect 'filter.custom.missing'"));
}

TEST(Effects, DefinitionsAreRefusedWhenMalformedOrTaken) {
  EXPECT_FALSE(fx::define_custom("", "vec4 kernel(vec2 uv) { return vec4(1.0); }"));
  EXPECT_FALSE(fx::define_custom("x", ""));
  // An input name that starts with a digit cannot be a GLSL identifier.
  EXPECT_FALSE(fx::define_custom("bad_input", "vec4 kernel(vec2 uv) { return vec4(1.0); }", {{"1st", {}}}));
  EXPECT_TRUE(fx::define_custom("once", "vec4 kernel(vec2 uv) { return vec4(1.0); }"));
  EXPECT_FALSE(fx::define_custom("once", "vec4 kernel(vec2 uv) { return vec4(0.0); }"));
  // The refused second definition has left the first kernel in place.
  EXPECT_NE(pr::find_effect("filter.custom.once")->kernel.find("vec4(1.0)"), std::string::npos);
}

}  // namespace
