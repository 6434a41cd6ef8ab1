/*
 * Offers colours, path builders and fills on top of cairo. The builders only add to the current
 * path, so several figures can be combined before one fill or stroke; the gradient fills use that
 * path up unless told to preserve it. PathData interprets a subset of SVG path commands through a
 * small reader that steps over the text. SoftShadow needs the shape as a callback because it
 * builds the path again for each layer.
 */
#include "Painting.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace hb::art {

// Alpha is mixed like the other channels. t = 0 gives this colour and 1 the other; t is not
// clamped.
Colour Colour::Mix(Colour other, double t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Colour Rgb(std::uint32_t hex, double alpha) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

void Set(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corners overlap: with w = 100, h = 40 and
  // r = 30 it becomes 20, which rounds the short ends fully.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path cairo_arc would draw a line from the current point to the corner.
  // Between the arcs that same joining line forms the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Runs clockwise on screen; figures that combine circles with other outlines depend on this
// direction for what is filled.
void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

namespace {

// Reads the numbers of SVG path data: separated by spaces or commas, signs start a new number.
class PathReader {
 public:
  explicit PathReader(std::string_view data) : data_(data) {}

  bool AtEnd() {
    Skip();
    return at_ >= data_.size();
  }
  bool NextIsCommand() {
    Skip();
    return at_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[at_])) != 0;
  }
  // Call only after NextIsCommand returned true, as the position is not checked here.
  char Command() { return data_[at_++]; }
  double Number() {
    Skip();
    // strtod needs a terminated string, which a view does not promise, so a short piece is copied;
    // a number must fit into 32 characters. At the end of the data the piece is empty and the test
    // below throws.
    const std::string rest(data_.substr(at_, 32));
    char* end = nullptr;
    const double value = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) throw std::invalid_argument("path data: a number expected at '" + rest + "'");
    at_ += static_cast<std::size_t>(end - rest.c_str());
    return value;
  }

 private:
  void Skip() {
    while (at_ < data_.size() && (data_[at_] == ' ' || data_[at_] == ',' || data_[at_] == '\n')) ++at_;
  }
  std::string_view data_;
  std::size_t at_ = 0;
};

}  // namespace

void PathData(cairo_t* cr, std::string_view data) {
  PathReader in(data);
  char command = 'M';
  double x = 0, y = 0, startX = 0, startY = 0;
  while (!in.AtEnd()) {
    // Without a new letter the previous command applies again, so "L 1 2 3 4" draws two lines.
    if (in.NextIsCommand()) command = in.Command();
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    // The origin stays fixed for the whole segment: in a relative curve the control points and the
    // end all count from the segment's start.
    const double ox = relative ? x : 0, oy = relative ? y : 0;
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M': {
        x = ox + in.Number(), y = oy + in.Number();
        cairo_move_to(cr, x, y);
        startX = x, startY = y;
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'L':
        x = ox + in.Number(), y = oy + in.Number();
        cairo_line_to(cr, x, y);
        break;
      case 'H':
        x = ox + in.Number();
        cairo_line_to(cr, x, y);
        break;
      case 'V':
        y = oy + in.Number();
        cairo_line_to(cr, x, y);
        break;
      case 'C': {
        // Separate initialisers are evaluated from left to right, which keeps the numbers in
        // order; as arguments of one call they could be read in any order.
        const double x1 = ox + in.Number(), y1 = oy + in.Number(), x2 = ox + in.Number(), y2 = oy + in.Number();
        x = ox + in.Number(), y = oy + in.Number();
        cairo_curve_to(cr, x1, y1, x2, y2, x, y);
        break;
      }
      case 'Q': {
        // A quadratic curve as the cubic with the same shape.
        const double qx = ox + in.Number(), qy = oy + in.Number();
        const double ex = ox + in.Number(), ey = oy + in.Number();
        // Each cubic control point lies two thirds of the way from an end to the quadratic one:
        // for 0, 30, 60 that gives 20 and 40.
        cairo_curve_to(cr, x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), ex + 2.0 / 3 * (qx - ex),
                       ey + 2.0 / 3 * (qy - ey), ex, ey);
        x = ex, y = ey;
        break;
      }
      case 'Z':
        cairo_close_path(cr);
        // A relative command after closing counts from the start of the sub-path.
        x = startX, y = startY;
        break;
      default:
        throw std::invalid_argument(std::string("path data: unknown command ") + command);
    }
  }
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDegrees) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate every 180 / points degrees, 36 for five points. Angle 0 points
    // right and positive turns go clockwise, so -90 puts the first tip at the top.
    const double angle = (turnDegrees + 180.0 * i / points) * M_PI / 180;
    const double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, Colour top, Colour bottom, double y0, double y1, bool preserve) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, gradient);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  // The context holds its own reference to the gradient, so this releases only ours.
  cairo_pattern_destroy(gradient);
}

void FillRadial(cairo_t* cr, Colour inner, Colour outer, double cx, double cy, double r, bool preserve) {
  // Beyond r the outer colour continues, as cairo pads gradients by default.
  cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(gradient, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, gradient);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

void SoftShadow(cairo_t* cr, const std::function<void()>& shape, double spread, double alpha, double offsetY) {
  cairo_save(cr);
  cairo_translate(cr, 0, offsetY);
  constexpr int kSteps = 6;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Layers go from widest to narrowest and add up, so the shadow darkens towards the shape. With a
  // spread of 12 they reach 12, 10, 8, 6, 4 and 2 pixels beyond it.
  for (int i = kSteps; i >= 1; --i) {
    // This also drops any path the caller had begun, so the shadow has to come before the shape's
    // own path.
    cairo_new_path(cr);
    shape();
    cairo_set_line_width(cr, spread * 2 * i / kSteps);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha / kSteps);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace hb::art
