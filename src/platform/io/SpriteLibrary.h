// The pictures the build's art tool drew, read by name from the folder Art of the streaming
// assets: its index art.json names each picture's PNG file and, for panels and buttons, the
// nine-slice border. Each picture is decoded once per engine (the library is an engine facility)
// and shared by every scene; sprites and textures from it are not to be changed.
//
//   hb::SpriteLibrary& art = hb::SpriteLibrary::Of(engine);
//   std::shared_ptr<hb::Sprite> star = art.Get("star_full");       // null when it is missing
//   std::shared_ptr<hb::Texture2D> tile = art.Texture("pattern0");
//
// A missing folder, index or picture is bad content, not a programming error: it is logged once
// and reads as null, and the caller draws a plain coloured widget instead.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"

namespace hb {

class Engine;

class SpriteLibrary {
 public:
  static SpriteLibrary& Of(Engine& engine);  // the engine's, reading <streaming assets>/Art

  // Reads the index of `folder`, dropping what was read before (Of opens the engine's once).
  void Open(const std::string& folder);
  const std::string& Folder() const { return folder_; }

  std::shared_ptr<Sprite> Get(const std::string& name);
  std::shared_ptr<Texture2D> Texture(const std::string& name);
  bool Has(const std::string& name) const { return index_.contains(name); }

 private:
  struct Entry {
    std::string file;
    SpriteBorder border;
    std::shared_ptr<Sprite> sprite;  // decoded on first use
    bool failed = false;
  };
  Entry* Load(const std::string& name);

  static constexpr std::uint64_t kMaxIndexBytes = 1 << 20;     // the index is a few kilobytes
  static constexpr std::uint64_t kMaxPictureBytes = 16 << 20;  // the largest picture is well under 1 MiB

  std::string folder_;
  bool opened_ = false;
  std::map<std::string, Entry> index_;
  std::set<std::string> missing_;  // names asked for that the index lacks, each logged once
};

}  // namespace hb
