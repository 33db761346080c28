#pragma once

#include <string>
#include <vector>

namespace velt {

// Sets up standard output and standard error of a command-line program: what the program writes is
// what arrives, byte for byte, when they are redirected (no line-end translation on Windows).
void PrepareStandardStreams();

// True when standard error is a terminal (a console window on Windows) rather than a file or a pipe.
bool StandardErrorIsTerminal();

// The program's arguments after its own name, as UTF-8 texts: on Windows read from the wide command
// line, so that every character of a file name the user typed arrives.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Calls stop when the user or the system asks the program to end: Ctrl+C, and on POSIX SIGTERM, on
// Windows Ctrl+Break and the closing of the console window. stop may run in a signal handler or on a
// thread of the system, so it must only do what is safe there. A write to a connection whose peer has
// gone then ends in an error rather than the program's end (SIGPIPE is ignored).
void CallOnStopRequest(void (*stop)());

}  // namespace velt
