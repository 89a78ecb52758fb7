#pragma once
// The shell's special folders by their identifiers (0 the desktop).
#include <string>

namespace distribution {

inline constexpr int CSIDL_DESKTOP = 0;

// The folder's full path; empty when the folder is not known.
std::string GetShellFolderPath(int folderId);

} // namespace distribution
