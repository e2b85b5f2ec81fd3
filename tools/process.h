// What every mode of crossings shares with the process around it: the exit statuses, output
// that cannot be written, Ctrl-C, and the progress line on standard error.
#pragma once

#include <csignal>

// Exit statuses: 0 done (also when a puzzle has no solution), 1 the output cannot be written,
// 2 bad usage or a bad description, 130 interrupted (the shell's reading of death by SIGINT).
constexpr int exitDone = 0;
constexpr int exitOutputLost = 1;
constexpr int exitUsage = 2;

// Flushes standard output; a reader that went away (crossings | head) ends the program quietly,
// as other tools do; any other failure (a full disk) is reported, and the program exits 1.
void CheckOutput();

// Ctrl-C ends the run at once, whatever the search is doing: the progress line is wiped and the
// program dies of the signal. Not when started in the background by a shell (SIGINT ignored).
void CatchInterrupt();

// A progress line stands on the terminal (the interrupt handler wipes it).
extern volatile std::sig_atomic_t progressShown;
