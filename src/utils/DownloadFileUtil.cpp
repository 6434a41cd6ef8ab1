/*
 * Runs each download as a coroutine that looks in the cache, then sends a request and polls it
 * once per pass until it completes or stalls. A failed attempt hands its callbacks to
 * RetryAttempDownloadFile, which starts a fresh Download with a higher count or reports null. The
 * result callback travels along this chain and is called by the attempt that ends it.
 */
#include "utils/DownloadFileUtil.h"

#include <cmath>
#include <utility>

#include "platform/scene/GameObject.h"
#include "utils/GlobalData.h"
#include "utils/ResourceLoaderManager.h"

namespace Velvora::Utils {

void DownloadFileUtil::Start() { GetGameObject().AddComponent<GlobalData>(); }

void DownloadFileUtil::OnDownloadFile(const std::string& url, ResultCallback resultCallback,
                                      ProcessCallback processCallback, float secondTimeout, bool isCacheWWW,
                                      int maxRetry, float wait) {
  if (url.empty()) {
    if (resultCallback) resultCallback(nullptr);
    return;
  }
  if (secondTimeout < 0) secondTimeout = 1;
  StartCoroutine(Download(url, std::move(resultCallback), std::move(processCallback), secondTimeout, isCacheWWW,
                          maxRetry, 0, wait));
}

void DownloadFileUtil::RetryAttempDownloadFile(const std::string& url, ResultCallback resultCallback,
                                               ProcessCallback processCallback, float secondTimeout, bool isCacheWWW,
                                               int maxRetry, int retryCount) {
  // With maxRetry 2, the attempts run with counts 0, 1 and 2, so three in all.
  if (retryCount < maxRetry) {
    StartCoroutine(Download(url, std::move(resultCallback), std::move(processCallback), secondTimeout, isCacheWWW,
                            maxRetry, retryCount + 1, 0));
  } else if (resultCallback) {
    resultCallback(nullptr);
  }
}

// The text and callbacks are taken by value because the coroutine outlives the call that started
// it, and references could dangle after the first suspension.
hb::Routine DownloadFileUtil::Download(std::string url, ResultCallback resultCallback, ProcessCallback processCallback,
                                       float secondTimeout, bool isCacheWWW, int maxRetry, int retryCount, float wait) {
  if (wait > 0) co_await hb::WaitForSeconds{wait};
  // Looked up after the wait, so a copy cached meanwhile is found. On a hit the result comes
  // before the progress report of 1.
  if (WWW cached = ResourceLoaderManager::Instance()->GetWWW(url)) {
    if (resultCallback) resultCallback(cached);
    if (processCallback) processCallback(1);
    co_return;
  }

  // The request lives in this routine: when the routine ends or is stopped, the transfer is
  // cancelled with it.
  WWW w = hb::WebRequest::Get(url);
  w->SendWebRequest();
  float cachePercent = 0;
  int unDownLoadStep = 0;
  bool isFailDownload = false;
  int freezeTime = 0;
  while (true) {
    if (w->IsDone()) {
      if (isFailDownload) {
        RetryAttempDownloadFile(url, std::move(resultCallback), std::move(processCallback), secondTimeout, isCacheWWW,
                                maxRetry, retryCount);
        co_return;
      }
      if (isCacheWWW) ResourceLoaderManager::Instance()->AddWWW(url, w);
      if (resultCallback) resultCallback(w);
      co_return;
    }

    float progress = w->DownloadProgress();
    // NaN equals nothing, not even itself, so without its own test it would count as movement and
    // reset the stall count.
    if (progress == cachePercent || std::isnan(progress)) {
      ++unDownLoadStep;
      // With secondTimeout 1 the limit is 10, so the eleventh unchanged check in a row fails the
      // attempt. Progress still at 0 counts from the first check.
      if (secondTimeout * 10 < static_cast<float>(unDownLoadStep)) {
        isFailDownload = true;
        RetryAttempDownloadFile(url, std::move(resultCallback), std::move(processCallback), secondTimeout, isCacheWWW,
                                maxRetry, retryCount);
        // The callbacks have been moved away, so this attempt must end here.
        co_return;
      }
      if (processCallback) processCallback(cachePercent);
      // Movement does not reset this counter, unlike unDownLoadStep, so the 21 checks need not be
      // consecutive.
      if (++freezeTime >= 21) {
        freezeTime = 0;
        co_await hb::WaitForSeconds{0.05f};
      }
    } else {
      cachePercent = progress;
      unDownLoadStep = 0;
      if (processCallback) processCallback(cachePercent);
    }

    // Only noted here: the retry follows when a later pass finds the request done, unless the
    // stall limit ends the attempt first.
    if (!w->Error().empty()) isFailDownload = true;
    co_await hb::NextFrame{};
  }
}

}  // namespace Velvora::Utils
