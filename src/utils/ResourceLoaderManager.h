// In-memory caches of finished requests, textures and sprites keyed by URL; sprites from
// downloaded images (square-cropped or whole); an optional PNG copy of an image in the data
// folder; freeing on demand.
//
//   ResourceLoaderManager::Instance()->DownLoadTexture(url, onTexture, onError, needRetry, maxRetry, wait)
//   ResourceLoaderManager::Instance()->DownloadSprite(url, onSprite)              largest centred square
//   ResourceLoaderManager::Instance()->DownloadSpriteDefault(url, onSprite, cacheLocal)   whole image
//
// Downloads go through DownloadFileUtil. The local cache file of a name is the name's last piece
// (see CacheFileName) with ".png" added unless it contains ".png", directly in the data folder.
// The engine has no asset bundles or streamed audio in requests, so freeing only drops requests,
// textures and sprites. Main thread only; the object lives until the process ends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/WebRequest.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "utils/Singleton.h"

namespace Velvora::Utils {

class ResourceLoaderManager : public Singleton<ResourceLoaderManager> {
 public:
  using WWW = std::shared_ptr<hb::WebRequest>;
  using TexturePtr = std::shared_ptr<hb::Texture2D>;
  using SpritePtr = std::shared_ptr<hb::Sprite>;
  using TextureCallback = std::function<void(TexturePtr)>;
  using SpriteCallback = std::function<void(SpritePtr)>;

  ResourceLoaderManager() = default;

  // Downloads (5-check-unit stall time-out, 3 download retries, request cached) unless the texture
  // or a finished request is cached. On failure with needRetry: error() once maxRetry is used up,
  // else one more DownLoadTexture with maxRetry - 1. Without needRetry a failure calls nothing.
  void DownLoadTexture(const std::string& url, TextureCallback callback, std::function<void()> error, bool needRetry,
                       int maxRetry, float wait);
  // Every requester of a URL in flight is called back once its sprite exists; a failed download
  // calls nobody and clears the URL's mark so a later request tries again.
  void DownloadSprite(const std::string& url, SpriteCallback callback);
  void DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal);

  void SaveToLocalCacheFile(const hb::Texture2D& tex, const std::string& file);
  bool CheckExistCacheFile(const std::string& file);
  std::string GetPathFileCache(const std::string& file);  // the file:// URL of the cache file
  // The cache file's path: the data folder + "/" + the name of `file`, always directly inside it.
  static std::string LocalCacheFilePath(const std::string& dataFolder, const std::string& file);
  // The last piece of a URL or path split at every "\", "/" and ","; never holds a separator. The
  // text ends at a NUL, and a URL ("scheme://...") loses its query, fragment and user information
  // first, so "http://user:pw@host/a/b.png?token=1" names "b.png".
  static std::string CacheFileName(const std::string& url);

  WWW GetWWW(const std::string& url);                 // a cached request without error, or null
  void AddWWW(const std::string& key, const WWW& w);  // only a request without error
  void ClearWWW(const std::string& url);
  std::map<std::string, WWW>& GetLoader() { return dicResourceLoader; }

  void DisposeWWW(const std::string& url, const WWW& w);
  void RemoveTexture(const std::string& key);
  void FreeAudioAndAssetBundle();
  void FreeMemory();  // all three caches end empty whatever happens

  // Read access for tools and tests.
  const std::map<std::string, TexturePtr>& Textures() const { return dicTextureLoader; }
  const std::map<std::string, SpritePtr>& Sprites() const { return dicSpriteLoader; }
  bool IsWaiting(const std::string& url) const { return dicWait.contains(url); }

 private:
  std::map<std::string, WWW> dicResourceLoader;
  std::map<std::string, TexturePtr> dicTextureLoader;
  std::map<std::string, SpritePtr> dicSpriteLoader;
  std::map<std::string, std::vector<SpriteCallback>> dicWait;
};

}  // namespace Velvora::Utils
