// One download at a time per call, with a stall time-out, progress reports and retries; the
// holder object survives scene loads.
//
//   DownloadFileUtil::Instance()->OnDownloadFile(url, onResult, onProgress, secondTimeout,
//                                                isCacheWWW, maxRetry, wait);
//
// A download fails when its progress has not moved for more than secondTimeout x 10 consecutive
// checks (one check per frame, with a 0.05 s pause after every 21st unchanged one), so the
// time-out is counted in checks, not seconds. A failed attempt is retried up to maxRetry times;
// after the last, onResult gets null. A request that completes is handed over as it is, even with
// an error: callers check Error(). A request that reports an error before it completes counts as a
// failed attempt. Main thread only; every callback runs in the engine's routine step.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/io/WebRequest.h"
#include "platform/scene/Routine.h"
#include "utils/SingletonMono.h"

namespace Velvora::Utils {

class DownloadFileUtil : public SingletonMono<DownloadFileUtil> {
 public:
  using WWW = std::shared_ptr<hb::WebRequest>;
  using ResultCallback = std::function<void(WWW)>;
  using ProcessCallback = std::function<void(float)>;

  void Start() override;  // adds GlobalData to this object, so the holder outlives its scene

  // An empty url calls resultCallback(null) at once; a negative secondTimeout counts as 1.
  void OnDownloadFile(const std::string& url, ResultCallback resultCallback, ProcessCallback processCallback,
                      float secondTimeout, bool isCacheWWW, int maxRetry, float wait);
  // Starts attempt retryCount + 1 (without the initial wait) while retryCount < maxRetry; else
  // resultCallback(null).
  void RetryAttempDownloadFile(const std::string& url, ResultCallback resultCallback, ProcessCallback processCallback,
                               float secondTimeout, bool isCacheWWW, int maxRetry, int retryCount);

 private:
  hb::Routine Download(std::string url, ResultCallback resultCallback, ProcessCallback processCallback,
                       float secondTimeout, bool isCacheWWW, int maxRetry, int retryCount, float wait);
};

}  // namespace Velvora::Utils
