// One of the five programs; the build names its edition.
#include "Program.h"

int main(int argc, char **argv) { return RunProgram(QUARVEL_EDITION_CODE, argc, argv); }
