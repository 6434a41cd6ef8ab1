/*
 * Works out a voice's new time and stamps it with the device clock: 0.5 s at pitch 2 adds 1 s.
 */
#include "platform/internal/NullAudioDevice.h"

namespace hb {

double NullAudioDevice::Heard(Voice& voice, double deltaSeconds) {
  double heard = voice.heard + deltaSeconds * voice.pitch;
  voice.cursor = heard;
  voice.heardAt = {heard, now_, voice.pitch};
  return heard;
}

}  // namespace hb
