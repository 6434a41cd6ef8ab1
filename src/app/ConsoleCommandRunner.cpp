#include "app/ConsoleCommandRunner.h"

#include "platform/scene/Engine.h"
#include "services/GameInitialManager.h"

namespace App {

void ConsoleCommandRunner::Start() { StartCoroutine(Run()); }

hb::Routine ConsoleCommandRunner::Run() {
  // The bootstrap starts the services 0.1 s after its own start; the extra frame puts these lines
  // after that step whatever order the two routines run in.
  if (hb::FindObjectOfType<GameInitialManager>() != nullptr) {
    co_await hb::WaitForSeconds{0.1f};
    co_await hb::NextFrame{};
  }
  for (const std::string& line : commands) {
    DevTools::CommandResult result = console_.Execute(line);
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

}  // namespace App
