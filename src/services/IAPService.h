// The purchase facade: holds the product-id lists, who waits for the end of initialisation and of a
// purchase, and turns store results into callbacks, the purchase-success event, the "iapltv"
// user-property count and error lines. There is no store connection on this platform: nothing calls
// OnFinishInit / OnFinishPurchase / OnFinishAppleRestore except a future connection (and tests),
// and BuyItemWithProductID / RestorePurchased do nothing.
//
//   IAPService::Instance()->Init(consumable, nonConsumable, subscription, onComplete)
//   IAPService::EventPurchaseSuccess.Subscribe([](const std::string& productId) { ... })
//
// The lists are plain vectors (an absent list is an empty one). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Event.h"
#include "utils/SingletonMono.h"

class IAPService : public Velvora::Utils::SingletonMono<IAPService> {
 public:
  using ProductList = std::vector<std::string>;

  static inline hb::Event<const std::string&> EventPurchaseSuccess;  // the product id
  hb::Event<bool> onFinishBuyProccess;                               // purchase-completion handlers
  std::function<void(bool)> onInitProccess;                          // the one init-completion handler

  bool IsInitSuccess() const { return isInitSuccess; }

  // The lists are accepted for the store connection; the facade does not keep them.
  void Init(const ProductList& listProductIDConsumable, const ProductList& listProductIDNonConsumable,
            const ProductList& listSubscriptionId, std::function<void(bool)> onComplete);
  void InitIAPService();  // Init with the settings' lists; reports "iap_initial"
  void BuyItemWithProductID(const std::string& productId, const std::function<void(bool)>& onComplete);
  void RestorePurchased();
  bool IsPurachaseWithProductID(const std::string& productID, const std::function<void(bool)>& isPurchased);
  std::string GetLocalPriceString(const std::string& productId, const std::string& defaultPrice) const;

  void OnFinishInit(bool isComplete);
  void OnFinishPurchase(bool result, const std::string& productID, const std::string& errorMessage);
  void OnFinishAppleRestore(bool result, const std::string& data);

  void SetListConsumableItem(ProductList list) { listConsumable = std::move(list); }
  const ProductList& GetListConsumableItem() const { return listConsumable; }
  void SetListNonConsumable(ProductList list) { listNonConsumable = std::move(list); }
  const ProductList& GetListNonConsumableItem() const { return listNonConsumable; }
  void SetListSubcriptionItem(ProductList list) { listsubcription = std::move(list); }
  const ProductList& GetListSubcriptionItem() const { return listsubcription; }

 private:
  void OnFinishBuyProccess(bool isSuccess);
  void PurchaseSucceededProcess(bool result) { onFinishBuyProccess.Invoke(result); }
  void PurchaseFailureProccess(const std::string& errorMessage);

  bool isInitSuccess = false;
  std::vector<hb::EventToken> bookkeeping_;  // one per Init before a successful initialisation
  ProductList listConsumable;
  ProductList listNonConsumable;
  ProductList listsubcription;
};
