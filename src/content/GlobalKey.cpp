/*
 * Hands out the build's content pass phrase as a new string.
 */
#include "content/GlobalKey.h"

#include "BuildSettings.h"

namespace Velvora::Content {

std::string GlobalKey::GetMidiKey() { return hb::BuildSettings::kContentPassPhrase; }

}  // namespace Velvora::Content
