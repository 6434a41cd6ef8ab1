// hopbeat-art FOLDER: draws the game's pictures (panels, buttons, icons, records, shoes, column
// patterns and symbols) into FOLDER as PNG files with their index art.json. The build runs it
// into StreamingAssets/Art; the drawings are the code in this folder.
#include <exception>
#include <iostream>
#include <string>

#include <cairo.h>

#include "ArtWriter.h"
#include "ColumnArt.h"
#include "UiArt.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << "Usage: hopbeat-art FOLDER\nDraws the game's pictures into FOLDER (PNG files and art.json).\n";
    return 0;
  }
  if (argc != 2) {
    std::cerr << "hopbeat-art: expected FOLDER (try --help)\n";
    return 2;
  }
  try {
    hb::art::ArtWriter out(argv[1]);
    hb::art::DrawUiArt(out);
    hb::art::DrawColumnArt(out);
    out.Finish();
  } catch (const std::exception& error) {
    std::cerr << "hopbeat-art: " << error.what() << '\n';
    return 1;
  }
  cairo_debug_reset_static_data();  // so a leak checker sees nothing of cairo's caches
  return 0;
}
