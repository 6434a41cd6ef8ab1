// Device identifiers: the form made from the engine's identifier, the override and its
// preference, and the network identifier fixed at first use.
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/SystemInfo.h"
#include "utils/SystemHelper.h"

namespace {

using Velvora::Utils::SystemHelper;

TEST(SystemHelper, IdentifierIsPrefixedWithoutDashesInLowerCase) {
  struct Case {
    std::string engineId, id;
  };
  for (const Case& c : std::vector<Case>{{"AB-12", "anr_ab12"}, {"", "anr_"}, {"--x-Y--", "anr_xy"}})
    EXPECT_EQ(SystemHelper::DeviceIdFrom(c.engineId), c.id) << c.engineId;

  hb::test::TempDataFolder data;
  std::string id;
  {
    hb::Engine engine(hb::test::ConfigWithData(data));
    id = SystemHelper::deviceUniqueID();
    EXPECT_EQ(id, SystemHelper::DeviceIdFrom(hb::SystemInfo::DeviceUniqueIdentifier()));
    EXPECT_EQ(id.size(), 4u + 32u);
    SystemHelper::SetNewDeviceId("this run only");
  }
  // The engine keeps its identifier in the data folder, so the next run reads the same one; the
  // override of the last run is not read back.
  hb::Engine nextRun(hb::test::ConfigWithData(data));
  EXPECT_EQ(SystemHelper::deviceUniqueID(), id);
}

TEST(SystemHelper, OverrideLastsTheRunAndIsStoredWhileTheNetworkIdStaysFixed) {
  hb::test::TempDataFolder data;
  hb::Engine engine(hb::test::ConfigWithData(data));
  const std::string original = SystemHelper::deviceNetworkUniqueID();
  EXPECT_EQ(original, SystemHelper::deviceUniqueID());

  SystemHelper::SetNewDeviceId("tester-7");
  EXPECT_EQ(SystemHelper::deviceUniqueID(), "tester-7");
  EXPECT_EQ(hb::PlayerPrefs::GetString("DEVICE_ID_PREF"), "tester-7");
  EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), original);

  SystemHelper::ChangeNetworkIdForTesting("net-1");
  EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), "net-1");
  EXPECT_EQ(SystemHelper::deviceUniqueID(), "tester-7");
}

TEST(SystemHelper, NetworkIdTakesTheOverrideWhenSetBeforeFirstUse) {
  hb::test::TempDataFolder data;
  hb::Engine engine(hb::test::ConfigWithData(data));
  SystemHelper::SetNewDeviceId("early");
  EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), "early");
}

}  // namespace
