/*
 * Paints the menu pictures with cairo and hands each one to an ArtWriter under a name. DrawUiArt
 * is the only entry point: for each picture it passes a name, a pixel size and a callback, and the
 * callback runs one of the local painters or a few direct calls. The painters share the palette's
 * colours and the path helpers, and Logo reuses Record, RecordLabel and Shoe. A cairo context
 * carries its path, source colour, line width, caps and fill rule from one call to the next, so
 * the order of steps inside a painter matters.
 */
#include "UiArt.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Palette.h"

namespace hb::art {
namespace {

using namespace palette;

// --- panels and buttons ----------------------------------------------------------------------

// A dark card: a soft shadow, the body with a light top edge and a rim. `inset` leaves room for
// the shadow; the nine-slice border covers inset and corner.
void Card(cairo_t* cr, int w, int h, double inset, double radius) {
  // The outline is a lambda because it is needed twice, by the shadow and by the body. It sits
  // high in its margin: for a 256 by 256 card with inset 12 it spans y 7.2 to 239.2, leaving 16.8
  // below for a shadow that is moved down by 3.6.
  auto shape = [&] { RoundedRect(cr, inset, inset * 0.6, w - 2 * inset, h - 2 * inset, radius); };
  SoftShadow(cr, shape, inset * 0.8, 0.45, inset * 0.3);
  // Starts from an empty path, so nothing left over from the shadow is filled together with the
  // body.
  cairo_new_path(cr);
  shape();
  // The final true keeps the path after the fill, and the rim's stroke then follows it; without it
  // the stroke would find an empty path. The painters below pair fill and stroke the same way.
  FillVertical(cr, kPanelTop, kPanelBottom, inset, h - inset, true);
  cairo_set_line_width(cr, 3);
  Set(cr, kPanelRim);
  cairo_stroke(cr);
  // A highlight along the top edge, as if lit from above.
  RoundedRect(cr, inset + 3, inset * 0.6 + 3, w - 2 * inset - 6, h - 2 * inset - 6, radius - 3);
  // Clipping to the inner outline makes the plain rectangle below follow the rounded corners. The
  // clip starts at inset * 0.6 + 3 and the rectangle ends at inset * 0.6 + 6, so the highlight is
  // 3 pixels deep for any inset.
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, inset * 0.6 + 6);
  Set(cr, Rgb(0xffffff, 0.10));
  cairo_fill(cr);
  // Opens the clip to the whole surface, which also drops a clip set by a caller; Card therefore
  // can't be drawn inside someone else's clip without losing it.
  cairo_reset_clip(cr);
}

// A button face in grey levels, tinted by the widget's colour: a darker lip below, a gradient
// body and a gloss over its upper part. Along any row of its middle band it is one grey, so a
// tint shows as itself there.
void ButtonFace(cairo_t* cr, int w, int h, double radius) {
  // One rounded shape is drawn twice, the darker copy lower by the lip. At h = 76 the lip is 6.08,
  // top 3.8 and bodyH 63.08, so the face ends at 66.88, the lip shows down to 72.96 and 3.04 stays
  // free under it.
  const double lip = h * 0.08, top = h * 0.05, bodyH = h - top - lip - h * 0.04;
  RoundedRect(cr, 2, top + lip, w - 4, bodyH, radius);
  Set(cr, Rgb(0x8a8a8a));
  cairo_fill(cr);
  RoundedRect(cr, 2, top, w - 4, bodyH, radius);
  FillVertical(cr, Rgb(0xffffff), Rgb(0xd6d6d6), top, top + bodyH, true);
  cairo_set_line_width(cr, 2);
  Set(cr, Rgb(0xffffff, 0.6));
  cairo_stroke(cr);
  // The gloss ends above the middle: at h = 76 it runs from y 7.8 to about 31.8, while the middle
  // row is 38. Making it taller would bring a second grey into the band that has to stay even.
  RoundedRect(cr, 8, top + 4, w - 16, bodyH * 0.38, radius * 0.7);
  Set(cr, Rgb(0xffffff, 0.35));
  cairo_fill(cr);
}

// --- icons -----------------------------------------------------------------------------------

void StarIcon(cairo_t* cr, int s, bool full) {
  // A five-pointed star with one point up reaches further above its centre than below it, so the
  // centre is moved down by 3% of the size to balance the picture.
  const double c = s / 2.0, outer = s * 0.46, inner = s * 0.21;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Star(cr, c, c + s * 0.03, outer, inner, 5);
  if (full) {
    FillVertical(cr, Rgb(0xffe27a), kGold, s * 0.1, s * 0.9, true);
    cairo_set_line_width(cr, s * 0.05);
    Set(cr, kGoldDark);
    cairo_stroke(cr);
    // The glint is a second star at 45% of the size, moved up and left, drawn last so that it lies
    // over both body and outline.
    Star(cr, c - s * 0.04, c - s * 0.02, outer * 0.45, inner * 0.45, 5);
    Set(cr, Rgb(0xffffff, 0.45));
    cairo_fill(cr);
  } else {
    Set(cr, Rgb(0x2b3150));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.05);
    Set(cr, Rgb(0x5a6494));
    cairo_stroke(cr);
  }
}

// Adds the heart to the path without drawing it. The scale applies while the points are added;
// cairo_restore brings back the old scale but doesn't touch the path, so the caller strokes with a
// pen measured in picture pixels.
void HeartPath(cairo_t* cr, int s) {
  cairo_save(cr);
  cairo_scale(cr, s / 96.0, s / 96.0);
  PathData(cr,
           "M 48 84 C 20 64 8 48 8 32 C 8 18 19 10 30 10 C 38 10 45 15 48 22 C 51 15 58 10 66 10 "
           "C 77 10 88 18 88 32 C 88 48 76 64 48 84 Z");
  cairo_restore(cr);
}

void HeartIcon(cairo_t* cr, int s, bool full) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  HeartPath(cr, s);
  if (full) {
    FillVertical(cr, Rgb(0xff7a93), kRed, s * 0.1, s * 0.85, true);
    cairo_set_line_width(cr, s * 0.04);
    Set(cr, kRedDark);
    cairo_stroke(cr);
    Circle(cr, s * 0.3, s * 0.3, s * 0.07);
    Set(cr, Rgb(0xffffff, 0.6));
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, s * 0.07);
    Set(cr, kInkDim);
    cairo_stroke(cr);
  }
}

// Walks once round the wheel, adding four corners per tooth, then cuts the hole. With 8 teeth the
// half step is 22.5 degrees: the first tooth rises from the root circle at about -21.4 degrees, is
// at full height from -11.25 to 11.25 and is back at the root at 21.4. The next one starts at
// about 23.6, which leaves a narrow floor between them.
void GearIcon(cairo_t* cr, int s) {
  const double c = s / 2.0, outer = s * 0.45, root = s * 0.34, hole = s * 0.14;
  constexpr int kTeeth = 8;
  cairo_new_sub_path(cr);
  for (int i = 0; i < kTeeth; ++i) {
    const double a = 2 * M_PI * i / kTeeth;
    const double half = M_PI / kTeeth;
    const double points[][2] = {
        {a - half * 0.95, root}, {a - half * 0.5, outer}, {a + half * 0.5, outer}, {a + half * 0.95, root}};
    // After cairo_new_sub_path there is no current point, so the first cairo_line_to acts as a
    // move; the later ones join tooth to tooth, and closing the path links the last tooth to the
    // first.
    for (const auto& p : points) cairo_line_to(cr, c + p[1] * std::cos(p[0]), c + p[1] * std::sin(p[0]));
  }
  cairo_close_path(cr);
  Circle(cr, c, c, hole);
  // Even-odd filling leaves the hole empty whichever way the two outlines run. The rule belongs to
  // the context, not to the path, so it is put back to winding at the end for whatever is drawn
  // next.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillVertical(cr, kInk, Rgb(0xc3c9e6), 0, s, true);
  cairo_set_line_width(cr, s * 0.02);
  Set(cr, Rgb(0x7d86b3));
  cairo_stroke(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Draws in a 96-unit box scaled to s, strokes included, so line widths grow with the icon. The
// shackle comes first because the body, whose top is at y 44, has to cover its round ends at y 48.
void LockIcon(cairo_t* cr, int s) {
  const double k = s / 96.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 10);
  cairo_move_to(cr, 30, 48);
  cairo_line_to(cr, 30, 34);
  // Angles grow clockwise on screen as y points down, so going from pi to 2 pi passes over the
  // top, from (30, 34) through (48, 16) to (66, 34).
  cairo_arc(cr, 48, 34, 18, M_PI, 2 * M_PI);
  cairo_line_to(cr, 66, 48);
  Set(cr, Rgb(0xc9cfe6));
  cairo_stroke(cr);
  RoundedRect(cr, 16, 44, 64, 44, 10);
  FillVertical(cr, Rgb(0xffe27a), kGoldDark, 44, 88, true);
  cairo_set_line_width(cr, 3);
  Set(cr, Rgb(0x9a5a10));
  cairo_stroke(cr);
  Circle(cr, 48, 62, 7);
  cairo_rectangle(cr, 45, 62, 6, 14);
  Set(cr, Rgb(0x4a2a08));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Uses the same 96-unit box as the lock; the play mark is drawn last because it lies on the body.
void VideoIcon(cairo_t* cr, int s) {
  const double k = s / 96.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  RoundedRect(cr, 8, 26, 58, 44, 12);
  Set(cr, kInk);
  cairo_fill(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  PathData(cr, "M 70 44 L 88 32 L 88 64 L 70 52 Z");
  // Stroking the filled lens with a 6-unit round pen rounds its corners and grows it by 3 units on
  // each side. Its left edge moves from 70 to 67, which still leaves a gap of 1 to the body ending
  // at 66.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  // The play mark on the camera's body.
  PathData(cr, "M 30 38 L 46 48 L 30 58 Z");
  Set(cr, Rgb(0x3a6fd8));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Layers the stone from back to front: the shaded outline, a pale patch over the top facet, then
// the facet edges.
void RubyIcon(cairo_t* cr, int s) {
  const double k = s / 96.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  PathData(cr, "M 26 20 L 70 20 L 88 40 L 48 84 L 8 40 Z");
  FillVertical(cr, Rgb(0xff6f98), kRuby, 20, 84, true);
  cairo_set_line_width(cr, 3);
  Set(cr, Rgb(0x8a0f35));
  cairo_stroke(cr);
  PathData(cr, "M 26 20 L 70 20 L 62 40 L 34 40 Z");
  Set(cr, Rgb(0xffffff, 0.35));
  cairo_fill(cr);
  // Both edge lines are in one path and stroked once. The colour is partly transparent, so
  // separate strokes would show darker spots where the lines meet.
  PathData(cr, "M 8 40 L 88 40 M 34 40 L 48 84 L 62 40");
  cairo_set_line_width(cr, 2);
  Set(cr, Rgb(0x8a0f35, 0.7));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A medal for the rank: ribbons and a gold disc, with room in the disc for the rank's number.
void MedalIcon(cairo_t* cr, int s) {
  const double k = s / 96.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  // The ribbons are drawn before the disc, which hides their upper ends: the disc is centred at y
  // 40 with radius 34 and so reaches down to y 74, while the ribbons begin between y 52 and 58.
  PathData(cr, "M 30 52 L 20 90 L 34 82 L 42 94 L 50 58 Z");
  Set(cr, Rgb(0x3fa9f5));
  cairo_fill(cr);
  PathData(cr, "M 66 52 L 76 90 L 62 82 L 54 94 L 46 58 Z");
  Set(cr, Rgb(0xff5c7a));
  cairo_fill(cr);
  Circle(cr, 48, 40, 34);
  FillVertical(cr, Rgb(0xffe27a), kGoldDark, 6, 74, true);
  cairo_set_line_width(cr, 3);
  Set(cr, Rgb(0x9a5a10));
  cairo_stroke(cr);
  Circle(cr, 48, 40, 25);
  cairo_set_line_width(cr, 3);
  Set(cr, Rgb(0xfff1b8, 0.8));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// White glyph icons, drawn with round strokes in a 96-unit box.
void GlyphIcon(cairo_t* cr, int s, const std::string& which) {
  // Picks the drawing by name; the names must match the list in DrawUiArt. A name that fits no
  // branch draws nothing, and the context is still restored.
  const double k = s / 96.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Set(cr, kInk);
  if (which == "play") {
    PathData(cr, "M 32 20 L 76 48 L 32 76 Z");
    cairo_set_line_width(cr, 10);
    // Filling and then stroking the same triangle with a round pen 10 wide gives it soft corners
    // and makes it 5 units larger all round.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  } else if (which == "note") {
    PathData(cr, "M 36 70 L 36 22 L 76 14 L 76 62");
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    PathData(cr, "M 36 22 L 76 14 L 76 26 L 36 34 Z");
    cairo_fill(cr);
    for (double x : {26.0, 66.0}) {
      cairo_save(cr);
      // The circle is added under a sideways stretch, which makes an oval 26 wide and 20 high, and
      // filled after the restore because the path outlives it. The left oval spans x 13 to 39 and
      // so overlaps the stem at 36.
      cairo_translate(cr, x, x == 26 ? 72 : 64);
      cairo_scale(cr, 1.3, 1);
      Circle(cr, 0, 0, 10);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  } else if (which == "home") {
    PathData(cr, "M 14 46 L 48 16 L 82 46");
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // The outline steps in from y 80 to 60 between x 40 and 56, which leaves the doorway open
    // without a second colour.
    PathData(cr, "M 24 44 L 24 80 L 40 80 L 40 60 L 56 60 L 56 80 L 72 80 L 72 44 L 48 24 Z");
    cairo_fill(cr);
  } else if (which == "retry") {
    // Sweeps from -63 to 261 degrees, 324 in all, and leaves a gap of 36 near the top. The
    // arrowhead below covers the arc's start at about (60, 27).
    cairo_arc(cr, 48, 50, 26, -M_PI * 0.35, M_PI * 1.45);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    PathData(cr, "M 58 14 L 80 28 L 56 40 Z");
    cairo_set_line_width(cr, 4);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  } else if (which == "next") {
    for (double x : {18.0, 48.0}) {
      // Builds the path text for two equal triangles, the second starting at x 48 where the first
      // has its tip. PathData takes a view of the text, and the temporary string lives until the
      // call returns.
      PathData(cr,
               ("M " + std::to_string(x) + " 22 L " + std::to_string(x + 30) + " 48 L " + std::to_string(x) + " 74 Z")
                   .c_str());
      cairo_set_line_width(cr, 6);
      cairo_fill_preserve(cr);
      cairo_stroke(cr);
    }
  } else if (which == "gauge") {
    cairo_arc(cr, 48, 58, 34, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    for (int i = 0; i <= 4; ++i) {
      // Spreads five ticks evenly over the half circle, at 180, 225, 270, 315 and 360 degrees. The
      // middle one, i = 2, runs from (48, 36) up to (48, 32); all five are stroked together after
      // the loop.
      const double a = M_PI + M_PI * i / 4;
      cairo_move_to(cr, 48 + 22 * std::cos(a), 58 + 22 * std::sin(a));
      cairo_line_to(cr, 48 + 26 * std::cos(a), 58 + 26 * std::sin(a));
    }
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 48, 58);
    cairo_line_to(cr, 66, 38);
    cairo_set_line_width(cr, 7);
    Set(cr, kGold);
    cairo_stroke(cr);
    // The hub is drawn after the needle to cover its lower end, and needs the ink colour set again
    // because the needle switched to gold.
    Circle(cr, 48, 58, 7);
    Set(cr, kInk);
    cairo_fill(cr);
  } else if (which == "tap") {
    // A finger's ripple: two rings round a dot.
    Circle(cr, 48, 48, 10);
    cairo_fill(cr);
    Circle(cr, 48, 48, 24);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Circle(cr, 48, 48, 38);
    Set(cr, kInk.WithAlpha(0.45));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// --- records ---------------------------------------------------------------------------------

constexpr double kLabelRadius = 0.2;  // of the disc's size

// A vinyl record from above, its label left grey (a tinted label sprite lies over it): grooves,
// two light wedges that show it turning, and for the playing one a glowing rim.
void Record(cairo_t* cr, int s, bool playing) {
  // The radius leaves 2% of the size free at the edge. The playing rim is 4% wide and centred on
  // it, so at s = 192 it covers radii 88.32 to 96 and just touches the picture's edge.
  const double c = s / 2.0, r = s * 0.48;
  if (playing) {
    Circle(cr, c, c, r);
    cairo_set_line_width(cr, s * 0.04);
    Set(cr, Rgb(0xff5c7a, 0.9));
    cairo_stroke(cr);
  }
  // For the playing record the disc shrinks to the rim's inner edge, so that it doesn't paint over
  // the glow.
  Circle(cr, c, c, r - (playing ? s * 0.02 : 0));
  FillRadial(cr, Rgb(0x262833), kVinyl, c, c, r);
  cairo_set_line_width(cr, 1);
  // The grooves start at 23% of the size, outside the label's 20%, and stop 3 pixels short of r.
  // At s = 192 they begin at 44.16 and follow every 3.456 pixels.
  for (double g = s * 0.23; g < r - 3; g += s * 0.018) {
    Circle(cr, c, c, g);
    Set(cr, Rgb(0xffffff, 0.06));
    cairo_stroke(cr);
  }
  // The two wedges lie opposite each other, each 0.45 radians or about 26 degrees wide. They fade
  // from clear at the centre to their brightest at the edge, and the label drawn afterwards covers
  // the point where they meet.
  for (double a : {-0.9, -0.9 + M_PI}) {
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, r * 0.96, a, a + 0.45);
    cairo_close_path(cr);
    FillRadial(cr, Rgb(0xffffff, 0.0), Rgb(0xffffff, playing ? 0.3 : 0.18), c, c, r);
  }
  Circle(cr, c, c, s * kLabelRadius);
  Set(cr, Rgb(0xd9dcea));
  cairo_fill(cr);
}

// The label of a record in white, to be tinted per song: a ring, a light arc and the spindle hole.
void RecordLabel(cairo_t* cr, int s) {
  // Uses the same centre and kLabelRadius as Record, so at equal s the label covers the grey disc
  // exactly: radius 38.4 at 192. A change to either size has to be made for both painters.
  const double c = s / 2.0, r = s * kLabelRadius;
  Circle(cr, c, c, r);
  FillRadial(cr, Rgb(0xffffff), Rgb(0xdedede), c, c - r * 0.3, r * 1.2);
  Circle(cr, c, c, r * 0.72);
  cairo_set_line_width(cr, s * 0.008);
  Set(cr, Rgb(0x000000, 0.25));
  cairo_stroke(cr);
  cairo_arc(cr, c, c, r * 0.5, -M_PI * 0.85, -M_PI * 0.35);
  cairo_set_line_width(cr, s * 0.025);
  // There is no save and restore here, so the round cap and the line width stay set for the
  // caller.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Set(cr, Rgb(0xffffff, 0.9));
  cairo_stroke(cr);
  Circle(cr, c, c, s * 0.025);
  Set(cr, Rgb(0x101010));
  cairo_fill(cr);
}

// --- the countdown ring ----------------------------------------------------------------------

void CountdownRing(cairo_t* cr, int s, double fraction) {
  // The faint full ring is always drawn; the bright arc goes over it with the same line width. At
  // s = 160 the ring has radius 67.2 and width 14.4, so it ends at 74.4, inside the half size of
  // 80.
  const double c = s / 2.0, r = s * 0.42, width = s * 0.09;
  Circle(cr, c, c, r);
  cairo_set_line_width(cr, width);
  Set(cr, Rgb(0xffffff, 0.16));
  cairo_stroke(cr);
  // An arc of no length could still show as a dot because of the round caps, so zero leaves just
  // the faint ring.
  if (fraction <= 0) return;
  cairo_new_path(cr);
  // Starts at the top and runs clockwise. A fraction of 0.25 ends at angle 0, the three o'clock
  // position; 1 closes the circle.
  cairo_arc(cr, c, c, r, -M_PI / 2, -M_PI / 2 + 2 * M_PI * fraction);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Set(cr, Rgb(0xffffff));
  cairo_stroke(cr);
}

// --- shoes -----------------------------------------------------------------------------------

// One of the picker's shoes, seen from the side with the toe to the right, in a 256 x 160 box.
// Each has its own outline (low runner, high-top, flat skate shoe, lugged boot) and colours.
struct ShoeDesign {
  // The strings are path data in the 256 by 160 box. Shoe fills all of them except the laces,
  // which are open lines and are stroked.
  const char* sole;
  const char* upper;
  const char* toeCap;
  const char* heelTab;
  const char* stripe;
  const char* laces;
  // Hex colours as Rgb takes them. The first two are the ends of the upper's gradient; the accent
  // colours both heel tab and stripe.
  std::uint32_t upperTop, upperBottom, soleColour, accent;
};

// The entries are filled in by position, so the strings must keep the order of the fields. The
// index is part of the picture's name, shoe0 to shoe3, and Logo uses entry 0, so reordering
// changes both.
const ShoeDesign kShoes[] = {
    // A low runner with a curved sole and a swept stripe.
    {"M 18 126 Q 16 144 36 144 L 220 144 Q 246 144 244 124 Q 242 114 228 114 L 28 112 Q 18 114 18 126 Z",
     "M 26 114 L 28 70 Q 30 52 50 50 L 78 50 Q 96 50 106 64 L 150 84 Q 202 92 228 104 Q 242 110 238 118 Z",
     "M 188 94 Q 224 100 238 116 L 196 118 Q 182 104 188 94 Z", "M 30 72 L 20 46 Q 20 38 30 40 L 44 52 Z",
     "M 52 102 Q 110 98 176 70 Q 120 112 60 112 Z", "M 108 66 L 118 58 M 122 72 L 132 64 M 136 78 L 146 70", 0xff7a93,
     0xe8385e, 0xf4f4f8, 0xffffff},
    // A high-top with a padded collar and an ankle patch.
    {"M 22 120 L 242 120 L 242 136 Q 242 144 232 144 L 32 144 Q 22 144 22 136 Z",
     "M 30 122 L 32 26 Q 34 12 50 12 L 98 12 Q 112 12 114 28 L 118 74 L 162 86 Q 216 96 234 110 Q 242 116 238 122 Z",
     "M 192 96 Q 226 104 238 120 L 198 122 Q 186 108 192 96 Z", "M 34 30 L 22 14 Q 22 6 32 8 L 50 14 Z",
     "M 22 128 L 242 128 L 242 133 L 22 133 Z",
     "M 106 30 L 122 34 M 108 44 L 124 48 M 110 58 L 126 62 M 112 72 L 128 76", 0x6fc3ff, 0x1f7fd6, 0xf4f4f8, 0xffd23f},
    // A flat skate shoe: low and long on a thick gum sole, with a side band.
    {"M 14 110 L 244 110 L 244 132 Q 244 140 234 140 L 24 140 Q 14 140 14 132 Z",
     "M 24 112 L 26 76 Q 28 64 42 64 L 96 64 Q 124 70 152 76 Q 206 86 228 98 Q 240 104 238 112 Z",
     "M 196 84 Q 230 94 238 112 L 200 112 Q 188 98 196 84 Z", "M 26 72 L 18 58 Q 20 52 28 54 L 38 60 Z",
     "M 24 96 L 236 96 L 236 104 L 24 104 Z", "M 108 64 L 114 76 M 122 68 L 128 80 M 136 72 L 142 84", 0x6ff0a6,
     0x1fae5c, 0xd8b27a, 0x173d2a},
    // A hiking boot: tall and chunky, on a lugged sole, with a pull loop.
    {"M 20 106 L 246 106 L 246 126 L 236 126 L 236 138 L 216 138 L 216 126 L 196 126 L 196 138 L 176 138 "
     "L 176 126 L 156 126 L 156 138 L 136 138 L 136 126 L 116 126 L 116 138 L 96 138 L 96 126 L 76 126 "
     "L 76 138 L 56 138 L 56 126 L 36 126 L 36 138 L 20 138 Z",
     "M 26 108 L 26 20 Q 26 6 42 6 L 102 6 Q 116 6 118 22 L 122 60 Q 180 66 218 84 Q 246 98 242 108 Z",
     "M 196 80 Q 236 90 240 108 L 196 108 Q 184 94 196 80 Z", "M 28 26 L 12 8 Q 12 0 24 2 L 44 10 Z",
     "M 28 92 L 236 92 L 238 98 L 28 98 Z", "M 112 22 L 128 28 M 114 36 L 130 42 M 116 50 L 132 56", 0xb38cff, 0x6a3fd6,
     0x3a2f55, 0xffc93c},
};

// Paints one design stretched to w by h, the two directions scaled separately. The parts go from
// back to front: shadow, heel tab, upper, toe cap, stripe, laces, sole.
void Shoe(cairo_t* cr, const ShoeDesign& d, int w, int h) {
  cairo_save(cr);
  cairo_scale(cr, w / 256.0, h / 160.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A shadow on the ground.
  cairo_save(cr);
  // Squashes a circle of radius 110 to 12% of its height, giving an ellipse 220 wide and 26.4 high
  // round y 152. The inner restore comes before the fill, which works since the path is kept.
  cairo_translate(cr, 130, 152);
  cairo_scale(cr, 1, 0.12);
  Circle(cr, 0, 0, 110);
  cairo_restore(cr);
  Set(cr, Rgb(0x000000, 0.28));
  cairo_fill(cr);

  // The heel tab goes under the upper, which then hides the place where they join.
  PathData(cr, d.heelTab);
  Set(cr, Rgb(d.accent));
  cairo_fill(cr);
  PathData(cr, d.upper);
  // The gradient runs from y 10 to 120 for every design, whatever its height. The low runner's
  // upper begins at y 50 and so starts about 36% of the way into it.
  FillVertical(cr, Rgb(d.upperTop), Rgb(d.upperBottom), 10, 120, true);
  cairo_set_line_width(cr, 3);
  Set(cr, Rgb(0x000000, 0.35));
  cairo_stroke(cr);
  PathData(cr, d.toeCap);
  Set(cr, Rgb(0xffffff, 0.3));
  cairo_fill(cr);
  PathData(cr, d.stripe);
  Set(cr, Rgb(d.accent, 0.9));
  cairo_fill(cr);
  PathData(cr, d.laces);
  cairo_set_line_width(cr, 5);
  Set(cr, Rgb(0xffffff));
  cairo_stroke(cr);
  // The sole comes last so that it covers the lower edge of the upper, which reaches down past the
  // sole's top.
  PathData(cr, d.sole);
  Set(cr, Rgb(d.soleColour));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  Set(cr, Rgb(0x000000, 0.3));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// --- backdrop and logo -----------------------------------------------------------------------

// A small deterministic sequence for placing decoration.
class Scatter {
 public:
  // Steps a linear congruential generator, relying on unsigned arithmetic wrapping at 32 bits, and
  // returns a value from 0 to 1, both included. It uses bits 8 to 23 because the lowest bits of
  // such a sequence repeat after very few steps.
  double Next() {
    state_ = state_ * 1103515245u + 12345u;
    return ((state_ >> 8) & 0xffff) / 65535.0;
  }

 private:
  // The fixed start value makes each new Scatter give the same sequence; changing it moves all the
  // decoration.
  std::uint32_t state_ = 20240611u;
};

// Lays a glow and 16 soft spots over a sky gradient. The rectangle is added again for the glow
// because the first fill used up the path.
void Backdrop(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, kSkyTop, kSkyBottom, 0, h);
  cairo_rectangle(cr, 0, 0, w, h);
  FillRadial(cr, Rgb(0xff5c7a, 0.22), Rgb(0xff5c7a, 0), w * 0.5, h * 0.05, w * 0.9);
  Scatter random;
  for (int i = 0; i < 16; ++i) {
    // Each spot takes four numbers: x, y, radius from 3 to 17, and opacity from 0.07 to 0.13.
    // Separate initialisers run in order, so the picture is repeatable; two Next calls within one
    // argument list would leave their order to the compiler.
    const double x = random.Next() * w, y = random.Next() * h, r = 3 + random.Next() * 14;
    Circle(cr, x, y, r);
    FillRadial(cr, Rgb(0xffffff, 0.07 + random.Next() * 0.06), Rgb(0xffffff, 0), x, y, r);
  }
}

void Logo(cairo_t* cr, int w, int h) {
  // A record and a shoe hopping off it along a dotted arc.
  const int disc = static_cast<int>(h * 0.72);
  // Record and RecordLabel draw from the origin, so the origin is moved and both get the same
  // size. At 512 by 320 the disc is 230 pixels, starting near (31, 77).
  cairo_save(cr);
  cairo_translate(cr, w * 0.06, h * 0.24);
  Record(cr, disc, false);
  RecordLabel(cr, disc);
  cairo_restore(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Each dash is nearly a point, and the round caps of the 10-wide line turn it into a dot 10
  // across. A dot follows every 20.1 pixels, so the gaps are about as wide as the dots.
  const double dashes[] = {0.1, 20};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 10);
  cairo_arc(cr, w * 0.52, h * 1.05, w * 0.36, M_PI * 1.18, M_PI * 1.42);
  Set(cr, Rgb(0xffffff, 0.85));
  cairo_stroke(cr);
  // Back to solid lines, or the shoe's outlines and laces would be dotted as well.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_save(cr);
  cairo_translate(cr, w * 0.42, h * 0.08);
  // A negative angle turns anticlockwise on screen, here about 9 degrees about the shoe's top left
  // corner, which lifts the toe on the right.
  cairo_rotate(cr, -0.16);
  Shoe(cr, kShoes[0], static_cast<int>(w * 0.54), static_cast<int>(w * 0.34));
  cairo_restore(cr);
}

}  // namespace

// Each size stands twice, once for the picture and once inside the callback, which receives
// nothing but the context; the two must be changed together. A border must exceed inset plus
// corner radius: 56 against 12 + 40 for the panel, 30 against 5 + 22 for the wide one.
void DrawUiArt(ArtWriter& out) {
  // Panels and buttons: nine-slice borders cover the shadow margin and the corner.
  out.Draw("panel", 256, 256, [](cairo_t* cr) { Card(cr, 256, 256, 12, 40); }, {56, 56, 56, 56});
  out.Draw("panel_tall", 224, 320, [](cairo_t* cr) { Card(cr, 224, 320, 12, 40); }, {56, 56, 56, 56});
  out.Draw("panel_wide", 480, 84, [](cairo_t* cr) { Card(cr, 480, 84, 5, 22); }, {30, 30, 30, 30});
  out.Draw("button", 216, 76, [](cairo_t* cr) { ButtonFace(cr, 216, 76, 30); }, {36, 36, 36, 36});
  out.Draw("button_square", 128, 128, [](cairo_t* cr) { ButtonFace(cr, 128, 128, 36); }, {40, 40, 40, 40});
  // Slider track and fill (the fill in grey levels, tinted).
  out.Draw("bar", 256, 48,
           [](cairo_t* cr) {
             RoundedRect(cr, 2, 4, 252, 40, 20);
             FillVertical(cr, Rgb(0x0e1122), Rgb(0x1d2240), 4, 44, true);
             cairo_set_line_width(cr, 2);
             Set(cr, kPanelRim);
             cairo_stroke(cr);
           },
           {24, 20, 24, 20});
  // Has the size and borders of the track but is 2 pixels smaller on each side, so the track's
  // edge stays visible round it.
  out.Draw("bar_fill", 256, 48,
           [](cairo_t* cr) {
             RoundedRect(cr, 4, 6, 248, 36, 18);
             FillVertical(cr, Rgb(0xffffff), Rgb(0xc8c8c8), 6, 42);
             RoundedRect(cr, 10, 9, 236, 10, 5);
             Set(cr, Rgb(0xffffff, 0.5));
             cairo_fill(cr);
           },
           {24, 20, 24, 20});

  out.Draw("star_full", 96, 96, [](cairo_t* cr) { StarIcon(cr, 96, true); });
  out.Draw("star_empty", 96, 96, [](cairo_t* cr) { StarIcon(cr, 96, false); });
  out.Draw("heart", 96, 96, [](cairo_t* cr) { HeartIcon(cr, 96, true); });
  out.Draw("heart_outline", 96, 96, [](cairo_t* cr) { HeartIcon(cr, 96, false); });
  out.Draw("gear", 128, 128, [](cairo_t* cr) { GearIcon(cr, 128); });
  out.Draw("lock", 96, 96, [](cairo_t* cr) { LockIcon(cr, 96); });
  out.Draw("video", 96, 96, [](cairo_t* cr) { VideoIcon(cr, 96); });
  out.Draw("ruby", 96, 96, [](cairo_t* cr) { RubyIcon(cr, 96); });
  out.Draw("medal", 96, 96, [](cairo_t* cr) { MedalIcon(cr, 96); });
  // Each name serves both as the picture's name after icon_ and as the key GlyphIcon compares, so
  // a new glyph needs an entry here and a branch there.
  for (const char* glyph : {"play", "note", "home", "retry", "next", "gauge", "tap"})
    out.Draw(std::string("icon_") + glyph, 96, 96, [glyph](cairo_t* cr) { GlyphIcon(cr, 96, glyph); });
  out.Draw("dot", 32, 32, [](cairo_t* cr) {
    Circle(cr, 16, 16, 9);
    Set(cr, Rgb(0xffffff, 0.35));
    cairo_fill(cr);
  });
  // Shares its box and centre with the plain dot and differs in radius and colour, so one can take
  // the other's place without a shift.
  out.Draw("dot_on", 32, 32, [](cairo_t* cr) {
    Circle(cr, 16, 16, 13);
    Set(cr, kGold);
    cairo_fill(cr);
  });

  out.Draw("disc_rest", 192, 192, [](cairo_t* cr) { Record(cr, 192, false); });
  out.Draw("disc_playing", 192, 192, [](cairo_t* cr) { Record(cr, 192, true); });
  out.Draw("disc_label", 192, 192, [](cairo_t* cr) { RecordLabel(cr, 192); });

  constexpr int kRingSteps = 24;
  // Makes 25 pictures, ring_00 to ring_24, both ends included; ring_06 shows a quarter. The cast
  // matters, as integer division would give 0 for every step but the last.
  for (int i = 0; i <= kRingSteps; ++i) {
    const std::string name = "ring_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    out.Draw(name, 160, 160, [i](cairo_t* cr) { CountdownRing(cr, 160, static_cast<double>(i) / kRingSteps); });
  }

  // The bound has to match the number of entries in kShoes.
  for (int i = 0; i < 4; ++i)
    out.Draw("shoe" + std::to_string(i), 256, 160, [i](cairo_t* cr) { Shoe(cr, kShoes[i], 256, 160); });

  out.Draw("backdrop", 180, 320, [](cairo_t* cr) { Backdrop(cr, 180, 320); });
  out.Draw("logo", 512, 320, [](cairo_t* cr) { Logo(cr, 512, 320); });
}

}  // namespace hb::art
