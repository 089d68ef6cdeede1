/*
 * Storage for the shared screen values, usable before any SetSize call.
 */
#include "engine/core/Screen.h"

namespace engine {

int Screen::width = 450;
int Screen::height = 1000;
float Screen::dpi = 0;

}  // namespace engine
