/*
 * Takes a request through its stages: SendWebRequest queues it once, Add has the file read into
 * the pending fields, and Poll publishes them through Complete and drops the request from the
 * queue. Abort writes to the pending fields as well, so a request aborted after sending still
 * finishes through Poll.
 */
#include "platform/WebRequest.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"

namespace hb {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the percent sign: "a%20b" becomes "a b", while "100%" or "%zz"
    // stays as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

std::string WebRequest::LocalPathOf(const std::string& url) {
  if (url.rfind("file://", 0) == 0) {
    std::string rest = url.substr(7);
    // file://localhost/path and file:///path name the same file.
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    return PercentDecode(rest);
  }
  if (url.find("://") != std::string::npos) return {};
  // A plain path is not decoded, so "%20" in it belongs to the file name.
  return url;
}

WaitUntil WebRequest::SendWebRequest() {
  if (!started_) {
    started_ = true;
    Engine::Current().Requests().Add(shared_from_this());
  }
  // The wait's condition shares ownership, so the request outlives a caller that drops it while
  // waiting.
  auto self = shared_from_this();
  return WaitUntil{[self] { return self->IsDone(); }};
}

void WebRequest::Abort() {
  if (done_) return;
  pendingResult_ = Result::ConnectionError;
  pendingError_ = "Request aborted";
  pendingData_.clear();
}

void WebRequest::StartLocal() {
  std::string path = LocalPathOf(url_);
  if (path.empty()) {
    pendingResult_ = Result::ConnectionError;
    pendingError_ = "Unsupported protocol: " + url_;
    return;
  }
  std::error_code ec;
  // On Linux a directory can open as a stream and fail only when read, so it is ruled out first.
  if (std::filesystem::is_directory(path, ec)) {
    pendingResult_ = Result::ConnectionError;
    pendingError_ = "Cannot read " + path + ": Is a directory";
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    pendingResult_ = Result::ConnectionError;
    pendingError_ = "Cannot read " + path + ": " + std::strerror(errno);
    return;
  }
  pendingData_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    pendingResult_ = Result::ConnectionError;
    pendingError_ = "Cannot read " + path + ": read error";
    pendingData_.clear();
    return;
  }
  pendingResult_ = Result::Success;
}

void WebRequest::Complete(Result result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  // Data moves over only on success, so a failed request has none to show.
  if (result == Result::Success) data_ = std::move(pendingData_);
  progress_ = 1;
  done_ = true;
}

void WebRequestQueue::Add(std::shared_ptr<WebRequest> request) {
  // Local reads happen now; their outcome is published by the next request step, so a request
  // is never done in the frame that sent it.
  request->StartLocal();
  requests_.push_back(std::move(request));
}

void WebRequestQueue::Poll() {
  // Emptying the list first lets unfinished requests go back in their old order.
  std::vector<std::shared_ptr<WebRequest>> inFlight;
  inFlight.swap(requests_);
  for (auto& request : inFlight) {
    if (request->pendingResult_ == WebRequest::Result::InProgress) {
      requests_.push_back(std::move(request));
      continue;
    }
    request->Complete(request->pendingResult_, std::move(request->pendingError_));
  }
}

}  // namespace hb
