// The tool's standard streams and the files it writes: made safe before
// anything is opened, compared by what they are (not by how they are
// spelled), and checked when what the tool printed there is complete.
#ifndef ZOLMET_CLI_STREAMS_H
#define ZOLMET_CLI_STREAMS_H

#include <cstdio>

namespace zolmet {

// Opens each of the descriptors 0, 1 and 2 that is closed on /dev/null, so
// that no file the tool opens can take its place (a report on descriptor 2
// would receive the warnings). They are opened for reading only: writing
// there still fails, as it would on the closed stream. False when that is
// not possible; the tool then ends at once.
bool standard_streams_open();

// Closes standard output once the tool has printed all it had to; status
// when every write reached it, else a message on standard error and
// EXIT_PROBLEM (a closed or full output, a broken pipe).
int stdout_close(int status);

// "-" names standard output (or input).
inline bool is_stdout(const char* path) { return path[0] == '-' && path[1] == '\0'; }

// Whether two paths name one file, "-" standing for the file behind
// standard output: the same device and inode (on Windows the same volume
// and file index) when both exist, whatever the spelling or links; else
// the same absolute name with every link of its existing part followed (on
// Windows without regard to case, to / against \ and to short 8.3 names).
// A character device (a terminal, /dev/null, NUL) is never the same file:
// it takes any number of outputs and loses nothing.
bool same_file(const char* a, const char* b);

// Opens path for writing without emptying it ("-": standard output);
// *created tells whether the file is new. Null when it cannot be opened.
FILE* output_file_open(const char* path, bool binary, bool* created);

// Empties a file opened by output_file_open (a pipe or a device is left as
// it is); false when that fails.
bool output_file_empty(FILE* file);

}  // namespace zolmet

#endif
