// The tool's standard streams: made safe before anything is opened, and
// checked when what the tool printed there is complete.
#ifndef ZOLMET_CLI_STREAMS_H
#define ZOLMET_CLI_STREAMS_H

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

// Whether standard output is the file at path (the same device and inode),
// a character device excepted: a report written there would destroy it.
bool stdout_is(const char* path);

}  // namespace zolmet

#endif
