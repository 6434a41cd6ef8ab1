#include "platform/io/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "platform/io/ImageCodec.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"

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

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != prefix[i]) return false;
  return true;
}

// Without a length from the server, progress still has to move while bytes arrive (the download
// stall check compares progress between frames), and must stay below 1 until the end.
float ProgressOf(std::uint64_t received, std::uint64_t total) {
  if (total > 0) return received >= total ? 1.0f : static_cast<float>(static_cast<double>(received) / total);
  return static_cast<float>(static_cast<double>(received) / (static_cast<double>(received) + 65536.0));
}

}  // namespace

// --- http(s) on a worker thread ----------------------------------------------------------------
//
// The worker drives one libcurl multi handle and sleeps in curl_multi_poll, so cancelling is a
// flag plus a wake-up: the destructor returns as soon as the worker sees it, even while the server
// sends nothing. Everything the worker writes is under `mutex`; the request step copies it.
struct WebRequest::HttpTransfer {
  std::mutex mutex;
  std::vector<std::uint8_t> body;
  std::uint64_t received = 0;
  std::uint64_t total = 0;  // 0 while unknown
  std::string statusLine;   // the last "HTTP/..." line seen, for error texts
  bool tooLarge = false;    // the body passed the limit and the transfer was stopped
  bool finished = false;
  Result result = Result::InProgress;
  std::string error;

  std::uint64_t limit;  // the request's MaxBytes()
  std::atomic<bool> cancel{false};
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::thread worker;

  HttpTransfer(const std::string& url, std::uint64_t maxBytes) : limit(maxBytes) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    easy = curl_easy_init();
    multi = curl_multi_init();
    if (easy == nullptr || multi == nullptr) {
      Finish(Result::ConnectionError, "Cannot start a web request: out of memory");
      return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // never on to file:// or others
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // A declared length over the limit is refused before the body; an undeclared one is counted.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_multi_add_handle(multi, easy);
    worker = std::thread([this] { Run(); });
  }

  ~HttpTransfer() {
    cancel = true;
    if (multi != nullptr) curl_multi_wakeup(multi);
    if (worker.joinable()) worker.join();
    if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
  }

  void Cancel() {
    cancel = true;
    if (multi != nullptr) curl_multi_wakeup(multi);
  }

  void Finish(Result outcome, std::string text) {
    std::lock_guard lock(mutex);
    finished = true;
    result = outcome;
    error = std::move(text);
  }

  void Run() {
    int running = 1;
    while (!cancel) {
      CURLMcode code = curl_multi_perform(multi, &running);
      if (code == CURLM_OK && running > 0) code = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
      if (code != CURLM_OK) {
        Finish(Result::ConnectionError, curl_multi_strerror(code));
        return;
      }
      if (running == 0) break;
    }
    if (cancel) return;  // nobody reads the outcome of a cancelled transfer

    CURLcode outcome = CURLE_OK;
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &pending))
      if (message->msg == CURLMSG_DONE) outcome = message->data.result;
    bool overLimit = outcome == CURLE_FILESIZE_EXCEEDED;
    {
      std::lock_guard lock(mutex);
      overLimit = overLimit || tooLarge;
    }
    if (overLimit) {
      Finish(Result::DataProcessingError, "The response is larger than " + std::to_string(limit) + " bytes");
      return;
    }
    if (outcome != CURLE_OK) {
      Finish(Result::ConnectionError, errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(outcome));
      return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
      std::string line;
      {
        std::lock_guard lock(mutex);
        line = statusLine;
      }
      Finish(Result::ProtocolError, line.empty() ? "HTTP " + std::to_string(status) : line);
      return;
    }
    Finish(Result::Success, {});
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* self = static_cast<HttpTransfer*>(context);
    if (self->cancel) return 0;  // ends the transfer
    const size_t bytes = size * count;
    std::lock_guard lock(self->mutex);
    std::vector<std::uint8_t>& body = self->body;
    if (body.size() + bytes > self->limit) {
      self->tooLarge = true;
      return 0;  // ends the transfer
    }
    // Grown by doubling as usual, but never past the limit, so memory stays within it.
    if (body.size() + bytes > body.capacity())
      body.reserve(std::min<size_t>(self->limit, std::max(2 * body.capacity(), body.size() + bytes)));
    body.insert(body.end(), data, data + bytes);
    self->received = body.size();
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    auto* self = static_cast<HttpTransfer*>(context);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      std::lock_guard lock(self->mutex);
      self->statusLine = std::move(line);
    }
    return size * count;
  }

  static int OnProgress(void* context, curl_off_t downloadTotal, curl_off_t /*downloaded*/, curl_off_t, curl_off_t) {
    auto* self = static_cast<HttpTransfer*>(context);
    std::lock_guard lock(self->mutex);
    self->total = downloadTotal > 0 ? static_cast<std::uint64_t>(downloadTotal) : 0;
    return self->cancel ? 1 : 0;
  }
};

// --- The request ---------------------------------------------------------------------------------

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}
WebRequest::~WebRequest() = default;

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
  return url;
}

bool WebRequest::IsHttpUrl(const std::string& url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

WaitUntil WebRequest::SendWebRequest() {
  if (!started_) {
    started_ = true;
    Engine::Current().Requests().Add(shared_from_this());
  }
  auto self = shared_from_this();
  return WaitUntil{[self] { return self->IsDone(); }};
}

void WebRequest::Abort() {
  if (done_) return;
  aborted_ = true;
  if (http_) http_->Cancel();
  pendingResult_ = Result::ConnectionError;
  pendingError_ = "Request aborted";
  pendingData_.clear();
}

void WebRequest::Dispose() {
  Abort();
  http_.reset();
  data_.clear();
  data_.shrink_to_fit();
  pendingData_.clear();
  texture_.reset();
}

std::shared_ptr<Texture2D> WebRequest::Texture() {
  if (!textureDecoded_ && done_ && result_ == Result::Success) {
    textureDecoded_ = true;
    if (auto decoded = ImageCodec::DecodeImage(data_)) texture_ = std::make_shared<Texture2D>(std::move(*decoded));
  }
  return texture_;
}

void WebRequest::Start() {
  if (IsHttpUrl(url_))
    http_ = std::make_unique<HttpTransfer>(url_, maxBytes_);
  else
    StartLocal();
}

void WebRequest::StartLocal() {
  std::string path = LocalPathOf(url_);
  if (path.empty()) {
    pendingResult_ = Result::ConnectionError;
    pendingError_ = "Unsupported protocol: " + url_;
    return;
  }
  LocalFile::Result read = LocalFile::Read(path, maxBytes_);
  if (!read.Ok()) {
    pendingResult_ = Result::ConnectionError;
    pendingError_ = "Cannot read " + path + ": " + read.error;
    return;
  }
  pendingData_ = std::move(read.bytes);
  pendingResult_ = Result::Success;
}

void WebRequest::SyncHttp() {
  if (!http_ || aborted_ || pendingResult_ != Result::InProgress) return;
  std::lock_guard lock(http_->mutex);
  receivedBytes_ = http_->received;
  progress_ = std::min(ProgressOf(http_->received, http_->total), 1.0f);
  if (!http_->finished) return;
  pendingResult_ = http_->result;
  pendingError_ = http_->error;
  pendingData_ = std::move(http_->body);
}

void WebRequest::Complete(Result result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  if (result == Result::Success) data_ = std::move(pendingData_);
  pendingData_ = {};  // a failed body (up to the limit) is not held while callers keep the request
  progress_ = 1;
  done_ = true;
  // The transfer has ended; its thread and handles go now rather than with the request.
  http_.reset();
}

void WebRequestQueue::Add(const std::shared_ptr<WebRequest>& request) {
  // Local reads happen now, http(s) starts its worker; either outcome is published by a later
  // request step, so a request is never done in the frame that sent it.
  request->Start();
  requests_.push_back(request);
}

void WebRequestQueue::Poll() {
  std::vector<std::weak_ptr<WebRequest>> inFlight;
  inFlight.swap(requests_);
  for (auto& weak : inFlight) {
    std::shared_ptr<WebRequest> request = weak.lock();
    if (!request) continue;  // abandoned: its transfer was cancelled when the last holder let go
    request->SyncHttp();
    if (request->pendingResult_ == WebRequest::Result::InProgress) {
      requests_.push_back(std::move(weak));
      continue;
    }
    request->Complete(request->pendingResult_, std::move(request->pendingError_));
  }
}

}  // namespace hb
