#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velt {

// Sets up standard output and standard error of a command-line program: what the program writes is
// what arrives, byte for byte, when they are redirected (no line-end translation on Windows); a
// Windows console is given characters (ConsoleText).
void PrepareStandardStreams();

// True when standard error is a terminal (a console window on Windows) rather than a file or a pipe.
bool StandardErrorIsTerminal();
// The same for standard input: whether a question can be put to a person.
bool StandardInputIsTerminal();

// Output for a console that takes characters rather than bytes (Windows): what the program writes is
// UTF-8 where it comes from the system (file names, the system's messages) and 8-bit Latin-1 where it
// comes from a file or the module (names, texts). Each valid UTF-8 sequence gives its character, every
// other byte the Latin-1 character of that value. Redirected output keeps its bytes as they are.
std::u16string ConsoleText(std::string_view bytes);

// The program's arguments after its own name, as UTF-8 texts: on Windows read from the wide command
// line, so that every character of a file name the user typed arrives.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Calls stop when the user or the system asks the program to end: Ctrl+C, and on POSIX SIGTERM, on
// Windows Ctrl+Break and the closing of the console window. stop may run in a signal handler or on a
// thread of the system, so it must only do what is safe there. A write to a connection whose peer has
// gone then ends in an error rather than the program's end (SIGPIPE is ignored).
void CallOnStopRequest(void (*stop)());

}  // namespace velt
