#pragma once
// Runs one program: its edition, its main window in real windows, the event loop.
//
//   --screenshot FILE   start up, write a picture of the main window as PNG,
//                       then end without the backup offer (for the demo).
int RunProgram(const char *editionCode, int argc, char **argv);
