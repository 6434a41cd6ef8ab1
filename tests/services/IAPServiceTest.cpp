// The purchase facade: initialisation hand-over, purchase results, the "iapltv" count.
#include "ServiceTestSupport.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "services/IAPService.h"
#include "services/UserPropertiesTracker.h"

namespace {

using namespace hb::test;

// Plays the store's part by calling OnFinishInit and OnFinishPurchase directly and watches what
// the facade passes on. Init stores a completion and hooks up the purchase count; the finish calls
// then run the completion, raise the purchase events and update "iapltv" in the player
// preferences. The tracker is created first, as each test needs the services object in place.
class IAPServiceTest : public ServiceTest {
 protected:
  IAPServiceTest() { hb::GameObject::Create("Services").AddComponent<UserPropertiesTracker>(); }
  IAPService& Store() { return *IAPService::Instance(); }
};

TEST_F(IAPServiceTest, SecondInitReplacesTheCompletionAndEachAddsTheBookkeeping) {
  std::vector<std::string> completions;
  Store().Init({"coins"}, {}, {}, [&](bool ok) { completions.push_back("first " + hb::ToText(ok)); });
  Store().Init({"coins"}, {}, {}, [&](bool ok) { completions.push_back("second " + hb::ToText(ok)); });
  // Before the start-up has finished, the caller's fallback price comes back unchanged.
  EXPECT_EQ(Store().GetLocalPriceString("coins", "$0.99"), "$0.99");
  Store().OnFinishInit(true);
  EXPECT_EQ(completions, std::vector<std::string>{"second True"});
  // Once initialised the fallback is no longer used, and with no price known the result is empty.
  EXPECT_EQ(Store().GetLocalPriceString("coins", "$0.99"), "");

  Store().Init({}, {}, {}, [&](bool) { completions.push_back("ignored"); });  // initialised: nothing
  // The completion is kept after its first run, so a second report runs it again. The Init just
  // above did not replace it.
  Store().OnFinishInit(true);
  EXPECT_EQ(completions, (std::vector<std::string>{"second True", "second True"}));

  std::vector<std::string> bought;
  hb::EventToken token =
      IAPService::EventPurchaseSuccess.Subscribe([&](const std::string& id) { bought.push_back(id); });
  std::vector<bool> results;
  hb::EventToken resultToken = Store().onFinishBuyProccess.Subscribe([&](bool ok) { results.push_back(ok); });
  Store().OnFinishPurchase(true, "coins", "");
  EXPECT_EQ(bought, std::vector<std::string>{"coins"});
  // Listeners hear of the purchase once, although the bookkeeping behind the count is attached
  // twice.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(hb::PlayerPrefs::GetInt("iapltv"), 2);  // the bookkeeping was added by both Init calls
  EXPECT_EQ(log_.Count(hb::LogType::Error), 0);
}

TEST_F(IAPServiceTest, FailedPurchaseIsLoggedAndReportedFalse) {
  // The completion is left empty and the start-up never finishes; a failed purchase is reported
  // even so.
  Store().Init({}, {}, {}, {});
  std::vector<bool> results;
  hb::EventToken token = Store().onFinishBuyProccess.Subscribe([&](bool ok) { results.push_back(ok); });
  Store().OnFinishPurchase(false, "coins", "card declined");
  EXPECT_TRUE(log_.Contains("[IAPService : ] card declined"));
  // One failed purchase reaches listeners as false twice, so a handler has to cope with the
  // repeat.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  // The key is not even created, which is stricter than a count of 0.
  EXPECT_FALSE(hb::PlayerPrefs::HasKey("iapltv"));
}

}  // namespace
