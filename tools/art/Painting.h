// Drawing helpers over cairo for the art tool: colours, shapes and fills that the sprites share.
// Coordinates are cairo's (origin top-left, y down); sizes are pixels of the picture being drawn.
//
//   Rgb(0xff5c7a)                       a colour from its hex value
//   RoundedRect(cr, x, y, w, h, r)      adds a rounded rectangle to the path
//   PathData(cr, "M 0 0 L 10 0 Z")      adds SVG path data (M L H V C Q Z, absolute and relative)
//   Star(cr, cx, cy, outer, inner, n)   adds an n-pointed star
//   FillVertical(cr, top, bottom, y0, y1)  fills the path with a vertical gradient
//   SoftShadow(cr, shape, spread, alpha)   a blurred-looking shadow under a shape
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <cairo.h>

namespace hb::art {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
  Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  Colour Mix(Colour other, double t) const;  // t = 0 gives this, 1 gives other
};

Colour Rgb(std::uint32_t hex, double alpha = 1);
void Set(cairo_t* cr, Colour c);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void PathData(cairo_t* cr, std::string_view data);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDegrees = -90);
void Circle(cairo_t* cr, double cx, double cy, double r);

void FillVertical(cairo_t* cr, Colour top, Colour bottom, double y0, double y1, bool preserve = false);
void FillRadial(cairo_t* cr, Colour inner, Colour outer, double cx, double cy, double r, bool preserve = false);

// Strokes `shape` (which adds a path) several times, wider and fainter each time, so its edge
// fades out like a blur; `offsetY` moves the shadow down.
void SoftShadow(cairo_t* cr, const std::function<void()>& shape, double spread, double alpha, double offsetY = 0);

}  // namespace hb::art
