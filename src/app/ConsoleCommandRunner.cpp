#include "app/ConsoleCommandRunner.h"

#include <cstdlib>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "services/GameInitialManager.h"

namespace hb::app {

void ConsoleCommandRunner::Start() { StartCoroutine(Run()); }

hb::Routine ConsoleCommandRunner::Run() {
  // The bootstrap starts the services 0.1 s after its own start; the extra frame puts these lines
  // after that step whatever order the two routines run in.
  if (hb::FindObjectOfType<GameInitialManager>() != nullptr) {
    co_await hb::WaitForSeconds{0.1f};
    co_await hb::NextFrame{};
  }
  for (const std::string& line : commands) {
    if (line.rfind("wait ", 0) == 0) {
      char* end = nullptr;
      const double seconds = std::strtod(line.c_str() + 5, &end);
      if (end != line.c_str() + 5 && seconds >= 0) {
        // The game's own clock, unscaled: a fixed number of frames offscreen and headless.
        const double until = hb::Time::UnscaledNow() + seconds;
        co_await hb::WaitUntil{[until] { return hb::Time::UnscaledNow() >= until - 1e-6; }};
        continue;
      }
    }
    hb::devtools::CommandResult result = line.rfind("press ", 0) == 0 ? Press(line.substr(6)) : console_.Execute(line);
    if (result.ok) {
      std::fprintf(out, "%s\n", result.text.c_str());
    } else {
      ++failures_;
      std::fprintf(err, "hopbeat: console: %s\n", result.text.c_str());
    }
  }
  std::fflush(out);
  done_ = true;
}

hb::devtools::CommandResult ConsoleCommandRunner::Press(const std::string& name) {
  hb::GameObject* object = hb::GameObject::Find(name);
  hb::Button* button = object ? object->GetComponent<hb::Button>() : nullptr;
  if (button == nullptr || !button->Press()) return {.ok = false, .text = "no active button named '" + name + "'"};
  return {.ok = true, .text = "pressed " + name};
}

}  // namespace hb::app
