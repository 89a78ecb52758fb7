#pragma once
// Runs one program: its edition, its main window in real windows, the event loop.
//
//   --screenshot FILE   start up, write a picture of the main window as PNG,
//                       then end without the backup offer (for the demo); the
//                       start's message boxes and windows are not waited for.
// SIGTERM, SIGHUP and SIGINT end it without asking anything, with the status
// 128 + the signal; a second one ends it at once.
int RunProgram(const char *editionCode, int argc, char **argv);
