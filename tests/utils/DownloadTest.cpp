// Downloads and the image cache against a local HTTP server: the stall time-out counted in
// checks, retries and the null after the last, the request and texture caches, sprite crops, the
// in-flight sprite requesters, the PNG cache file, and cache names that stay in the data folder.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "TestHttpServer.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/Log.h"
#include "utils/DownloadFileUtil.h"
#include "utils/GlobalData.h"
#include "utils/ResourceLoaderManager.h"

namespace {

using Velvora::Utils::DownloadFileUtil;
using Velvora::Utils::ResourceLoaderManager;
using WWW = std::shared_ptr<hb::WebRequest>;
namespace fs = std::filesystem;

class Downloads : public ::testing::Test {
 protected:
  Downloads() : engine(hb::test::ConfigWithData(data)) { Loader().FreeMemory(); }
  ~Downloads() override { Loader().FreeMemory(); }

  static ResourceLoaderManager& Loader() { return *ResourceLoaderManager::Instance(); }
  bool Pump(const std::function<bool()>& done) { return hb::test::PumpUntil(engine, done); }
  void PumpFrames(int frames) {
    hb::test::PumpUntil(engine, [&] { return frames-- <= 0; });
  }
  // How many requests the server has had for `path`.
  int Hits(const std::string& path) {
    auto request = hb::WebRequest::Get(server.Url("/hits" + path));
    request->SendWebRequest();
    if (!Pump([&] { return request->IsDone(); })) return -1;
    return std::stoi(request->Text());
  }

  hb::test::TempDataFolder data;
  hb::test::TestHttpServer server;
  hb::Engine engine;
};

TEST_F(Downloads, EmptyUrlCallsBackNullAtOnceWithoutARequest) {
  int calls = 0;
  WWW received = hb::WebRequest::Get("x");
  DownloadFileUtil::Instance()->OnDownloadFile(
      "", [&](WWW w) { ++calls, received = std::move(w); }, {}, 5, true, 3, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(received, nullptr);
  EXPECT_EQ(engine.Requests().InFlight(), 0);
}

TEST_F(Downloads, StallFailsAfterTenChecksPerTimeoutUnitThenRetriesThenGivesNull) {
  struct Case {
    const char* path;
    float secondTimeout;
    int maxRetry;
    int checksPerAttempt;  // unchanged checks that report progress before the one that fails
    int pausesPerAttempt;  // 0.05 s pauses, after every 21st unchanged check
  };
  for (const Case& c :
       {Case{"/stall/one", 1, 0, 10, 0}, Case{"/stall/negative", -2, 1, 10, 0}, Case{"/stall/five", 5, 3, 50, 2}}) {
    const int attempts = c.maxRetry + 1;
    std::vector<double> progressTimes;
    std::vector<WWW> results;
    DownloadFileUtil::Instance()->OnDownloadFile(
        server.Url(c.path), [&](const WWW& w) { results.push_back(w); },
        [&](float progress) {
          EXPECT_EQ(progress, 0.0f);
          progressTimes.push_back(engine.Clock().Time());
        },
        c.secondTimeout, true, c.maxRetry, 0);
    // Slower frames than elsewhere, so that even the shortest attempt has reached the server.
    ASSERT_TRUE(hb::test::PumpUntil(
        engine, [&] { return !results.empty(); }, std::chrono::seconds(10), std::chrono::milliseconds(5)))
        << c.path;
    PumpFrames(5);
    ASSERT_EQ(results.size(), 1u) << c.path;
    EXPECT_EQ(results[0], nullptr) << c.path;
    EXPECT_EQ(static_cast<int>(progressTimes.size()), attempts * c.checksPerAttempt) << c.path;
    int pauses = 0;
    for (std::size_t i = 1; i < progressTimes.size(); ++i)
      if (progressTimes[i] - progressTimes[i - 1] > 0.045) ++pauses;
    EXPECT_EQ(pauses, attempts * c.pausesPerAttempt) << c.path;
    EXPECT_EQ(Hits(c.path), attempts) << c.path;
    EXPECT_EQ(engine.Requests().InFlight(), 0) << "every attempt's transfer ends with it";
  }
}

TEST_F(Downloads, ProgressThatMovesKeepsASlowDownloadAlive) {
  std::vector<WWW> results;
  std::vector<float> progress;
  // 16 bytes 12 ms apart outlast the 31-check stall window many times over, but each one moves
  // the progress.
  DownloadFileUtil::Instance()->OnDownloadFile(
      server.Url("/drip/16/12"), [&](const WWW& w) { results.push_back(w); }, [&](float p) { progress.push_back(p); },
      3, false, 0, 0);
  ASSERT_TRUE(Pump([&] { return !results.empty(); }));
  ASSERT_NE(results[0], nullptr);
  EXPECT_TRUE(results[0]->Error().empty()) << results[0]->Error();
  EXPECT_EQ(results[0]->Data().size(), 16u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(Hits("/drip/16/12"), 1);
}

TEST_F(Downloads, FinishedRequestsAreHandedOverAndOnlyGoodOnesCached) {
  std::vector<WWW> results;
  auto keep = [&](const WWW& w) { results.push_back(w); };
  DownloadFileUtil::Instance()->OnDownloadFile(server.Url("/fail"), keep, {}, 5, true, 3, 0);
  DownloadFileUtil::Instance()->OnDownloadFile(server.Url("/bytes/5"), keep, {}, 5, true, 3, 0);
  ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
  std::map<std::string, WWW> byUrl;
  for (const WWW& w : results) byUrl[w->Url()] = w;
  EXPECT_NE(byUrl[server.Url("/fail")]->Error().find("500"), std::string::npos);  // handed over, not retried
  EXPECT_EQ(Loader().GetWWW(server.Url("/fail")), nullptr);
  EXPECT_EQ(Loader().GetWWW(server.Url("/bytes/5")), byUrl[server.Url("/bytes/5")]);

  // A cached request answers the next download at once, with progress 1, without the server.
  std::vector<float> progress;
  results.clear();
  DownloadFileUtil::Instance()->OnDownloadFile(
      server.Url("/bytes/5"), keep, [&](float p) { progress.push_back(p); }, 5, true, 3, 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], byUrl[server.Url("/bytes/5")]);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  EXPECT_EQ(Hits("/fail"), 1);
  EXPECT_EQ(Hits("/bytes/5"), 1);
}

TEST_F(Downloads, TexturesAreCachedAndFailedOnesRetriedOnlyWhenAsked) {
  const std::string url = server.Url("/image/6x4.png");
  ResourceLoaderManager::TexturePtr first;
  Loader().DownLoadTexture(
      url, [&](auto t) { first = t; }, {}, false, 0, 0);
  ASSERT_TRUE(Pump([&] { return first != nullptr; }));
  EXPECT_EQ(first->width(), 6);
  EXPECT_EQ(first->height(), 4);
  ResourceLoaderManager::TexturePtr second;
  Loader().DownLoadTexture(
      url, [&](auto t) { second = t; }, {}, false, 0, 0);
  EXPECT_EQ(second, first);  // at once, from the cache
  EXPECT_EQ(engine.Requests().InFlight(), 0);

  // With the texture gone but the request kept, the texture comes from the cached request.
  const std::string other = server.Url("/image/2x2.png");
  std::vector<WWW> fetched;
  DownloadFileUtil::Instance()->OnDownloadFile(
      other, [&](const WWW& w) { fetched.push_back(w); }, {}, 5, true, 0, 0);
  ASSERT_TRUE(Pump([&] { return !fetched.empty(); }));
  ResourceLoaderManager::TexturePtr fromRequest;
  Loader().DownLoadTexture(
      other, [&](auto t) { fromRequest = t; }, {}, false, 0, 0);
  ASSERT_NE(fromRequest, nullptr);
  EXPECT_EQ(Loader().Textures().at(other), fromRequest);
  EXPECT_EQ(Hits("/image/6x4.png"), 1);
  EXPECT_EQ(Hits("/image/2x2.png"), 1);

  hb::LogCapture log;
  int errors = 0, textures = 0;
  Loader().DownLoadTexture(
      server.Url("/fail"), [&](auto) { ++textures; }, [&] { ++errors; }, true, 2, 0);
  ASSERT_TRUE(Pump([&] { return errors > 0; }));
  PumpFrames(5);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(textures, 0);
  EXPECT_EQ(log.Lines(hb::LogType::Error), (std::vector<std::string>{"retry: 1", "retry: 0"}));
  EXPECT_EQ(Hits("/fail"), 3);

  Loader().DownLoadTexture(
      server.Url("/missing"), [&](auto) { ++textures; }, [&] { ++errors; }, false, 2, 0);
  ASSERT_TRUE(Pump([&] { return Hits("/missing") == 1 && engine.Requests().InFlight() == 0; }));
  PumpFrames(5);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(textures, 0);

  Loader().DownLoadTexture(
      "", {}, [&] { ++errors; }, false, 0, 0);
  EXPECT_EQ(errors, 2);
}

TEST_F(Downloads, SpritesAreTheLargestCentredSquare) {
  struct Case {
    const char* path;
    hb::Rect rect;
  };
  for (const Case& c : {Case{"/image/300x200.png", {50, 0, 200, 200}}, Case{"/image/200x301.png", {0, 50, 200, 200}},
                        Case{"/image/301x200.png", {50, 0, 200, 200}}, Case{"/image/5x5.png", {0, 0, 5, 5}}}) {
    ResourceLoaderManager::SpritePtr sprite;
    Loader().DownloadSprite(server.Url(c.path), [&](auto s) { sprite = s; });
    // Frames at about real-time pace: the sprite download's stall time-out is in game seconds, and a
    // loaded machine may serve a picture slower than eight times faster than real time allows.
    ASSERT_TRUE(hb::test::PumpUntil(
        engine, [&] { return sprite != nullptr; }, std::chrono::seconds(15), std::chrono::milliseconds(16)))
        << c.path;
    EXPECT_EQ(sprite->rect(), c.rect) << c.path;
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    // The server's pixel (x, y) is (x, y, 7): the square starts where the rect says.
    hb::Color corner = sprite->texture()->GetPixel(static_cast<int>(c.rect.x), static_cast<int>(c.rect.y));
    EXPECT_EQ(corner.r, c.rect.x / 255.0f);
    EXPECT_EQ(corner.g, c.rect.y / 255.0f);
    EXPECT_EQ(Loader().Sprites().at(server.Url(c.path)), sprite);
  }
}

TEST_F(Downloads, EveryRequesterOfASpriteInFlightIsCalledBackOnce) {
  const std::string url = server.Url("/image/8x4.png");
  std::vector<ResourceLoaderManager::SpritePtr> got(3);
  std::vector<int> calls(3, 0);
  for (int i = 0; i < 3; ++i) Loader().DownloadSprite(url, [&, i](auto s) { got[i] = s, ++calls[i]; });
  Loader().DownloadSprite(url, {});  // a requester without a callback waits too
  EXPECT_TRUE(Loader().IsWaiting(url));
  ASSERT_TRUE(Pump([&] { return calls[2] > 0; }));
  PumpFrames(5);
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 1}));
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[1], got[0]);
  EXPECT_EQ(got[2], got[0]);
  EXPECT_FALSE(Loader().IsWaiting(url));
  EXPECT_EQ(Hits("/image/8x4.png"), 1);
}

TEST_F(Downloads, AFailedSpriteCallsNobodyAndClearsItsMark) {
  struct Case {
    const char* path;
    bool downloadsAgain;  // false: the finished request is cached and known to hold no picture
  };
  for (const Case& c : {Case{"/fail", true}, Case{"/bytes/40", false}}) {
    const std::string url = server.Url(c.path);
    int calls = 0;
    Loader().DownloadSprite(url, [&](auto) { ++calls; });
    Loader().DownloadSprite(url, [&](auto) { ++calls; });
    ASSERT_TRUE(Pump([&] { return !Loader().IsWaiting(url); })) << c.path;
    PumpFrames(5);
    EXPECT_EQ(calls, 0) << c.path;
    // Not stuck: a later request is not left waiting on the old mark.
    Loader().DownloadSprite(url, [&](auto) { ++calls; });
    EXPECT_EQ(Loader().IsWaiting(url), c.downloadsAgain) << c.path;
    ASSERT_TRUE(Pump([&] { return !Loader().IsWaiting(url); })) << c.path;
    PumpFrames(5);
    EXPECT_EQ(calls, 0) << c.path;
    EXPECT_EQ(Hits(c.path), c.downloadsAgain ? 2 : 1) << c.path;
  }
}

TEST_F(Downloads, TheLocalPngCopyIsWrittenOnceAndThenRead) {
  const std::string url = server.Url("/image/4x3");  // a name without ".png"
  const fs::path cacheFile = data.Path() / "4x3.png";
  ResourceLoaderManager::SpritePtr sprite;
  Loader().DownloadSpriteDefault(
      url, [&](auto s) { sprite = s; }, true);
  ASSERT_TRUE(Pump([&] { return sprite != nullptr; }));
  EXPECT_EQ(sprite->rect(), (hb::Rect{0, 0, 4, 3}));
  ASSERT_TRUE(fs::is_regular_file(cacheFile));
  std::ifstream in(cacheFile, std::ios::binary);
  std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoded = hb::ImageCodec::DecodeImage(written);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Pixels(), sprite->texture()->Pixels());

  // Replace the copy with a different picture: the next call must show it and leave it alone.
  hb::Texture2D marker(2, 2);
  marker.SetPixel(1, 1, {1, 0, 0, 1});
  const auto markerPng = hb::ImageCodec::EncodePng(marker);
  std::ofstream(cacheFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(markerPng.data()), static_cast<std::streamsize>(markerPng.size()));
  ResourceLoaderManager::SpritePtr local;
  Loader().DownloadSpriteDefault(
      url, [&](auto s) { local = s; }, true);
  ASSERT_TRUE(Pump([&] { return local != nullptr; }));
  EXPECT_EQ(local->rect(), (hb::Rect{0, 0, 2, 2}));
  EXPECT_EQ(local->texture()->Pixels(), marker.Pixels());
  std::ifstream again(cacheFile, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
            markerPng);
  EXPECT_EQ(Hits("/image/4x3"), 1);

  // Without cacheLocal nothing is written.
  ResourceLoaderManager::SpritePtr plain;
  Loader().DownloadSpriteDefault(
      server.Url("/image/5x2"), [&](auto s) { plain = s; }, false);
  ASSERT_TRUE(Pump([&] { return plain != nullptr; }));
  EXPECT_FALSE(fs::exists(data.Path() / "5x2.png"));
}

TEST_F(Downloads, CacheFileNamesStayDirectlyInTheDataFolder) {
  const fs::path folder = fs::path(data.Str()).lexically_normal();
  for (const std::string& url :
       std::vector<std::string>{"..", ".", "", "http://h/a/..", "http://h/a/", "http://h/x\\..\\..\\etc\\passwd",
                                "a,..", "../../outside", "http://h/img.php?id=1&to=../../x", "http://h/%2e%2e%2fup.png",
                                "http://h/odd name #1%.png", "x/.png", std::string("nul\0byte", 8)}) {
    const std::string path = ResourceLoaderManager::LocalCacheFilePath(data.Str(), url);
    const fs::path normal = fs::path(path).lexically_normal();
    EXPECT_EQ(normal.parent_path(), folder) << url;
    EXPECT_NE(normal.filename(), "..") << url;
    EXPECT_NE(normal.filename(), ".") << url;
    EXPECT_NE(normal.filename().string().find(".png"), std::string::npos) << url;
    EXPECT_EQ(ResourceLoaderManager::CacheFileName(url).find_first_of("/\\,"), std::string::npos) << url;
  }
  // An odd name survives the trip through its file:// URL.
  hb::Texture2D picture(3, 1);
  picture.SetPixel(2, 0, {0, 1, 0, 1});
  const std::string odd = "odd name #1%20?.png";
  Loader().SaveToLocalCacheFile(picture, odd);
  EXPECT_TRUE(Loader().CheckExistCacheFile(odd));
  EXPECT_TRUE(fs::is_regular_file(data.Path() / odd));
  auto request = hb::WebRequest::Get(Loader().GetPathFileCache(odd));
  request->SendWebRequest();
  ASSERT_TRUE(Pump([&] { return request->IsDone(); }));
  ASSERT_NE(request->Texture(), nullptr) << request->Error();
  EXPECT_EQ(request->Texture()->Pixels(), picture.Pixels());
  EXPECT_EQ(std::distance(fs::directory_iterator(data.Path()), fs::directory_iterator()), 1);
}

// A URL's user information, query and fragment never reach a file name (they carry passwords and
// tokens), and a NUL ends the name before the ".png" rule looks at it: "x.json\0.png" must not
// write x.json.
TEST_F(Downloads, CacheFileNamesKeepNoUserInfoOrQueryAndEndAtANul) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://user:secret@h/a/b.png?token=s3cr3t#part", "b.png"},
      {"https://user:secret@host", "host"},
      {"https://user:secret@host:8080?login=me", "host:8080"},
      {"http://h/img?next=user:pw@evil/x", "img"},
      {"http://h/a.png#x/y", "a.png"},
      {"http://user@h\\dir\\pic.png", "pic.png"},
      {std::string("http://h/ad_network.json\0.png", 29), "ad_network.json"},
      {"odd name #1%20?.png", "odd name #1%20?.png"},  // a name, not a URL: kept as it is
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(ResourceLoaderManager::CacheFileName(url), name) << url;
  EXPECT_EQ(ResourceLoaderManager::LocalCacheFilePath("/data", std::string("http://h/ad_network.json\0.png", 29)),
            "/data/ad_network.json.png");

  std::string url = server.Url("/image/3x2.png?token=s3cr3t");
  url.insert(url.find("://") + 3, "user:secret@");
  ResourceLoaderManager::SpritePtr sprite;
  Loader().DownloadSpriteDefault(
      url, [&](auto s) { sprite = s; }, true);
  ASSERT_TRUE(Pump([&] { return sprite != nullptr; }));
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(data.Path())) written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"3x2.png"});
}

TEST_F(Downloads, FreeingEmptiesTheCaches) {
  std::vector<WWW> results;
  auto keep = [&](const WWW& w) { results.push_back(w); };
  const std::string song = server.Url("/bytes/7?name=song.mp3");
  ResourceLoaderManager::SpritePtr sprite;
  DownloadFileUtil::Instance()->OnDownloadFile(song, keep, {}, 5, true, 0, 0);
  Loader().DownloadSprite(server.Url("/image/2x2.png"), [&](auto s) { sprite = s; });
  ASSERT_TRUE(Pump([&] { return results.size() == 1 && sprite; }));
  ASSERT_EQ(Loader().GetLoader().size(), 2u);

  Loader().FreeAudioAndAssetBundle();  // only the ".mp3" request goes
  EXPECT_EQ(Loader().GetLoader().count(song), 0u);
  EXPECT_TRUE(results[0]->Data().empty());  // disposed
  EXPECT_EQ(Loader().GetLoader().size(), 1u);

  const std::string image = server.Url("/image/2x2.png");
  Loader().RemoveTexture(image);
  EXPECT_EQ(Loader().Textures().count(image), 0u);
  EXPECT_TRUE(Loader().GetLoader().empty());
  EXPECT_EQ(Loader().Sprites().count(image), 1u);  // sprites are not textures

  Loader().FreeMemory();
  EXPECT_TRUE(Loader().Sprites().empty());
  EXPECT_TRUE(Loader().Textures().empty());
  EXPECT_TRUE(Loader().GetLoader().empty());

  WWW w = hb::WebRequest::Get(image);
  Loader().AddWWW(image, w);  // not done: no error yet, so it is kept
  Loader().DisposeWWW(image, w);
  EXPECT_TRUE(Loader().GetLoader().empty());
}

TEST_F(Downloads, TheDownloaderOutlivesItsScene) {
  DownloadFileUtil* util = DownloadFileUtil::Instance();
  EXPECT_EQ(util->GetGameObject().Name(), "[@DownloadFileUtil]");
  engine.Frame();
  EXPECT_NE(util->GetComponent<Velvora::Utils::GlobalData>(), nullptr);
  EXPECT_EQ(&util->GetGameObject().GetScene(), &engine.PersistentScene());
  EXPECT_EQ(DownloadFileUtil::Instance(), util);
}

}  // namespace
