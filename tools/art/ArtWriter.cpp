/*
 * Renders each sprite with cairo on its own image surface, saves it as a PNG and remembers its
 * size and border for a JSON index. Draw records a sprite once its file is written, so a call that
 * throws leaves no entry. Finish writes the index from those entries and has to follow the last
 * Draw.
 */
#include "ArtWriter.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace hb::art {

ArtWriter::ArtWriter(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

void ArtWriter::Draw(const std::string& name, int width, int height, const std::function<void(cairo_t*)>& draw,
                     Border border) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  draw(cr.get());
  // Cairo keeps the first error in the context, so this one test covers the surface creation and
  // everything draw did.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(name + ": " + cairo_status_to_string(cairo_status(cr.get())));
  cairo_surface_flush(surface.get());
  const std::filesystem::path file = folder_ / (name + ".png");
  if (cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string());
  entries_.push_back({name, width, height, border});
}

void ArtWriter::Finish() {
  nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
  for (const Entry& e : entries_) {
    nlohmann::ordered_json sprite{{"file", e.name + ".png"}, {"size", {e.width, e.height}}};
    if (e.border.left || e.border.bottom || e.border.right || e.border.top)
      sprite["border"] = {e.border.left, e.border.bottom, e.border.right, e.border.top};
    // A name drawn twice keeps a single index entry, with the later call's values.
    sprites[e.name] = sprite;
  }
  const std::filesystem::path file = folder_ / "art.json";
  std::ofstream out(file, std::ios::trunc);
  out << nlohmann::ordered_json{{"sprites", sprites}}.dump(1) << '\n';
  // Closing flushes the buffer, so the test below also catches a write that fails at the very end.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace hb::art
