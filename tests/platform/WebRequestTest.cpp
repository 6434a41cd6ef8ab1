// Local web requests: they complete on a later frame and report failures as errors.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/scene/Engine.h"

namespace {

using hb::WebRequest;

// Reads local files through WebRequest from coroutines and checks both the outcome and the frame
// it arrives on. WriteTempFile makes the input, and Fetch starts a routine on a new Host that
// awaits the request and then notes the frame number. The test has to run frames itself before it
// reads the result. Failures must carry an error text and no data, so they cannot pass for an
// empty file.
struct Host : hb::Component {};

// The stream is a temporary that closes at the end of its statement, so the content is on file
// before the path is returned. The caller removes the file.
std::filesystem::path WriteTempFile(const std::string& name, const std::string& content) {
  auto path = std::filesystem::temp_directory_path() / ("hopbeat-webrequest-" + name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Sends `url` from a routine and returns the request once the routine has seen it finish.
std::shared_ptr<WebRequest> Fetch(hb::Engine& engine, const std::string& url, std::int64_t* doneFrame) {
  auto request = WebRequest::Get(url);
  Host& host = hb::GameObject::Create("h").AddComponent<Host>();
  // Everything is passed as a parameter, because the coroutine's frame keeps parameters, while
  // captures would be lost with the temporary lambda.
  host.StartCoroutine([](std::shared_ptr<WebRequest> r, hb::Engine& e, std::int64_t* frame) -> hb::Routine {
    co_await r->SendWebRequest();
    *frame = e.Clock().FrameCount();
  }(request, engine, doneFrame));
  // No frame is run here, so the request comes back still pending. The routine writes *doneFrame
  // later, so that variable must outlive the frames the caller runs.
  return request;
}

TEST(WebRequest, ReadsPathsAndFileUrlsOnALaterFrame) {
  // The space in the name matters: the same file is reached by a plain path, by a file URL with
  // the raw space and by one with %20, which has to be decoded.
  auto path = WriteTempFile("song bin", "\x01\x02\x03");
  hb::Engine engine;
  engine.Frame();
  for (const std::string& url : {path.string(), "file://" + path.string(),
                                 "file://" + std::string(path.parent_path()) + "/hopbeat-webrequest-song%20bin"}) {
    std::int64_t doneFrame = 0;
    std::int64_t sentFrame = engine.Clock().FrameCount();
    auto request = Fetch(engine, url, &doneFrame);
    EXPECT_FALSE(request->IsDone());
    engine.Run(3);
    ASSERT_TRUE(request->IsDone()) << url;
    EXPECT_EQ(request->GetResult(), WebRequest::Result::Success) << url << ": " << request->Error();
    EXPECT_EQ(request->Data(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_GT(doneFrame, sentFrame);
  }
  std::filesystem::remove(path);
}

TEST(WebRequest, MissingUnreadableAndUnsupportedAreErrorsNotEmptySuccesses) {
  hb::Engine engine;
  auto dir = std::filesystem::temp_directory_path();
  // Three different failures: a path that does not exist, a directory, which exists but cannot be
  // read as a file, and a scheme that is not supported.
  for (const std::string& url : {std::string("/nonexistent/hopbeat/Content_Sample.bin"), dir.string(),
                                 std::string("ftp://example.invalid/x.bin")}) {
    std::int64_t doneFrame = 0;
    auto request = Fetch(engine, url, &doneFrame);
    engine.Run(2);
    ASSERT_TRUE(request->IsDone()) << url;
    // Only "not Success" is required; which kind of failure it is stays open.
    EXPECT_NE(request->GetResult(), WebRequest::Result::Success) << url;
    EXPECT_FALSE(request->Error().empty()) << url;
    EXPECT_TRUE(request->Data().empty());
  }
}

// A local read takes only a regular file within the request's bound: a FIFO (which would block
// the frame forever) and a file past MaxBytes() fail at once, the bound inclusive.
TEST(WebRequest, ALocalReadIsBoundedAndTakesOnlyRegularFiles) {
  const auto fifo = std::filesystem::temp_directory_path() / ("hopbeat-webrequest-fifo-" + std::to_string(::getpid()));
  // mkfifo fails if the name already exists, so a leftover from an earlier run has to go first.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto tenBytes = WriteTempFile("ten", std::string(10, 'x'));
  hb::Engine engine;
  struct Case {
    std::string url;
    std::uint64_t maxBytes;
    bool read;
  };
  // Ten bytes under a limit of 10 are read and under 9 are refused. The FIFO gets the general
  // maximum, so its refusal comes from the kind of file and not from a tight limit.
  for (const Case& c : {Case{tenBytes.string(), 10, true}, Case{tenBytes.string(), 9, false},
                        Case{"file://" + fifo.string(), WebRequest::kMaxResponseBytes, false}}) {
    std::int64_t doneFrame = 0;
    auto request = WebRequest::Get(c.url);
    // Set before the routine starts, because the routine sends the request.
    request->MaxBytes(c.maxBytes);
    Host& host = hb::GameObject::Create("h").AddComponent<Host>();
    host.StartCoroutine([](std::shared_ptr<WebRequest> r, hb::Engine& e, std::int64_t* frame) -> hb::Routine {
      co_await r->SendWebRequest();
      *frame = e.Clock().FrameCount();
    }(request, engine, &doneFrame));
    engine.Run(2);
    ASSERT_TRUE(request->IsDone()) << c.url;
    EXPECT_EQ(request->GetResult() == WebRequest::Result::Success, c.read) << c.url << ": " << request->Error();
    // A file over the limit gives no bytes at all, not its first nine.
    EXPECT_EQ(request->Data().size(), c.read ? 10u : 0u) << c.url;
  }
  std::filesystem::remove(fifo);
  std::filesystem::remove(tenBytes);
}

}  // namespace
