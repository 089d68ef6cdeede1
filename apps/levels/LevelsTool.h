#pragma once
// The commands of the `levels` tool, callable in-process by tests.

#include <ostream>
#include <string>
#include <vector>

namespace levels {

/// Runs one command line (without the program name); answers the exit status.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The usage text.
std::string Usage();
/// Writes an RGBA picture as PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace levels
