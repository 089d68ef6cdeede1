// The level content tool: checks, solves, generates and draws the game's levels.

#include <iostream>
#include <string>
#include <vector>

#include "apps/levels/LevelsTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return levels::Run(args, std::cout, std::cerr);
}
