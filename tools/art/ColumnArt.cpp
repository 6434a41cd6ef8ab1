/*
 * Paints square tiles that repeat without a seam, white symbols meant for tinting, and a glowing
 * ring, and hands each one to ArtWriter::Draw under a numbered or fixed name. A tile painter
 * covers the whole square first and then adds figures, which either stay inside it or continue
 * across opposite edges. The symbols share one outline-and-fill routine and supply only their
 * path. List positions become file numbers, so reordering a list changes which picture a name
 * stands for.
 */
#include "ColumnArt.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Palette.h"

namespace hb::art {
namespace {

constexpr int kTile = 128;  // patterns repeat every 128 pixels

// Each pattern: a base colour and figures in a second one, drawn so that the tile repeats. The
// shoes land on them, so every colour keeps clear of the crimson and the blue sole for red-green
// colour-blind players too: dark navies and violets against light cyans, yellows and mints.
void Stripes(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kTile, kTile);
  Set(cr, Rgb(0x14204a));
  cairo_fill(cr);
  Set(cr, Rgb(0x59f2e6));
  // Each band leans 128 pixels to the right on its way up, exactly one tile. The band starting at
  // x = -128 therefore reaches the top edge at 0 to 32, where the band starting at 0 stands on the
  // bottom edge, and stacked tiles join.
  for (int i = -2; i < 4; ++i) {
    const double x = i * 64.0;
    PathData(cr, ("M " + std::to_string(x) + " 128 L " + std::to_string(x + 32) + " 128 L " + std::to_string(x + 160) +
                  " 0 L " + std::to_string(x + 128) + " 0 Z")
                     .c_str());
    cairo_fill(cr);
  }
}

void Dots(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kTile, kTile);
  Set(cr, Rgb(0x1a0d40));
  cairo_fill(cr);
  Set(cr, Rgb(0xfff24d));
  for (int y = 0; y <= 4; ++y)
    for (int x = 0; x <= 4; ++x) {
      // Odd rows shift by half a step. Rows 0 and 4 are both even, so the half dots cut off at the
      // top edge match those at the bottom; columns 0 and 4 do the same for left and right.
      const double cx = x * 32.0 + (y % 2 ? 16 : 0), cy = y * 32.0;
      Circle(cr, cx, cy, 8);
      cairo_fill(cr);
    }
}

void Chevrons(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kTile, kTile);
  Set(cr, Rgb(0x1e3a5f));
  cairo_fill(cr);
  cairo_set_line_width(cr, 12);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  Set(cr, Rgb(0xc8ffd9));
  // Row 4 supplies, at the bottom edge, the upper part of the strokes that row 0 loses above the
  // top edge.
  for (int row = -1; row <= 4; ++row) {
    const double y = row * 32.0;
    cairo_move_to(cr, -32, y + 24);
    // The zigzag runs from x = -32 to 160 with a peak every 64 pixels, so its open ends fall
    // outside the tile and both side edges cut it at a peak.
    for (int k = 0; k < 6; ++k) cairo_line_to(cr, -32 + 32.0 * (k + 1), y + (k % 2 == 0 ? 0 : 24));
    cairo_stroke(cr);
  }
}

void Checks(cairo_t* cr) {
  // The squares cover the tile, so no background is needed. Four per side, an even number, keeps
  // the alternation going across the seams.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      cairo_rectangle(cr, x * 32, y * 32, 32, 32);
      Set(cr, (x + y) % 2 ? Rgb(0xffc93c) : Rgb(0xfff24d));
      cairo_fill(cr);
    }
  Set(cr, Rgb(0xffffff, 0.25));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if ((x + y) % 2 == 0) {
        cairo_rectangle(cr, x * 32 + 4, y * 32 + 4, 24, 6);
        cairo_fill(cr);
      }
}

void Waves(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kTile, kTile);
  Set(cr, Rgb(0x260d4d));
  cairo_fill(cr);
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Set(cr, Rgb(0xd9c8ff));
  for (int row = 0; row <= 4; ++row) {
    const double y = row * 32.0;
    cairo_move_to(cr, 0, y);
    for (int k = 0; k < 4; ++k) {
      const double x = k * 32.0;
      // Each hump starts and ends at height y, so the line meets itself at x = 0 and 128. With
      // control points 12 above, the curve rises 9 pixels (three quarters of 12).
      cairo_curve_to(cr, x + 10, y - 12, x + 22, y - 12, x + 32, y);
    }
    cairo_stroke(cr);
  }
}

void Notes(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kTile, kTile);
  Set(cr, Rgb(0x14151c));
  cairo_fill(cr);
  Set(cr, Rgb(0xffc93c));
  for (int i = 0; i < 4; ++i) {
    const int column = i % 2, row = i / 2;
    // The notes sit at x = 18 or 82 and y = 14 or 78. Head, stem and flag all stay inside the
    // tile, so nothing has to be repeated at the edges.
    const double x = column * 64.0 + 18, y = row * 64.0 + 14;
    cairo_save(cr);
    cairo_translate(cr, x, y + 34);
    cairo_scale(cr, 1.35, 1);
    Circle(cr, 0, 0, 8);
    // Restoring before the fill undoes only the scaling. The path is not part of cairo's saved
    // state, so the stretched head, 10.8 by 8 in radius, is still there to fill.
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 7, y, 4, 34);
    cairo_fill(cr);
    PathData(cr,
             ("M " + std::to_string(x + 11) + " " + std::to_string(y) + " q 14 6 12 20 q -4 -10 -12 -10 Z").c_str());
    cairo_fill(cr);
  }
}

// The option-3 symbols in a 128 box: filled white with a dark outline, so the column's tint
// colours them and the outline keeps them apart from a column of the same colour.
void Symbol(cairo_t* cr, const std::function<void()>& shape) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The shape may only build a path, because colour and painting follow here. The stroke comes
  // first and the fill covers its inner half, leaving 5 pixels of outline outside the path; shapes
  // need that much room to the picture's edge.
  shape();
  cairo_set_line_width(cr, 10);
  Set(cr, Rgb(0x000000, 0.45));
  cairo_stroke_preserve(cr);
  Set(cr, Rgb(0xffffff));
  cairo_fill(cr);
}

// The order is the numbering of the files: 0 to 2 are MID, 3 to 7 LEFT and 8 to 12 RIGHT.
std::vector<std::function<void(cairo_t*)>> Symbols() {
  using Draw = std::function<void(cairo_t*)>;
  // Stem and heads run the same way round, so under cairo's default winding rule their overlaps
  // stay filled, and the fill hides the outlines inside them.
  auto note = [](cairo_t* cr, bool pair) {
    if (pair) {
      PathData(cr, "M 38 88 L 38 30 L 98 18 L 98 78 L 90 78 L 90 38 L 46 46 L 46 88 Z");
      Circle(cr, 32, 90, 14);
      Circle(cr, 84, 80, 14);
    } else {
      PathData(cr, "M 64 92 L 64 20 L 72 20 Q 76 42 100 50 Q 84 52 72 44 L 72 92 Z");
      Circle(cr, 54, 94, 16);
    }
  };
  return {
      // MID: star, ring, diamond
      Draw([](cairo_t* cr) { Symbol(cr, [cr] { Star(cr, 64, 68, 54, 24, 5); }); }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] {
          Circle(cr, 64, 64, 50);
          cairo_new_sub_path(cr);
          // Running against the outer circle makes the windings cancel, which leaves a hole of
          // radius 28 in the disc of radius 50.
          cairo_arc_negative(cr, 64, 64, 28, 2 * M_PI, 0);
          cairo_close_path(cr);
        });
      }),
      Draw([](cairo_t* cr) { Symbol(cr, [cr] { PathData(cr, "M 64 12 L 112 64 L 64 116 L 16 64 Z"); }); }),
      // LEFT: note, heart, left chevron, moon, bolt
      Draw([note](cairo_t* cr) { Symbol(cr, [cr, note] { note(cr, false); }); }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] {
          PathData(cr,
                   "M 64 110 C 26 84 12 62 12 42 C 12 24 26 14 40 14 C 50 14 60 20 64 30 C 68 20 78 14 88 14 "
                   "C 102 14 116 24 116 42 C 116 62 102 84 64 110 Z");
        });
      }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] { PathData(cr, "M 84 14 L 106 36 L 78 64 L 106 92 L 84 114 L 34 64 Z"); });
      }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] {
          PathData(cr,
                   "M 78 14 C 40 18 18 44 18 70 C 18 98 44 116 72 114 C 92 112 106 102 114 88 C 70 96 44 56 78 14 Z");
        });
      }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] { PathData(cr, "M 74 10 L 28 72 L 60 72 L 50 118 L 100 52 L 68 52 Z"); });
      }),
      // RIGHT: two notes, sun, right chevron, hexagon, triangle
      Draw([note](cairo_t* cr) { Symbol(cr, [cr, note] { note(cr, true); }); }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] { Star(cr, 64, 64, 56, 40, 10); });
        // Symbol has used up its path by now, so this faint circle is a separate stroke on top of
        // the white body, well within the inner radius of 40.
        Circle(cr, 64, 64, 26);
        Set(cr, Rgb(0x000000, 0.25));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
      }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] { PathData(cr, "M 44 14 L 94 64 L 44 114 L 22 92 L 50 64 L 22 36 Z"); });
      }),
      Draw([](cairo_t* cr) {
        Symbol(cr, [cr] {
          cairo_new_sub_path(cr);
          for (int i = 0; i < 6; ++i)
            cairo_line_to(cr, 64 + 52 * std::cos(M_PI / 3 * i), 64 + 52 * std::sin(M_PI / 3 * i));
          cairo_close_path(cr);
        });
      }),
      Draw([](cairo_t* cr) { Symbol(cr, [cr] { PathData(cr, "M 64 14 L 116 108 L 12 108 Z"); }); }),
  };
}

}  // namespace

void DrawColumnArt(ArtWriter& out) {
  const std::vector<std::pair<const char*, void (*)(cairo_t*)>> patterns = {{"stripes", Stripes},   {"dots", Dots},
                                                                            {"chevrons", Chevrons}, {"checks", Checks},
                                                                            {"waves", Waves},       {"notes", Notes}};
  for (std::size_t i = 0; i < patterns.size(); ++i)
    out.Draw("pattern" + std::to_string(i), kTile, kTile, [draw = patterns[i].second](cairo_t* cr) { draw(cr); });
  const auto symbols = Symbols();
  // The number is padded to two digits: symbol03, symbol12.
  for (std::size_t i = 0; i < symbols.size(); ++i)
    out.Draw("symbol" + std::string(i < 10 ? "0" : "") + std::to_string(i), 128, 128, symbols[i]);
  out.Draw("hit_ring", 128, 128, [](cairo_t* cr) {
    Circle(cr, 64, 64, 48);
    cairo_set_line_width(cr, 12);
    Set(cr, Rgb(0xffffff));
    cairo_stroke(cr);
    // The first stroke cleared the path, so the circle is built again. The solid ring covers radii
    // 42 to 54 and the faint one 35 to 61, still inside the picture's half width of 64.
    Circle(cr, 64, 64, 48);
    cairo_set_line_width(cr, 26);
    Set(cr, Rgb(0xffffff, 0.25));
    cairo_stroke(cr);
  });
}

}  // namespace hb::art
