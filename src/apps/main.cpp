// One of the five programs; the build names its edition.
#include "Program.h"

#include "shell/Shell.h"

int main(int argc, char **argv)
{
    shell::IgnoreFileSizeSignal();
    return RunProgram(QUARVEL_EDITION_CODE, argc, argv);
}
