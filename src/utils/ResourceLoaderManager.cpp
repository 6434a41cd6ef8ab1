#include "utils/ResourceLoaderManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "platform/io/ImageCodec.h"
#include "platform/io/Log.h"
#include "utils/DownloadFileUtil.h"
#include "utils/FileUtilities.h"

namespace Velvora::Utils {
namespace {

// A path as the path part of a file:// URL: the web request percent-decodes it, so every byte
// that is not plainly safe is written as %XX and odd names read back as themselves.
std::string FileUrlOf(const std::string& path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kDigits[c >> 4]);
      url.push_back(kDigits[c & 0x0F]);
    }
  }
  return url;
}

bool HasError(const ResourceLoaderManager::WWW& w) { return !w->Error().empty(); }

}  // namespace

// --- Downloads -----------------------------------------------------------------------------------

void ResourceLoaderManager::DownLoadTexture(const std::string& url, TextureCallback callback,
                                            std::function<void()> error, bool needRetry, int maxRetry, float wait) {
  if (url.empty()) {
    if (error) error();
    return;
  }
  if (auto found = dicTextureLoader.find(url); found != dicTextureLoader.end()) {
    if (callback) callback(found->second);
    return;
  }
  if (WWW cached = GetWWW(url)) {
    if (TexturePtr texture = cached->Texture()) {
      dicTextureLoader[url] = texture;
      if (callback) callback(texture);
    }
    return;
  }
  auto completion = [this, url, callback = std::move(callback), error = std::move(error), needRetry, maxRetry,
                     wait](const WWW& w) {
    if (w && !HasError(w)) {
      TexturePtr texture = w->Texture();
      // Bytes that are no picture give a null texture; it is not cached, so a later call asks again.
      if (texture) dicTextureLoader[url] = texture;
      if (callback) callback(texture);
      return;
    }
    if (!needRetry) return;
    if (maxRetry <= 0) {
      if (error) error();
      return;
    }
    int lowered = maxRetry - 1;
    DownLoadTexture(url, callback, error, true, lowered, wait);
    hb::Log::Error("retry: " + std::to_string(lowered));
  };
  DownloadFileUtil::Instance()->OnDownloadFile(
      url, completion, [](float) {}, 5, true, 3, wait);
}

void ResourceLoaderManager::DownloadSprite(const std::string& url, SpriteCallback callback) {
  if (url.empty()) return;
  if (auto found = dicSpriteLoader.find(url); found != dicSpriteLoader.end()) {
    if (callback) callback(found->second);
    return;
  }
  // A URL already in flight: the requester waits with the others and is called back with them.
  if (auto waiting = dicWait.find(url); waiting != dicWait.end()) {
    waiting->second.push_back(std::move(callback));
    return;
  }
  // A finished request already known to hold no picture would end without a word: no mark.
  if (WWW cached = GetWWW(url); cached && !dicTextureLoader.contains(url) && !cached->Texture()) return;
  dicWait[url].push_back(std::move(callback));

  auto completion = [this, url](const TexturePtr& texture) {
    if (!texture) {
      dicWait.erase(url);  // nothing to show; a later request starts afresh
      return;
    }
    const int width = texture->width();
    const int height = texture->height();
    // NOLINTBEGIN(bugprone-integer-division): the square starts on a whole pixel
    hb::Rect square = width > height ? hb::Rect{static_cast<float>(width / 2 - height / 2), 0,
                                                static_cast<float>(height), static_cast<float>(height)}
                                     : hb::Rect{0, static_cast<float>(height / 2 - width / 2),
                                                static_cast<float>(width), static_cast<float>(width)};
    // NOLINTEND(bugprone-integer-division)
    SpritePtr sprite = hb::Sprite::Create(texture, square, {0.5f, 0.5f});
    dicSpriteLoader[url] = sprite;
    // Take the waiting list out first: a callback may ask for this URL again.
    std::vector<SpriteCallback> waiting = std::move(dicWait[url]);
    dicWait.erase(url);
    for (auto& requester : waiting)
      if (requester) requester(sprite);
  };
  // needRetry with no retries left is a single attempt whose failure is reported, which is what
  // clears the mark; a download failure is otherwise silent here.
  DownLoadTexture(
      url, completion, [this, url] { dicWait.erase(url); }, true, 0, 0);
}

void ResourceLoaderManager::DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal) {
  std::string file = CacheFileName(url);
  if (url.empty()) return;
  std::string source = url;
  bool isLocal = false;
  if (cacheLocal && CheckExistCacheFile(file)) {
    source = GetPathFileCache(file);
    isLocal = true;
  }
  if (auto found = dicSpriteLoader.find(source); found != dicSpriteLoader.end()) {
    if (found->second) {
      if (callback) callback(found->second);
      return;
    }
    dicSpriteLoader.erase(found);
  }
  auto completion = [this, source, file, callback = std::move(callback), cacheLocal,
                     isLocal](const TexturePtr& texture) {
    if (!texture) return;
    SpritePtr sprite = hb::Sprite::Create(texture);
    dicSpriteLoader[source] = sprite;
    if (cacheLocal && !isLocal) SaveToLocalCacheFile(*texture, file);
    if (callback) callback(sprite);
  };
  DownLoadTexture(source, completion, {}, false, 0, 0);
}

// --- The local cache file ------------------------------------------------------------------------

std::string ResourceLoaderManager::CacheFileName(const std::string& url) {
  // A NUL ends the name here, as it would in the file system: otherwise "x.json\0.png" would pass
  // the ".png" rule and then be written as "x.json".
  std::string name = url.substr(0, url.find('\0'));
  // Of a URL only the path names the file: the query and the fragment (tokens, ids) and the user
  // information before the host (a password) never become part of a file name.
  if (const auto scheme = name.find("://"); scheme != std::string::npos) {
    name.erase(std::min(name.size(), name.find_first_of("?#", scheme)));
    const std::string::size_type authority = scheme + 3;
    const std::string::size_type path = name.find_first_of("/\\", authority);
    const std::string::size_type at = name.rfind('@', path == std::string::npos ? std::string::npos : path - 1);
    if (at != std::string::npos && at >= authority) name.erase(authority, at + 1 - authority);
  }
  // Backslash and "/" count as "," and the text is split at ",": the piece after the last of the three.
  const std::string::size_type cut = name.find_last_of("/\\,");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string ResourceLoaderManager::LocalCacheFilePath(const std::string& dataFolder, const std::string& file) {
  // Only the last piece of `file` is used, so ".." and separators cannot lead out of the folder;
  // a piece without ".png" gains it, so "." and ".." become plain names ("..png", "...png").
  std::string name = CacheFileName(file);
  if (name.find(".png") == std::string::npos) name += ".png";
  return dataFolder + "/" + name;
}

void ResourceLoaderManager::SaveToLocalCacheFile(const hb::Texture2D& tex, const std::string& file) {
  std::vector<std::uint8_t> png = hb::ImageCodec::EncodePng(tex);
  if (png.empty()) return;
  FileUtilities::SaveFile(png, LocalCacheFilePath(FileUtilities::GetWritableFolder(), file), true);
}

bool ResourceLoaderManager::CheckExistCacheFile(const std::string& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(LocalCacheFilePath(FileUtilities::GetWritableFolder(), file), ec);
}

std::string ResourceLoaderManager::GetPathFileCache(const std::string& file) {
  return FileUrlOf(LocalCacheFilePath(FileUtilities::GetWritableFolder(), file));
}

// --- The request cache ---------------------------------------------------------------------------

ResourceLoaderManager::WWW ResourceLoaderManager::GetWWW(const std::string& url) {
  auto found = dicResourceLoader.find(url);
  if (found == dicResourceLoader.end() || !found->second || HasError(found->second)) return nullptr;
  return found->second;
}

void ResourceLoaderManager::AddWWW(const std::string& key, const WWW& w) {
  if (w && !HasError(w)) dicResourceLoader[key] = w;
}

void ResourceLoaderManager::ClearWWW(const std::string& url) { dicResourceLoader.erase(url); }

// --- Freeing -------------------------------------------------------------------------------------

void ResourceLoaderManager::DisposeWWW(const std::string& url, const WWW& w) {
  if (!w) return;
  try {
    w->Dispose();  // frees its bytes and its decoded texture
    dicSpriteLoader.erase(url);
    dicTextureLoader.erase(url);
    dicResourceLoader.erase(url);
  } catch (const std::exception& e) {
    hb::Log::Error("Unload Resource Exception:" + url + e.what());
  }
}

void ResourceLoaderManager::RemoveTexture(const std::string& key) {
  try {
    auto found = dicTextureLoader.find(key);
    if (found == dicTextureLoader.end() || !found->second) return;
    dicTextureLoader.erase(found);
    dicResourceLoader.erase(key);
  } catch (const std::exception&) {
    hb::Log::Error("Unload Resource Not Find");
  }
}

void ResourceLoaderManager::FreeAudioAndAssetBundle() {
  try {
    std::vector<std::string> freed;
    for (auto& [key, w] : dicResourceLoader) {
      if (!w || HasError(w)) continue;
      if (key.find(".mp3") != std::string::npos) {
        w->Dispose();
        freed.push_back(key);
      }
    }
    for (const auto& key : freed) dicResourceLoader.erase(key);
  } catch (const std::exception& e) {
    hb::Log::Error(std::string("Unload Resource Exception:") + e.what());
  }
}

void ResourceLoaderManager::FreeMemory() {
  try {
    for (auto& [key, w] : dicResourceLoader)
      if (w) w->Dispose();
  } catch (const std::exception& e) {
    hb::Log::Error(std::string("Unload Resource Exception:") + e.what());
  }
  dicSpriteLoader.clear();
  dicTextureLoader.clear();
  dicResourceLoader.clear();
}

}  // namespace Velvora::Utils
