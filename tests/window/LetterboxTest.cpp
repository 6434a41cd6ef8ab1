// Fitting the game's portrait screen into windows of any shape, and mapping pointers back.
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"

namespace {

using hb::Letterbox;
using hb::Rect;
using hb::Vec2;

struct FitCase {
  Vec2 window;
  Rect viewport;
  float scale;
};

TEST(Letterbox, FitsTheReferenceAspectCentredWithBars) {
  const Vec2 reference{1080, 1920};
  const FitCase cases[] = {
      {{1080, 1920}, {0, 0, 1080, 1920}, 1.0f},    // exact
      {{540, 960}, {0, 0, 540, 960}, 0.5f},        // same shape, smaller
      {{1280, 720}, {437, 0, 405, 720}, 0.375f},   // landscape: bars left and right
      {{1080, 2400}, {0, 240, 1080, 1920}, 1.0f},  // taller phone: bars top and bottom
      {{2160, 3840}, {0, 0, 2160, 3840}, 2.0f},    // larger than the reference
      {{1000, 1000}, {218, 0, 563, 1000}, 1000.0f / 1920},
  };
  for (const FitCase& c : cases) {
    Letterbox box = Letterbox::Fit(c.window, reference);
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    EXPECT_EQ(box.Viewport(), c.viewport);
    EXPECT_FLOAT_EQ(box.Scale(), c.scale);
    // Undistorted: the viewport keeps the reference aspect to within a pixel.
    EXPECT_NEAR(box.Viewport().width / box.Viewport().height, reference.x / reference.y, 1.0 / box.Viewport().height);
  }
}

struct PointCase {
  Vec2 window;  // window pixel, origin top-left
  Vec2 screen;  // screen units, origin bottom-left
  bool inside;
};

TEST(Letterbox, MapsWindowPixelsToScreenUnitsAndBack) {
  Letterbox box = Letterbox::Fit({1280, 720}, {1080, 1920});  // viewport x 437..842, scale 0.375
  const PointCase cases[] = {
      {{437, 720}, {0, 0}, false},             // bottom-left corner of the game area (its edge row)
      {{437, 0}, {0, 1920}, true},             // top-left
      {{842, 0}, {1080, 1920}, false},         // top-right edge (one past the last pixel)
      {{639.5f, 360}, {540, 960}, true},       // centre
      {{100, 360}, {-898.6667f, 960}, false},  // on the left bar: outside the screen
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
    Vec2 screen = box.WindowToScreen(c.window);
    EXPECT_NEAR(screen.x, c.screen.x, 0.01);
    EXPECT_NEAR(screen.y, c.screen.y, 0.01);
    EXPECT_EQ(box.Contains(c.window), c.inside);
    Vec2 back = box.ScreenToWindow(screen);
    EXPECT_NEAR(back.x, c.window.x, 0.01);
    EXPECT_NEAR(back.y, c.window.y, 0.01);
  }
}

TEST(Letterbox, DegenerateWindowsDoNotDivideByZero) {
  Letterbox box = Letterbox::Fit({0, 0}, {1080, 1920});
  EXPECT_EQ(box.Viewport().width, 0);
  EXPECT_EQ(box.WindowToScreen({10, 10}), (Vec2{0, 0}));
}

}  // namespace
