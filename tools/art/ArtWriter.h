// Writes the game's pictures: each sprite is drawn by a function onto a transparent picture of
// its own and written as NAME.png into the output folder; Finish() writes the index art.json,
// which names every sprite with its file and, for panels and buttons, the nine-slice border.
//
//   ArtWriter out(folder);
//   out.Draw("star_full", 128, 128, [](cairo_t* cr) { ... });
//   out.Draw("panel", 256, 256, draw, {.left = 56, .bottom = 56, .right = 56, .top = 56});
//   out.Finish();
//
// Pictures come out the same for the same drawing: cairo rasterises deterministically and the
// PNG writer stores no time stamp.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

namespace hb::art {

struct Border {
  int left = 0, bottom = 0, right = 0, top = 0;  // pixels that do not stretch, from each edge
};

class ArtWriter {
 public:
  explicit ArtWriter(std::filesystem::path folder);

  // Draws and writes one sprite; throws std::runtime_error when it cannot be written.
  void Draw(const std::string& name, int width, int height, const std::function<void(cairo_t*)>& draw,
            Border border = {});
  void Finish();  // the index; throws when it cannot be written

  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    int width, height;
    Border border;
  };
  std::filesystem::path folder_;
  std::vector<Entry> entries_;
};

}  // namespace hb::art
