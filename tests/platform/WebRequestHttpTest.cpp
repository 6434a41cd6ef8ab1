// http(s) web requests against a local server: bytes, progress while they arrive, errors that are
// never successes, redirects only to http(s), cancelling when abandoned, textures.
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "platform/scene/Engine.h"

namespace {

using hb::WebRequest;
using namespace std::chrono_literals;

// Sends web requests to a test server and checks the result, error, data and texture they end
// with. The fixture gives each test its own server and engine: Send starts a request and returns
// at once, and Finish pumps the engine until the request is done. Results are read after that,
// except where a test watches progress or cancels. Host is an empty component that gives a
// coroutine something to run on.
struct Host : hb::Component {};

class WebRequestHttp : public ::testing::Test {
 protected:
  std::shared_ptr<WebRequest> Send(const std::string& url) {
    auto request = WebRequest::Get(url);
    request->SendWebRequest();
    return request;
  }
  // False means the request was still unfinished when PumpUntil gave up, so callers assert on it
  // before reading results.
  bool Finish(const std::shared_ptr<WebRequest>& request) {
    return hb::test::PumpUntil(engine, [&] { return request->IsDone(); });
  }
  // Declared before the engine and so destroyed after it: the server is still there while the
  // engine shuts down.
  hb::test::TestHttpServer server;
  hb::Engine engine;
};

TEST_F(WebRequestHttp, DownloadsBytesAndReportsProgressWhileTheyArrive) {
  auto big = Send(server.Url("/bytes/300000"));
  ASSERT_TRUE(Finish(big));
  ASSERT_EQ(big->GetResult(), WebRequest::Result::Success) << big->Error();
  ASSERT_EQ(big->Data().size(), 300000u);
  // The server's byte i is i % 256; 255 and 256 lie on either side of the first wrap, and 299999
  // is the last byte.
  for (std::size_t i : {0u, 255u, 256u, 299999u}) EXPECT_EQ(big->Data()[i], i % 256);
  EXPECT_EQ(big->DownloadProgress(), 1.0f);
  EXPECT_EQ(big->DownloadedBytes(), 300000u);

  auto drip = Send(server.Url("/drip/8/50"));
  std::vector<float> progress;
  std::vector<std::uint64_t> bytes;
  // The condition doubles as the sampler: whenever it is called before the end, it records
  // progress and byte count, then asks for more pumping.
  ASSERT_TRUE(hb::test::PumpUntil(engine, [&] {
    if (drip->IsDone()) return true;
    progress.push_back(drip->DownloadProgress());
    bytes.push_back(drip->DownloadedBytes());
    return false;
  }));
  EXPECT_EQ(drip->GetResult(), WebRequest::Result::Success) << drip->Error();
  // Also guards the back() calls below, which are undefined on an empty vector.
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::is_sorted(bytes.begin(), bytes.end()));
  EXPECT_GE(std::set<float>(progress.begin(), progress.end()).size(), 4u);  // it moved in steps
  EXPECT_LT(progress.back(), 1.0f);
  // Equality is allowed: the last byte may have arrived before the request counts as done.
  EXPECT_LE(bytes.back(), 8u);
}

TEST_F(WebRequestHttp, FailuresAreErrorsWithoutData) {
  struct Case {
    std::string url;
    WebRequest::Result result;
    std::string errorPart;
  };
  // An answer with an HTTP error status is a ProtocolError; a transfer that breaks off, is refused
  // or is sent to a disallowed scheme is a ConnectionError.
  const std::vector<Case> cases = {
      {server.Url("/fail"), WebRequest::Result::ProtocolError, "500"},
      {server.Url("/missing"), WebRequest::Result::ProtocolError, "404"},
      {server.Url("/lie"), WebRequest::Result::ConnectionError, ""},  // fewer bytes than announced
      {server.Url("/redirect?to=file:///etc/hostname"), WebRequest::Result::ConnectionError, ""},
      {"http://127.0.0.1:1/refused", WebRequest::Result::ConnectionError, ""},
  };
  for (const Case& c : cases) {
    auto request = Send(c.url);
    ASSERT_TRUE(Finish(request)) << c.url;
    EXPECT_EQ(request->GetResult(), c.result) << c.url << ": " << request->Error();
    EXPECT_FALSE(request->Error().empty()) << c.url;
    EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
    // Whatever arrived before the failure must not be handed out, so a caller cannot mistake part
    // of a file for the whole.
    EXPECT_TRUE(request->Data().empty()) << c.url;
    EXPECT_EQ(request->Texture(), nullptr);
  }
}

TEST_F(WebRequestHttp, FollowsRedirectsToHttp) {
  auto request = Send(server.Url("/redirect?to=" + server.Url("/bytes/3")));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request->GetResult(), WebRequest::Result::Success) << request->Error();
  EXPECT_EQ(request->Data(), (std::vector<std::uint8_t>{0, 1, 2}));
}

TEST_F(WebRequestHttp, AnAbandonedRequestIsCancelledAndAnAbortedOneEnds) {
  // The server holds /stall for 20 s; only a cancelled transfer lets go at once.
  std::weak_ptr<WebRequest> watched;
  hb::GameObject& object = hb::GameObject::Create("downloader");
  // The lambda captures nothing and takes parameters, because parameters are kept in the
  // coroutine's frame, while captures would die with the temporary lambda. The weak pointer lets
  // the test watch the request without keeping it alive.
  object.AddComponent<Host>().StartCoroutine([](std::weak_ptr<WebRequest>& out, std::string url) -> hb::Routine {
    auto request = WebRequest::Get(url);
    out = request;
    co_await request->SendWebRequest();
  }(watched, server.Url("/stall")));
  engine.Run(5);
  // The routine still holds the request here; otherwise the expiry checked below would prove
  // nothing.
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(engine.Requests().InFlight(), 1);

  auto before = std::chrono::steady_clock::now();
  engine.DestroyImmediate(object);  // stops its routine, which held the only reference
  engine.Frame();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(engine.Requests().InFlight(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);

  auto aborted = Send(server.Url("/stall"));
  engine.Run(3);
  // The test keeps its own reference this time, so it is Abort() that ends the transfer and not
  // the loss of the last owner.
  aborted->Abort();
  engine.Frame();
  ASSERT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->GetResult(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(aborted->Error(), "Request aborted");
}

TEST_F(WebRequestHttp, DecodesDownloadedImagesIntoTextures) {
  // Both requests are sent before either is awaited, so they can be in flight together.
  auto image = Send(server.Url("/image/3x2.png"));
  auto notImage = Send(server.Url("/bytes/64"));
  ASSERT_TRUE(Finish(image));
  ASSERT_TRUE(Finish(notImage));
  auto texture = image->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  // Four bytes a pixel, row by row: (1 * 3 + 2) * 4 = 20 is the red byte of pixel (2, 1), and 21
  // is its green.
  EXPECT_EQ(texture->Pixels()[(1 * 3 + 2) * 4 + 0], 2);  // pixel (2, 1) is (2, 1, 7, 255)
  EXPECT_EQ(texture->Pixels()[(1 * 3 + 2) * 4 + 1], 1);
  EXPECT_EQ(image->Texture(), texture);  // decoded once
  // The download itself worked, but its bytes are not an image, so there is no texture.
  EXPECT_EQ(notImage->Texture(), nullptr);
}

}  // namespace
