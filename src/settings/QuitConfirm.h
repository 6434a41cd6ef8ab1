// The menu's "Quit Hopbeat?" question, asked by the back key. "Yes" ends the game with success,
// "No" (or the back key again) closes the question and the menu goes on. "No" is the question's
// first button, so Return or Space alone never quits by accident.
#pragma once

#include "platform/scene/Component.h"

class QuitConfirm : public hb::Component {
 public:
  void Show();
  bool IsShown() const;
  void Yes();
  void No();
  // The back key: asks the question, or answers "No" when it is already asked. Always handled.
  bool Back();
};
