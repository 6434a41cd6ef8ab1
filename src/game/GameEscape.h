// What the back key (Esc) does in the main game once the settings screens have had their turn:
// from any of the level's panels (start, win, lose, continue, speed, or a song that could not be
// loaded) it goes back to the menu; during a run with no panel it asks for the run's pause.
#pragma once

class GameManager;

class GameEscape {
 public:
  // True when the key was used.
  static bool Back(GameManager& game);
};
