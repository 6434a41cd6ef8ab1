/*
 * Resolves names to shared sprites in two stages. Open fills the index with file names and borders
 * but decodes nothing; Load decodes an entry's picture when it is first asked for and keeps the
 * sprite or the failure in that entry. Get and Texture both go through Load, so they share one
 * cache and a picture that failed is not tried again until Open rebuilds the index.
 */
#include "platform/io/SpriteLibrary.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/ImageCodec.h"
#include "platform/io/JsonMapper.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"

namespace hb {

SpriteLibrary& SpriteLibrary::Of(Engine& engine) {
  SpriteLibrary& library = engine.Facility<SpriteLibrary>();
  if (!library.opened_) library.Open((std::filesystem::path(engine.StreamingAssetsPath()) / "Art").string());
  return library;
}

void SpriteLibrary::Open(const std::string& folder) {
  // Set before anything can fail, so a missing or broken index is not read and logged again on
  // each call of Of.
  opened_ = true;
  folder_ = folder;
  index_.clear();
  missing_.clear();
  const std::filesystem::path file = std::filesystem::path(folder) / "art.json";
  // Read like every other file of the game's: a regular file within a bound, JSON within the
  // mapper's depth, so a FIFO or a damaged install cannot hang or crash the start.
  std::string text, why;
  std::optional<nlohmann::ordered_json> parsed;
  if (LocalFile::ReadText(file, kMaxIndexBytes, text))
    parsed = JsonMapper::Parse(text, &why);
  else
    why = text.empty() ? "missing" : text;
  // A failed read or parse becomes a JSON null, which the object check below rejects, so one
  // warning covers these cases and a file without a "sprites" object.
  const nlohmann::ordered_json index = parsed.value_or(nlohmann::ordered_json());
  if (!index.is_object() || !index.contains("sprites") || !index["sprites"].is_object()) {
    Log::Warning("Art index could not be read: " + file.string() + " (" + (why.empty() ? "no sprites" : why) +
                 "; widgets are drawn plain)");
    return;
  }
  for (const auto& [name, sprite] : index["sprites"].items()) {
    if (!sprite.is_object() || !sprite.contains("file") || !sprite["file"].is_string()) continue;
    Entry entry;
    entry.file = sprite["file"].get<std::string>();
    // A border that is not exactly four numbers is ignored and the entry keeps its default one;
    // the picture stays usable.
    if (const auto b = sprite.find("border");
        b != sprite.end() && b->is_array() && b->size() == 4 &&
        std::all_of(b->begin(), b->end(), [](const auto& v) { return v.is_number(); }))
      entry.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
    index_.emplace(name, std::move(entry));
  }
}

// Null means the index lacks the name; an entry with a null sprite means its picture failed. The
// pointer is into index_ and lasts until Open clears it.
SpriteLibrary::Entry* SpriteLibrary::Load(const std::string& name) {
  auto it = index_.find(name);
  if (it == index_.end()) return nullptr;
  Entry& entry = it->second;
  if (entry.sprite || entry.failed) return &entry;
  const std::filesystem::path file = std::filesystem::path(folder_) / entry.file;
  const LocalFile::Result read = LocalFile::Read(file, kMaxPictureBytes);
  std::optional<Texture2D> decoded;
  if (read.Ok()) decoded = ImageCodec::DecodeImage(read.bytes, name);
  if (!decoded) {
    entry.failed = true;
    Log::Warning("Art picture could not be read: " + file.string() + (read.Ok() ? "" : " (" + read.error + ")"));
    return &entry;
  }
  auto texture = std::make_shared<Texture2D>(std::move(*decoded));
  // Measured before the texture is moved into the sprite: a 64x32 picture gives {0, 0, 64, 32}.
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  entry.sprite = Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, name, entry.border);
  return &entry;
}

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) {
  Entry* entry = Load(name);
  // With an empty index this stays silent, or a failed Open would be followed by a warning for
  // each name.
  if (entry == nullptr && !index_.empty() && missing_.insert(name).second)
    Log::Warning("Art has no picture named " + name);
  return entry ? entry->sprite : nullptr;
}

std::shared_ptr<Texture2D> SpriteLibrary::Texture(const std::string& name) {
  std::shared_ptr<Sprite> sprite = Get(name);
  // The library's own texture: shared, and not to be changed by whoever draws it.
  return sprite ? std::const_pointer_cast<Texture2D>(sprite->texture()) : nullptr;
}

}  // namespace hb
