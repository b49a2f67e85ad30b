// Finding and reading files. Resources are looked up by relative name through the search
// paths (each relative to the resource root unless absolute; the root itself only when there are
// no search paths); the writable path is where the
// game keeps what it writes. A name from outside is only ever resolved inside those places:
// absolute names outside them and names that climb out with ".." are refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vela {

class FileUtils {
  public:
    static FileUtils* getInstance();

    // The folder that relative search paths hang from (the host's asset folder).
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    // As given by the caller ("iphone"), not resolved.
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The host chooses it; the getter always ends with a separator ("" if never set).
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // The first existing file for `name` through the search paths, or for an absolute name
    // inside an allowed place that name itself; "" when there is none or it is refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whether `name` is there through `searchPath` alone, in use or not (is another artwork
    // class's folder filled yet?).
    bool isFileExistIn(const std::string& searchPath, const std::string& name) const;

    // Whole file through fullPathForFilename; empty when missing.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Writes into the writable path only (an absolute path inside it, or a name relative to it),
    // atomically as writeFileAtomically does; `error` as there.
    bool writeStringToFile(const std::string& data, const std::string& path,
                           std::string& error) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path,
                         std::string& error) const;
    bool removeFile(const std::string& path) const;

    // Replaces `path` so that a crash or a full disk leaves the old file or the new one, never a
    // part: a temporary file of a fresh name beside it is created exclusively (never through a
    // link someone planted), written, flushed to disk, renamed over it, and the folder flushed.
    // A link standing at `path` itself is replaced, not followed. The new file is the owner's
    // only (0600). On failure the old file is untouched, the temporary one removed, and `error`
    // says which step failed. Used by UserDefault too.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    std::string& error);
    // Test hook: runs after the temporary file is flushed and before the rename.
    static void setBeforeRenameHookForTesting(std::function<void()> hook);

    // Reads a whole regular file, up to `maxBytes`. On failure `errorNumber` holds why: ENOENT
    // when nothing is there (the one case that means "no file yet"), EISDIR for a folder,
    // kNotAFile for a FIFO, socket or device (opened without waiting for a writer, and refused
    // by the type of what was opened), EFBIG past the limit, or what the system said.
    static bool readFile(const std::string& path, std::vector<uint8_t>& bytes, int* errorNumber = nullptr,
                         size_t maxBytes = size_t{64} << 20);
    static constexpr int kNotAFile = -1;
    // What an error number of readFile means, for a log line.
    static std::string errorText(int errorNumber);

    // What stands at `path`, found as readFile would open it (a link is followed), without
    // reading it.
    enum class Entry { Missing, File, Unreadable, NotAFile };
    static Entry examine(const std::string& path, int* errorNumber = nullptr);

    // Makes `to` hold what the regular file `from` holds, as a second link to it (it costs no
    // space, and the old `to` goes in one rename) where the file system allows links, else as an
    // atomic copy of `bytes`, which must be what `from` holds. `error` as for writeFileAtomically.
    static bool linkOrCopy(const std::string& from, const std::string& to, const std::vector<uint8_t>& bytes,
                           std::string& error);

    // Removes the temporary files a write to `path` leaves when it is killed on the way
    // ("NAME.PID.N.tmp", and "NAME.SUFFIX.PID.N.tmp" for the files kept beside it), unless the
    // process that made them still runs. Returns how many went.
    static int removeStaleTemporaries(const std::string& path);

    // The system calls behind readFile and writeFileAtomically. Tests swap entries to fail a call
    // or to watch the order of the steps; restoreSystemCalls() puts the real ones back.
    struct SystemCalls {
        int (*open)(const char* path, int flags, unsigned mode);
        long (*read)(int fd, void* buffer, size_t size);
        long (*write)(int fd, const void* data, size_t size);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*unlink)(const char* path);
        int (*link)(const char* from, const char* to);
    };
    static SystemCalls& systemCalls();
    static void restoreSystemCalls();
    // Lexical normalisation: collapses "." and "a/.." parts; false if ".." climbs above the start.
    static bool normalise(const std::string& path, std::string& out);

    void reset();  // clears search paths, root and writable path (tests)

  private:
    FileUtils() = default;
    bool isInsideAllowed(const std::string& normalisedAbsolute) const;
    std::string resolveWritable(const std::string& path) const;
    bool writeToWritable(const std::string& path, const void* data, size_t size, std::string& error) const;
    std::vector<std::string> resolvedSearchPaths() const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace vela
