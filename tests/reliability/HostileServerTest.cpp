// Downloads from servers that misbehave on purpose: each download ends as the download routine
// says (the stall count, the retries, then null; or the finished request with its error) within
// its bound, and leaves no transfer running.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDataFolder.h"
#include "support/TestHttpServer.h"
#include "utils/DownloadFileUtil.h"
#include "utils/ResourceLoaderManager.h"

namespace {

using Velvora::Utils::DownloadFileUtil;
using Velvora::Utils::ResourceLoaderManager;
using WWW = std::shared_ptr<hb::WebRequest>;

TEST(HostileServer, EveryDownloadEndsWithinItsBound) {
  enum class Ends { Null, NullOrError };
  struct Case {
    const char* path;
    Ends ends;
  };
  const Case cases[] = {
      {"/silent", Ends::Null},                // no answer at all: the stall count fails every attempt
      {"/stall", Ends::Null},                 // headers, then nothing
      {"/drip/50/1000", Ends::Null},          // a byte a second: slower than the stall window
      {"/chunked-forever", Ends::Null},       // a chunked body that never ends
      {"/lie", Ends::NullOrError},            // 10 of 1000 promised bytes, then the connection closes
      {"/loop/a", Ends::NullOrError},         // redirects to itself
  };
  hbtest::TempDataFolder data;
  hbtest::TestHttpServer server;
  hb::Engine engine(hbtest::ConfigWithData(data));
  constexpr float kTimeout = 1;  // 11 checks without progress fail an attempt
  constexpr int kRetries = 1;

  for (const Case& c : cases) {
    std::vector<WWW> results;
    const auto start = std::chrono::steady_clock::now();
    DownloadFileUtil::Instance()->OnDownloadFile(server.Url(c.path), [&](WWW w) { results.push_back(w); }, {},
                                                 kTimeout, true, kRetries, 0);
    // Two attempts of 11 checks at 5 ms a frame take well under a second; 5 s is the bound.
    ASSERT_TRUE(hbtest::PumpUntil(engine, [&] { return !results.empty(); }, std::chrono::seconds(5),
                                  std::chrono::milliseconds(5)))
        << c.path << " never called back";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hbtest::PumpUntil(engine, [&, frames = 10]() mutable { return frames-- <= 0; });

    ASSERT_EQ(results.size(), 1u) << c.path;
    if (c.ends == Ends::Null)
      EXPECT_EQ(results[0], nullptr) << c.path;
    else
      EXPECT_TRUE(results[0] == nullptr || !results[0]->Error().empty()) << c.path << " handed over as good";
    EXPECT_LT(seconds, 5.0) << c.path;
    EXPECT_EQ(engine.Requests().InFlight(), 0) << c.path << ": a transfer is still running";
    EXPECT_EQ(ResourceLoaderManager::Instance()->GetWWW(server.Url(c.path)), nullptr) << c.path << " was cached";
  }
}

}  // namespace
