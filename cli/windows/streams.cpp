// The tool's standard streams and its output files on Windows: the C
// run-time's descriptors and the files behind them.
#include "cli/streams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace zolmet {

namespace {

// Decides whether two paths mean one file, and opens and empties output files, through Windows
// handles and the C run-time's descriptors. The three kinds steer same_file: two disk files are
// compared by volume and index, two missing ones by full name, and anything else counts as
// different. full_name and wide serve only the second case. An output is opened with its contents
// intact and emptied by a separate call.
enum class file_kind { none, disk, other };

// What stands behind handle, and for a disk file its volume and index.
file_kind handle_kind(HANDLE handle, BY_HANDLE_FILE_INFORMATION* identity) {
    // identity is filled only when the result is disk. A disk file whose information cannot be
    // read counts as other, so same_file never compares unset fields.
    if (handle == INVALID_HANDLE_VALUE) return file_kind::none;
    if (GetFileType(handle) != FILE_TYPE_DISK) return file_kind::other;
    return GetFileInformationByHandle(handle, identity) ? file_kind::disk : file_kind::other;
}

// The file behind path, "-" standing for standard output.
file_kind path_kind(const char* path, BY_HANDLE_FILE_INFORMATION* identity) {
    // This handle belongs to descriptor 1, so it is returned without the CloseHandle below.
    if (is_stdout(path)) return handle_kind(reinterpret_cast<HANDLE>(_get_osfhandle(1)), identity);
    // Access 0 is enough to ask for the identity, full sharing admits files already open
    // elsewhere, and the backup flag lets folders be opened too.
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    file_kind kind = handle_kind(handle, identity);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return kind;
}

std::wstring wide(const std::string& text) {
    // The length includes the ending zero: "abc" gives 4 and a string of 3. A failure gives 0 and
    // an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], n);
    return out;
}

// The full name of a file that does not exist yet, its folder in its long
// form (the folder may be spelled in 8.3 names), / as \.
std::wstring full_name(const char* path) {
    std::wstring name = wide(path);
    wchar_t full[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(name.c_str(), MAX_PATH * 4, full, nullptr);
    // On success the length excludes the ending zero; a buffer too small gives the size needed
    // instead, and the name is then used as spelled.
    if (n == 0 || n >= MAX_PATH * 4) return name;
    std::wstring result(full, n);
    for (wchar_t& c : result)
        if (c == L'/') c = L'\\';
    std::size_t cut = result.find_last_of(L'\\');
    if (cut == std::wstring::npos) return result;
    // Only the folder is lengthened, because GetLongPathNameW fails on a file that does not exist.
    // If the folder is missing too, its spelling is kept.
    std::wstring folder = result.substr(0, cut + 1);
    wchar_t longer[MAX_PATH * 4];
    DWORD m = GetLongPathNameW(folder.c_str(), longer, MAX_PATH * 4);
    if (m > 0 && m < MAX_PATH * 4) folder.assign(longer, m);
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder + result.substr(cut + 1);
}

}  // namespace

bool standard_streams_open() {
    for (int fd = 0; fd <= 2; fd++) {
        errno = 0;
        if (_get_osfhandle(fd) != -1 || errno != EBADF) continue;
        // _open takes the lowest free descriptor, which is fd because the lower ones are in use by
        // now.
        if (_open("NUL", _O_RDONLY) != fd) return false;
    }
    return true;
}

bool same_file(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION id_a, id_b;
    file_kind kind_a = path_kind(a, &id_a), kind_b = path_kind(b, &id_b);
    // Must precede the name comparison: consoles, pipes and NUL have no identity to compare.
    if (kind_a == file_kind::other || kind_b == file_kind::other) return false;
    if (kind_a == file_kind::disk && kind_b == file_kind::disk)
        return id_a.dwVolumeSerialNumber == id_b.dwVolumeSerialNumber && id_a.nFileIndexHigh == id_b.nFileIndexHigh &&
               id_a.nFileIndexLow == id_b.nFileIndexLow;
    // One file exists and the other does not, so they cannot be the same.
    if (kind_a != kind_b) return false;
    std::wstring name_a = full_name(a), name_b = full_name(b);
    return CompareStringOrdinal(name_a.c_str(), -1, name_b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

FILE* output_file_open(const char* path, bool binary, bool* created) {
    *created = false;
    if (is_stdout(path)) return stdout;
    int mode = _O_WRONLY | (binary ? _O_BINARY : _O_TEXT);
    // The exclusive create succeeds only for a new file, so testing and creating are one step. The
    // second attempt has no truncating flag and keeps the old contents.
    int fd = _open(path, mode | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
    if (fd >= 0) *created = true;
    else if (errno == EEXIST) fd = _open(path, mode);
    if (fd < 0) return nullptr;
    FILE* file = _fdopen(fd, binary ? "wb" : "w");
    // After a successful _fdopen the stream owns the descriptor and fclose closes it.
    if (file == nullptr) _close(fd);
    return file;
}

bool output_file_empty(FILE* file) {
    int fd = _fileno(file);
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    // Works on the descriptor, beneath the stream's buffer, so call it before anything is printed
    // to the file.
    return GetFileType(handle) != FILE_TYPE_DISK || _chsize(fd, 0) == 0;
}

}  // namespace zolmet
