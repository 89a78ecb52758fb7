/*
 * Passes the desktop identifier to the shell library; any other gives empty text.
 */
#include "MdlODBC.h"

#include "shell/Shell.h"

namespace distribution {

std::string GetShellFolderPath(int folderId)
{
    if (folderId != CSIDL_DESKTOP)
        return {};
    return shell::SpecialFolderPath(shell::SpecialFolder::Desktop);
}

} // namespace distribution
