#include "menu/SongItem.h"

const char* SongItem::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Free:
      return "Free";
    case Mode::Rate:
      return "Rate";
    case Mode::Ruby:
      return "Ruby";
    case Mode::Video:
      return "Video";
  }
  return "Free";  // a stored value outside the enumeration reads as the default mode
}
