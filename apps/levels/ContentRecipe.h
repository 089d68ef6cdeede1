#pragma once
// The recipe of the shipped level content: every level, board, thumbnail and step tutorial is
// made from fixed seeds, so running it again gives the same files.

#include <ostream>
#include <string>

namespace levels {

/// Writes <content>/levels/... from the recipe; answers the exit status.
int MakeContent(const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace levels
