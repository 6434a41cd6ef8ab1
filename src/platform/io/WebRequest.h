// An asynchronous read of bytes from a path, a file:// URL or an http(s) URL.
//
//   auto request = WebRequest::Get(url);
//   co_await request->SendWebRequest();     // inside a routine; done on a later frame
//   if (request->GetResult() == WebRequest::Result::Success) use(request->Data());
//
// Its state changes only in the engine's request step, on the main thread, so what a component
// reads stays the same for the rest of the frame. A missing or unreadable file is an error with a
// message, never an empty success.
//
// http(s) runs on a worker thread of its own (libcurl); the request step copies its progress,
// byte count and outcome each frame. A body longer than MaxBytes() (kMaxResponseBytes unless the
// caller set less; declared or counted) ends the request as a DataProcessingError, so a hostile or
// broken server cannot fill memory. A local path is read only when it is a regular file within
// the same bound (see LocalFile): a FIFO, a device or a larger file is an error at once.
// Redirects are followed to http(s) URLs only. A request that nobody holds any more (its routine
// ended or was stopped) is cancelled: the engine's queue keeps only a weak reference, and
// dropping the last one stops and joins the transfer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Routine.h"
#include "platform/scene/Texture2D.h"

namespace hb {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
  // Room for any picture the image decoder takes (2 Mpixels, 8 MB even unpacked) and small files.
  static constexpr std::uint64_t kMaxResponseBytes = 16u << 20;

  static std::shared_ptr<WebRequest> Get(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // The largest body this request takes; set before sending it.
  void MaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }
  std::uint64_t MaxBytes() const { return maxBytes_; }

  // Starts the request with the current engine; the returned wait ends when it is done.
  WaitUntil SendWebRequest();
  // Ends a request in flight as a connection error "Request aborted" at the next request step.
  void Abort();
  // Aborts when still running and frees the bytes and the decoded texture.
  void Dispose();

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  Result GetResult() const { return result_; }
  const std::string& Error() const { return error_; }  // empty unless it failed
  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::string Text() const { return std::string(data_.begin(), data_.end()); }
  // 0..1; 1 once done. When the server gives no length it still rises while bytes arrive.
  float DownloadProgress() const { return done_ ? 1.0f : progress_; }
  std::uint64_t DownloadedBytes() const { return done_ ? data_.size() : receivedBytes_; }
  // The bytes of a successful request decoded as a PNG or JPEG picture (once, then kept); null
  // when the request has not succeeded or the bytes are no such picture.
  std::shared_ptr<Texture2D> Texture();

  // The local path a path or file:// URL names; empty for other URLs.
  static std::string LocalPathOf(const std::string& url);
  static bool IsHttpUrl(const std::string& url);

 private:
  friend class WebRequestQueue;
  struct HttpTransfer;  // the worker thread's side of an http(s) request

  explicit WebRequest(std::string url);

  void Start();
  void StartLocal();
  void SyncHttp();  // the request step's copy of the transfer's state
  void Complete(Result result, std::string error);

  std::string url_;
  std::uint64_t maxBytes_ = kMaxResponseBytes;
  bool started_ = false;
  bool aborted_ = false;
  bool done_ = false;
  float progress_ = 0;
  std::uint64_t receivedBytes_ = 0;
  Result result_ = Result::InProgress;
  std::string error_;
  std::vector<std::uint8_t> data_;
  bool textureDecoded_ = false;
  std::shared_ptr<Texture2D> texture_;
  // The outcome of a read, published by the next request step.
  Result pendingResult_ = Result::InProgress;
  std::string pendingError_;
  std::vector<std::uint8_t> pendingData_;
  std::unique_ptr<HttpTransfer> http_;
};

// The engine's list of requests in flight; Poll() is the frame's request step. It holds the
// requests weakly, so an abandoned one leaves the list and its transfer ends.
class WebRequestQueue {
 public:
  void Add(const std::shared_ptr<WebRequest>& request);
  void Poll();
  int InFlight() const { return static_cast<int>(requests_.size()); }

 private:
  std::vector<std::weak_ptr<WebRequest>> requests_;
};

}  // namespace hb
