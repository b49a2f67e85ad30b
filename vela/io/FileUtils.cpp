/*
 * Finds resource files by name in a list of folders, reads them whole, and writes files so that
 * the target name changes in one step. A name is normalised as text, tried under each resolved
 * search path in turn and then handed to readFile; a write is first placed under the writable path
 * by resolveWritable and then goes through writeFileAtomically. The root, search and writable
 * paths belong to an instance and are resolved anew at each lookup, so until they are set relative
 * names are not found and writes are refused. readFile, writeFileAtomically and linkOrCopy take
 * their paths as given, without that folder check. The table of system calls and the hook run
 * before a rename are shared by the whole process.
 */
#include "vela/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vela/base/Log.h"

namespace vela {

namespace {
// ::open is variadic, so a wrapper with a fixed parameter list is needed to store it as a plain
// function pointer beside the others. The mode matters when O_CREAT is among the flags.
int realOpen(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}
long realRead(int fd, void* buffer, size_t size) {
    return ::read(fd, buffer, size);
}
long realWrite(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int realFsync(int fd) {
    return ::fsync(fd);
}
int realClose(int fd) {
    return ::close(fd);
}
int realRename(const char* from, const char* to) {
    return std::rename(from, to);
}
int realUnlink(const char* path) {
    return ::unlink(path);
}
int realLink(const char* from, const char* to) {
    return ::link(from, to);
}
// Filled by position, so the order has to follow the members of SystemCalls. Rename and link share
// a signature, as do fsync and close, so swapping two of those would still compile.
constexpr FileUtils::SystemCalls kRealCalls = {realOpen,   realRead,   realWrite, realFsync,
                                               realClose,  realRename, realUnlink, realLink};

// Looks the table up at every call, so a replaced entry takes effect at once. The stat family,
// opendir, kill and std::remove are called directly and cannot be replaced here.
FileUtils::SystemCalls& sys() {
    return FileUtils::systemCalls();
}

// One function object for the process, created on first use; an empty one means there is no hook.
std::function<void()>& beforeRenameHook() {
    static std::function<void()> hook;
    return hook;
}

// Reads errno, so it has to run before any other call that could change it, such as the close or
// unlink that cleans up.
std::string errnoText(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

// write() may take fewer bytes than offered, so the rest is offered again: of 10 bytes with 4
// taken, the next call starts at data + 4 with 6 left. A call interrupted by a signal is repeated.
// Size 0 succeeds without a call, which is how an empty file gets written.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const long n = sys().write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool isAbsolute(const std::string& p) {
    return !p.empty() && p[0] == '/';
}

// stat() follows links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The closing slash makes prefix comparisons stop at a folder boundary: "/data/" does not match
// "/database/x", while "/data" would. An empty path stays empty, since adding a slash would turn
// an unset path into the root folder.
std::string withSeparator(std::string p) {
    if (!p.empty() && p.back() != '/') p.push_back('/');
    return p;
}

// The folder of `path`, for flushing the rename to disk.
std::string folderOf(const std::string& path) {
    // "a.png" gives ".", "/a.png" gives "/" and "/save/a.png" gives "/save".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside `path` that no earlier write of this process used; with O_EXCL a name someone
// else took (or planted a link at) is passed over for the next.
std::string temporaryName(const std::string& path) {
    // For "/save/a.dat" in process 42 the first name is "/save/a.dat.42.0.tmp" and the next ends
    // in ".42.1.tmp". removeStaleTemporaries takes this pattern apart again, so the two must
    // change together.
    static unsigned counter = 0;
    return path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
}
}  // namespace

FileUtils::SystemCalls& FileUtils::systemCalls() {
    static SystemCalls calls = kRealCalls;
    return calls;
}

void FileUtils::restoreSystemCalls() {
    systemCalls() = kRealCalls;
}

namespace {
// Opens `path` for reading without ever waiting (a FIFO with no writer would hold the open, and
// then the first read, for ever) and keeps the descriptor only for a regular file, judged by what
// was opened rather than by a name that may have changed since. -1 with `number` set otherwise.
int openRegularFile(const std::string& path, int& number) {
    const int fd = sys().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        number = errno;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        number = errno;
    } else if (S_ISREG(st.st_mode)) {
        return fd;
    } else {
        number = S_ISDIR(st.st_mode) ? EISDIR : FileUtils::kNotAFile;
    }
    // The number is already stored, so it does not matter if close changes errno.
    sys().close(fd);
    return -1;
}
}  // namespace

// kNotAFile is this class's own code with a text of its own, so it is answered before strerror
// sees it.
std::string FileUtils::errorText(int errorNumber) {
    if (errorNumber == kNotAFile) return "not a regular file: a FIFO, socket or device";
    return std::strerror(errorNumber);
}

// Opens the file instead of asking for its permissions, so File means that a read-only open has
// just succeeded. Only ENOENT counts as Missing; "a/b" where "a" is a plain file fails with
// ENOTDIR and is therefore Unreadable.
FileUtils::Entry FileUtils::examine(const std::string& path, int* errorNumber) {
    int number = 0;
    const int fd = openRegularFile(path, number);
    if (errorNumber) *errorNumber = fd >= 0 ? 0 : number;
    if (fd >= 0) {
        sys().close(fd);
        return Entry::File;
    }
    if (number == ENOENT) return Entry::Missing;
    return number == EISDIR || number == kNotAFile ? Entry::NotAFile : Entry::Unreadable;
}

// On failure bytes is left empty, never partly filled, and errorNumber, when given, receives the
// reason; on success it receives 0.
bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& bytes, int* errorNumber,
                         size_t maxBytes) {
    auto failWith = [&](int number) {
        if (errorNumber) *errorNumber = number;
        return false;
    };
    bytes.clear();
    int openError = 0;
    const int fd = openRegularFile(path, openError);
    if (fd < 0) return failWith(openError);
    uint8_t buffer[16384];
    for (;;) {
        const long n = sys().read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int number = errno;
            sys().close(fd);
            bytes.clear();
            return failWith(number);
        }
        if (n == 0) break;
        // Tested before the block is appended, so bytes never grows past the limit. A file of
        // exactly maxBytes passes; with a limit of 100, a file of 101 bytes ends in EFBIG.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            sys().close(fd);
            bytes.clear();
            return failWith(EFBIG);
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    sys().close(fd);
    if (errorNumber) *errorNumber = 0;
    return true;
}

// Since the object is never deleted, destructors of other static objects can still use it while
// the process exits.
FileUtils* FileUtils::getInstance() {
    static auto* instance = new FileUtils();  // never destroyed
    return instance;
}

// Works on the text alone and does not look at the disk or follow links. "/a/./b//../c" becomes
// "/a/c": the dot and the empty part are dropped, and ".." takes "b" away. A ".." with nothing
// left to remove fails, so "a/../../b" and even "/.." are refused, and out is then left untouched.
// "a/.." succeeds with an empty result.
bool FileUtils::normalise(const std::string& path, std::string& out) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    out = isAbsolute(path) ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out.push_back('/');
        out += parts[k];
    }
    return true;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    _resourceRoot = path;
}
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
}
void FileUtils::addSearchPath(const std::string& path) {
    _searchPaths.push_back(path);
}
void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path;
}
std::string FileUtils::getWritablePath() const {
    return withSeparator(_writablePath);
}

// Clears the paths of this instance; the system call table and the rename hook stay as they are.
void FileUtils::reset() {
    _resourceRoot.clear();
    _searchPaths.clear();
    _writablePath.clear();
}

// Keeps the order of the search paths, which decides which folder wins a lookup. With the root
// "/game", "res" becomes "/game/res/" while "/mods" stays "/mods/". A path that normalise refuses
// is left out without a message, and one that comes out empty stands for the current folder, "./".
std::vector<std::string> FileUtils::resolvedSearchPaths() const {
    std::vector<std::string> out;
    auto add = [&](const std::string& p) {
        std::string n;
        if (normalise(p, n)) out.push_back(withSeparator(n.empty() ? std::string(".") : n));
    };
    for (const std::string& sp : _searchPaths) {
        if (isAbsolute(sp) || _resourceRoot.empty()) {
            add(sp);
        } else {
            add(withSeparator(_resourceRoot) + sp);
        }
    }
    // Without search paths the root itself is the one place to look.
    if (_searchPaths.empty() && !_resourceRoot.empty()) add(_resourceRoot);
    return out;
}

// Expects a normalised candidate, because a ".." inside it would defeat the comparison of
// prefixes. Each base ends in a slash, and the candidate must be longer than it, so the folder
// itself does not count as inside.
bool FileUtils::isInsideAllowed(const std::string& candidate) const {
    auto inside = [&](const std::string& base) {
        return !base.empty() && candidate.size() > base.size() &&
               candidate.compare(0, base.size(), base) == 0;
    };
    for (const std::string& base : resolvedSearchPaths())
        if (inside(base)) return true;
    std::string writable;
    if (!_writablePath.empty() && normalise(_writablePath, writable)) return inside(withSeparator(writable));
    return false;
}

// Returns the path of an existing regular file, or an empty string when the name is refused or
// nothing is found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return std::string();
    std::string norm;
    // A NUL ends the name for the system but not for us: "a.png\0x" would open a.png under a
    // name of its own (and a texture cached under each such name).
    if (name.find('\0') != std::string::npos || !normalise(name, norm) || norm.empty()) {
        log("vela: refused path outside the search paths: %s", name.c_str());
        return std::string();
    }
    // An absolute name is not searched for: it has to lie in a search path or the writable path
    // already.
    if (isAbsolute(norm)) {
        if (!isInsideAllowed(norm)) {
            log("vela: refused path outside the search paths: %s", name.c_str());
            return std::string();
        }
        return isRegularFile(norm) ? norm : std::string();
    }
    // The first folder holding the file wins. The normalised name has no ".." left, so joining it
    // to a base cannot climb out of that base. For the current folder the "./" is dropped, giving
    // "a.png" and not "./a.png".
    for (const std::string& base : resolvedSearchPaths()) {
        std::string candidate = base == "./" ? norm : base + norm;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// Asks a throwaway instance that has the same root but this one search path, so the lookup rules
// stay identical and this object is not changed. An absolute name gives false.
bool FileUtils::isFileExistIn(const std::string& searchPath, const std::string& name) const {
    FileUtils only;
    only._resourceRoot = _resourceRoot;
    only._searchPaths = {searchPath};
    return !isAbsolute(name) && only.isFileExist(name);
}

// A missing, refused, unreadable or empty file all give an empty vector; readFile with an
// errorNumber tells them apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(name);
    if (path.empty() || !readFile(path, data)) data.clear();
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

// Joins a relative path to the writable folder before normalising, so that ".." is judged against
// the whole path. With "/save", "a/../b.txt" gives "/save/b.txt", while "../x" gives "/x" and is
// refused with an empty string. The writable folder itself is refused too, being shorter than its
// form with the slash.
std::string FileUtils::resolveWritable(const std::string& path) const {
    if (path.find('\0') != std::string::npos) return std::string();
    std::string writable;
    if (_writablePath.empty() || !normalise(_writablePath, writable)) return std::string();
    writable = withSeparator(writable);
    std::string norm;
    if (!normalise(isAbsolute(path) ? path : writable + path, norm)) return std::string();
    if (norm.size() <= writable.size() || norm.compare(0, writable.size(), writable) != 0)
        return std::string();
    return norm;
}

bool FileUtils::writeToWritable(const std::string& path, const void* data, size_t size,
                                std::string& error) const {
    const std::string target = resolveWritable(path);
    if (target.empty()) {
        log("vela: refused to write outside the writable path: %s", path.c_str());
        error = "outside the writable path";
        return false;
    }
    return writeFileAtomically(target, data, size, error);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path,
                                  std::string& error) const {
    return writeToWritable(path, data.data(), data.size(), error);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path,
                                std::string& error) const {
    return writeToWritable(path, data.data(), data.size(), error);
}

// False when the path is refused as well as when nothing could be removed. remove() also takes an
// empty folder.
bool FileUtils::removeFile(const std::string& path) const {
    const std::string target = resolveWritable(path);
    return !target.empty() && std::remove(target.c_str()) == 0;
}

// The temporary file lies beside the target because rename() cannot cross file systems. Its data
// is flushed before the rename; otherwise a crash could leave the new name on a file whose content
// never reached the disk. Until the rename succeeds the old file stays as it was.
bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    std::string& error) {
    std::string temp;
    int fd = -1;
    // A taken name (a leftover, or a link planted to catch the write) is skipped, never opened.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(path);
        // Mode 0600 stays with the file through the rename, so the result is readable by its owner
        // alone, even if the file it replaces was open to others.
        fd = sys().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Another name helps only when this one was taken; a missing folder or a lack of
        // permission would fail the same way for each name.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errnoText("cannot create the temporary file");
        return false;
    }
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size);
    if (!ok) error = errnoText("cannot write the temporary file");
    if (ok && sys().fsync(fd) != 0) {
        ok = false;
        error = errnoText("cannot flush the temporary file");
    }
    // The descriptor is closed whether or not the write succeeded, but a close error is reported
    // only if there is no earlier one, so that error keeps the first cause.
    if (sys().close(fd) != 0 && ok) {
        ok = false;
        error = errnoText("cannot close the temporary file");
    }
    // Here the temporary file is complete and closed while the target still has its old content.
    if (ok && beforeRenameHook()) beforeRenameHook()();
    // rename() replaces a link at `path` itself rather than writing through it.
    if (ok && sys().rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errnoText("cannot replace the file");
    }
    if (!ok) {
        sys().unlink(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder's entry is on disk too. The new file is in
    // place either way, so a folder that cannot be flushed is logged, not reported as a failure.
    const std::string folder = folderOf(path);
    const int dirFd = sys().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0 || sys().fsync(dirFd) != 0) {
        log("vela: %s written, but its folder could not be flushed: %s", path.c_str(), std::strerror(errno));
    }
    if (dirFd >= 0) sys().close(dirFd);
    return true;
}

// Tries a hard link first, which shares the data on disk instead of storing it twice. bytes is
// used when no link can be made, so it has to hold the content of `from`. Linked names share one
// file, so later changes must replace the name, as writeFileAtomically does, and not write into
// the file in place.
bool FileUtils::linkOrCopy(const std::string& from, const std::string& to, const std::vector<uint8_t>& bytes,
                           std::string& error) {
    struct stat st;
    // A link at `from` is not its file: a second link to it would be a second link to the link.
    if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string temp = temporaryName(to);
            if (sys().link(from.c_str(), temp.c_str()) != 0) {
                if (errno == EEXIST) continue;
                break;  // no links here (or none left): a copy will do
            }
            if (sys().rename(temp.c_str(), to.c_str()) == 0) return true;
            // A copy would have to end in the same rename, so this failure is final and only the
            // extra link is cleared away.
            error = errnoText("cannot replace the file");
            sys().unlink(temp.c_str());
            return false;
        }
    }
    return writeFileAtomically(to, bytes.data(), bytes.size(), error);
}

// Removes temporary files left for `path` by processes that have ended, and returns how many went;
// a folder that cannot be opened gives 0.
int FileUtils::removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    // NAME[.SUFFIX].PID.N.tmp, as temporaryName makes them.
    auto ownPid = [&](const std::string& entry, long& pid) {
        const std::string tail = ".tmp";
        if (entry.size() <= name.size() + tail.size() + 1 || entry.compare(0, name.size() + 1, name + ".") != 0 ||
            entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
            return false;
        // For the name "a.dat", the entry "a.dat.42.0.tmp" leaves "a.dat.42.0", which is split
        // from the right into counter "0" and pid "42". "a.dat.bak.42.0.tmp" gives the same
        // numbers with the suffix ".bak".
        const std::string middle = entry.substr(0, entry.size() - tail.size());
        const size_t counterDot = middle.rfind('.');
        const size_t pidDot = counterDot == std::string::npos || counterDot == 0 ? std::string::npos
                                                                                   : middle.rfind('.', counterDot - 1);
        // Stops the split from reaching into the name itself: "a.dat.5.tmp" has one number, and
        // the second dot found would be the one inside "a.dat".
        if (pidDot == std::string::npos || pidDot < name.size()) return false;
        const std::string pidText = middle.substr(pidDot + 1, counterDot - pidDot - 1);
        const std::string counterText = middle.substr(counterDot + 1);
        auto digits = [](const std::string& t) {
            // At most nine digits, so the value fits a 32-bit pid without overflow.
            return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
        };
        if (!digits(pidText) || !digits(counterText)) return false;
        const std::string suffix = middle.substr(name.size(), pidDot - name.size());
        if (suffix.find('/') != std::string::npos || (!suffix.empty() && suffix[0] != '.')) return false;
        pid = std::strtol(pidText.c_str(), nullptr, 10);
        return true;
    };
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        const std::string entryName = entry->d_name;
        // For the pid found, kill() with signal 0 sends nothing and only asks whether the process
        // exists; EPERM means it does, under another user. If the number has since gone to an
        // unrelated process, the file is merely kept. Pid 0 is not asked about, since kill() would
        // take it as the caller's own process group.
        if (!ownPid(entryName, pid)) continue;
        // A game that still runs may be about to rename it in (two games on one folder).
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)))
            continue;
        const std::string full = folder + "/" + entryName;
        struct stat st;
        // lstat() judges a link by itself, so a link to a folder can be unlinked while a real
        // folder is passed over.
        if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (sys().unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Replaces the hook for the whole process; an empty function takes it away again.
void FileUtils::setBeforeRenameHookForTesting(std::function<void()> hook) {
    beforeRenameHook() = std::move(hook);
}

}  // namespace vela
