// An asynchronous read of bytes from a path, a file:// URL or (later) an http(s) URL.
//
//   auto request = WebRequest::Get(url);
//   co_await request->SendWebRequest();     // inside a routine; done on a later frame
//   if (request->GetResult() == WebRequest::Result::Success) use(request->Data());
//
// Its state changes only in the engine's request step, on the main thread, so what a component
// reads stays the same for the rest of the frame. A missing or unreadable file is an error with a
// message, never an empty success.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"

namespace hb {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  static std::shared_ptr<WebRequest> Get(std::string url);

  // Starts the request with the current engine; the returned wait ends when it is done.
  WaitUntil SendWebRequest();
  void Abort();

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  Result GetResult() const { return result_; }
  const std::string& Error() const { return error_; }  // empty unless it failed
  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::string Text() const { return std::string(data_.begin(), data_.end()); }
  float DownloadProgress() const { return done_ ? 1.0f : progress_; }
  std::uint64_t DownloadedBytes() const { return data_.size(); }

  // The local path a path or file:// URL names; empty for other URLs.
  static std::string LocalPathOf(const std::string& url);

 private:
  friend class WebRequestQueue;
  explicit WebRequest(std::string url) : url_(std::move(url)) {}

  void StartLocal();
  void Complete(Result result, std::string error);

  std::string url_;
  bool started_ = false;
  bool done_ = false;
  float progress_ = 0;
  Result result_ = Result::InProgress;
  std::string error_;
  std::vector<std::uint8_t> data_;
  // The outcome of a local read, published by the next request step.
  Result pendingResult_ = Result::InProgress;
  std::string pendingError_;
  std::vector<std::uint8_t> pendingData_;
};

// The engine's list of requests in flight; Poll() is the frame's request step.
class WebRequestQueue {
 public:
  void Add(std::shared_ptr<WebRequest> request);
  void Poll();
  int InFlight() const { return static_cast<int>(requests_.size()); }

 private:
  std::vector<std::shared_ptr<WebRequest>> requests_;
};

}  // namespace hb
