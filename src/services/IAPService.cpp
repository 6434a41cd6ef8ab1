/*
 * Store results fan out from here: a finished purchase goes through onFinishBuyProccess, and a
 * successful one then raises EventPurchaseSuccess with its product id. Init has to run first,
 * because it stores the init handler and subscribes the facade's own listener, which raises the
 * purchase count. InitIAPService supplies Init with the product lists from the bootstrap settings
 * and a handler that reports the outcome to analytics.
 */
#include "services/IAPService.h"

#include "platform/io/Log.h"
#include "platform/scene/Value.h"
#include "services/AnalyticService.h"
#include "services/GameInitialManager.h"
#include "services/UserPropertiesTracker.h"

void IAPService::Init(const ProductList& /*listProductIDConsumable*/, const ProductList& /*listProductIDNonConsumable*/,
                      const ProductList& /*listSubscriptionId*/, std::function<void(bool)> onComplete) {
  // After a successful initialisation the stored handler and the subscription stay as they are.
  // After a failed one the flag is still false, so a later Init replaces the handler.
  if (isInitSuccess) return;
  onInitProccess = std::move(onComplete);
  bookkeeping_.push_back(onFinishBuyProccess.Subscribe([this](bool isSuccess) { OnFinishBuyProccess(isSuccess); }));
}

// Passes the settings' lists when the bootstrap has read them, else none.
void IAPService::InitIAPService() {
  // Init takes the lists by reference, so this empty one has to live until the call returns.
  ProductList none;
  const Velvora::Utils::InitialSettingData* settings =
      GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance()->InitSettingData() : nullptr;
  Init(settings ? settings->consumable_product_ids : none, settings ? settings->nonconsumable_product_ids : none,
       settings ? settings->subcription_product_ids : none, [](bool result) {
         hb::ValueMap data{{"Value", std::string(result ? "Successed" : "Failed")}};
         AnalyticService::Instance()->LogEvent("iap_initial", &data, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
       });
}

void IAPService::BuyItemWithProductID(const std::string& /*productId*/,
                                      const std::function<void(bool)>& /*onComplete*/) {}

void IAPService::RestorePurchased() {}

bool IAPService::IsPurachaseWithProductID(const std::string& /*productID*/,
                                          const std::function<void(bool)>& /*isPurchased*/) {
  return false;
}

std::string IAPService::GetLocalPriceString(const std::string& /*productId*/, const std::string& defaultPrice) const {
  return isInitSuccess ? std::string() : defaultPrice;
}

void IAPService::OnFinishInit(bool isComplete) {
  // The flag changes before the handler runs, so a handler that asks IsInitSuccess sees the new
  // result.
  isInitSuccess = isComplete;
  if (onInitProccess) onInitProccess(isComplete);
}

void IAPService::OnFinishPurchase(bool result, const std::string& productID, const std::string& errorMessage) {
  PurchaseSucceededProcess(result);
  if (result) {
    EventPurchaseSuccess.Invoke(productID);
    return;
  }
  PurchaseFailureProccess(errorMessage);
}

void IAPService::OnFinishAppleRestore(bool /*result*/, const std::string& /*data*/) {}

void IAPService::PurchaseFailureProccess(const std::string& errorMessage) {
  hb::Log::Error("[IAPService : ] " + errorMessage);
  onFinishBuyProccess.Invoke(false);
}

void IAPService::OnFinishBuyProccess(bool isSuccess) {
  if (!isSuccess) return;
  hb::Log::Info("IAP on finish buy process userpropertie");
  // Instance returns null, after logging an error, when no tracker is registered; the count is
  // then skipped.
  if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->AddIAPLtvCount();
}
