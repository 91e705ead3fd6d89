// The tool's standard streams on Windows: the C run-time's descriptors and
// the files behind them.
#include "cli/streams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

namespace zolmet {

namespace {

// The volume and index of the disk file behind handle; false for anything
// else (a console, a pipe, the NUL device).
bool disk_file_identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION* identity) {
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, identity);
}

}  // namespace

bool standard_streams_open() {
    for (int fd = 0; fd <= 2; fd++) {
        errno = 0;
        if (_get_osfhandle(fd) != -1 || errno != EBADF) continue;
        if (_open("NUL", _O_RDONLY) != fd) return false;
    }
    return true;
}

bool stdout_is(const char* path) {
    BY_HANDLE_FILE_INFORMATION out, file;
    HANDLE stdout_handle = reinterpret_cast<HANDLE>(_get_osfhandle(1));
    if (!disk_file_identity(stdout_handle, &out)) return false;
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bool same = disk_file_identity(handle, &file) &&
                out.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
                out.nFileIndexHigh == file.nFileIndexHigh && out.nFileIndexLow == file.nFileIndexLow;
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return same;
}

}  // namespace zolmet
