// The kinds of message the message bus carries.
#pragma once

#include <cstdint>

namespace Velvora::Utils {

enum class MessageBusType : std::int32_t {
  NONE = 0,
  XPChanged = 1,
  DiamondChanged = 2,
  UserLevelChanged = 3,
  SongBought = 4,
  UserInfoUpdated = 5,
  LanguageChanged = 6,
  ComebackFromPushWithExtraData = 7,
  ShowHideTransition = 8,
  ShowHideLoadingIcon = 9,
  ProgressLoading = 10,
  LoadingContentFileFinish = 11,
  IOSSelectMusicSongSuccess = 12,
  IOSSelectMusicSongFailed = 13,
  RefreshIAPData = 14,
};

}  // namespace Velvora::Utils
