// Downloads from servers that misbehave on purpose: each download ends as the download routine
// says (the stall count, the retries, then null; or the finished request with its error) within
// its bound, and leaves no transfer running.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "ResidentMemory.h"
#include "TempDataFolder.h"
#include "TestHttpServer.h"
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
      {"/silent", Ends::Null},           // no answer at all: the stall count fails every attempt
      {"/stall", Ends::Null},            // headers, then nothing
      {"/drip/50/1000", Ends::Null},     // a byte a second: slower than the stall window
      {"/chunked-forever", Ends::Null},  // a chunked body that never ends
      {"/lie", Ends::NullOrError},       // 10 of 1000 promised bytes, then the connection closes
      {"/loop/a", Ends::NullOrError},    // redirects to itself
  };
  hb::test::TempDataFolder data;
  hb::test::TestHttpServer server;
  hb::Engine engine(hb::test::ConfigWithData(data));
  constexpr float kTimeout = 1;  // 11 checks without progress fail an attempt
  constexpr int kRetries = 1;

  for (const Case& c : cases) {
    std::vector<WWW> results;
    const auto start = std::chrono::steady_clock::now();
    DownloadFileUtil::Instance()->OnDownloadFile(
        server.Url(c.path), [&](const WWW& w) { results.push_back(w); }, {}, kTimeout, true, kRetries, 0);
    // Two attempts of 11 checks at 5 ms a frame take well under a second; 5 s is the bound.
    ASSERT_TRUE(hb::test::PumpUntil(
        engine, [&] { return !results.empty(); }, std::chrono::seconds(5), std::chrono::milliseconds(5)))
        << c.path << " never called back";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hb::test::PumpUntil(engine, [&, frames = 10]() mutable { return frames-- <= 0; });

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

// Servers that send too much, or too little for ever: each download ends as the routine says and
// memory stays flat over the run. A body is held in memory whole, so the limit on a response
// (WebRequest::kMaxResponseBytes) is what bounds the peak.
TEST(HostileServer, MemoryStaysFlatWhileHostileDownloadsRunAndRetry) {
  struct Case {
    const char* path;
    bool tooLarge;  // ends with the limit's error
  };
  const Case cases[] = {
      {"/huge/268435456", true},       // 256 MB, declared: refused before the body
      {"/endless", true},              // a chunked body at full speed that never ends: stopped at the limit
      {"/claim/1000000000000", true},  // claims a terabyte, sends a byte a second
      {"/chunked-forever", false},     // one chunk, then nothing: the stall count
      {"/lie", false},                 // 10 of 1000 promised bytes
      {"/drip/50/1000", false},        // a byte a second
      {"/huge/1048576", false},        // 1 MB: fine, handed over whole
  };
  hb::test::TempDataFolder data;
  hb::test::TestHttpServer server;
  hb::Engine engine(hb::test::ConfigWithData(data));
  constexpr float kTimeout = 1;
  constexpr int kRetries = 2;  // three attempts: a retry must not add to what the last one kept

  auto download = [&](const std::string& path, long* peak) {
    std::vector<WWW> results;
    DownloadFileUtil::Instance()->OnDownloadFile(
        server.Url(path), [&](const WWW& w) { results.push_back(w); }, {}, kTimeout, false, kRetries, 0);
    const bool ended = hb::test::PumpUntil(
        engine,
        [&] {
          *peak = std::max(*peak, hb::test::ResidentKilobytes());
          return !results.empty();
        },
        std::chrono::seconds(20), std::chrono::milliseconds(5));
    return ended && results.size() == 1 ? results[0] : WWW{};
  };
  long unused = 0;
  ASSERT_NE(download("/bytes/1000", &unused), nullptr);  // libcurl and the worker are warmed up
  const long before = hb::test::ResidentKilobytes();
  long peak = before;
  // Twice through the list: what the first round leaves may be the allocator's to keep, but the
  // second must add nothing to it.
  std::vector<long> afterRound;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      const auto start = std::chrono::steady_clock::now();
      WWW w = download(c.path, &peak);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, 15.0);
      if (c.tooLarge) {
        // Refused on the first attempt: the routine hands over the finished request with its error.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetResult(), hb::WebRequest::Result::DataProcessingError);
        EXPECT_NE(w->Error().find("larger than"), std::string::npos) << w->Error();
        EXPECT_TRUE(w->Data().empty());
      } else if (std::string(c.path) == "/huge/1048576") {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Data().size(), 1048576u);
      } else {
        EXPECT_TRUE(w == nullptr || !w->Error().empty()) << "handed over as good";
      }
      w.reset();
      hb::test::PumpUntil(engine, [&, frames = 10]() mutable { return frames-- <= 0; });
      EXPECT_EQ(engine.Requests().InFlight(), 0) << "a transfer is still running";
    }
    ::malloc_trim(0);  // what the allocator kept for later is not what the downloads hold
    afterRound.push_back(hb::test::ResidentKilobytes());
  }
  std::printf("hostile downloads: resident %ld KB before, %ld KB peak, %ld KB and %ld KB after each round\n", before,
              peak, afterRound[0], afterRound[1]);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer keeps freed memory in quarantine
  // One body at the limit, for a moment the buffer it outgrew, and what the allocator still holds
  // from the round before: a few times the limit, where the 256 MB and the endless bodies would
  // take all they could.
  const long limitKb = static_cast<long>(hb::WebRequest::kMaxResponseBytes / 1024);
  EXPECT_LT(peak - before, 4 * limitKb) << "more than a few responses' worth at a time";
  EXPECT_LT(afterRound[0] - before, 16 * 1024);
  EXPECT_LT(afterRound[1] - afterRound[0], 2 * 1024) << "the second round added to what the first left";
#endif
}

}  // namespace
