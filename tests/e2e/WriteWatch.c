/* A preload library for the tests: every file a program opens for writing (or creates, renames
 * or makes a folder of) is appended, as an absolute path, to the file named by LANES_WRITE_LOG.
 * Its own appends go straight to the kernel, so they are not counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* Each exported function here stands in front of the C library's function of the same name: it
   looks up the real one, passes the path to note, then calls through with the same arguments.
   Noting comes before the call, so an attempt that then fails is listed too. note makes a relative
   path absolute from the working directory or from the folder behind dirfd, and appends one line,
   such as "open /tmp/a". Without LANES_WRITE_LOG it does nothing and the calls still go through. */
static void note(const char* how, int dirfd, const char* path) {
    const char* log = getenv("LANES_WRITE_LOG");
    if (!log || !path) return;
    char base[PATH_MAX] = "";
    if (path[0] != '/') {
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) base[0] = 0;
        } else {
            /* On Linux this link names the folder the descriptor has open, which gives a relative
               path its base. */
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            /* readlink adds no terminator, so one byte is kept free for it; a failure leaves base
               empty. */
            const ssize_t n = readlink(link, base, sizeof base - 1);
            base[n > 0 ? n : 0] = 0;
        }
    }
    char line[2 * PATH_MAX + 32];
    const int n = path[0] == '/' ? snprintf(line, sizeof line, "%s %s\n", how, path)
                                 : snprintf(line, sizeof line, "%s %s/%s\n", how, base, path);
    /* A plain open here would enter the wrapper below and come back into note without end. */
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    /* snprintf returns the length it wanted, which can exceed the buffer. A line that was cut
       short therefore writes zero bytes instead of reading past the end of line. */
    if (syscall(SYS_write, fd, line, n > 0 && n < (int)sizeof line ? n : 0) < 0) {
    }
    syscall(SYS_close, fd);
}

static int writes(int flags) {
    /* O_RDONLY is 0, so a plain read matches none of these bits. */
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

static int writesMode(const char* mode) {
    /* The plus sign catches "r+", which writes without a 'w' or an 'a'. */
    return mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'));
}

/* RTLD_NEXT finds the next definition after this library's own; the static keeps it for later
   calls. It expands to a declaration and an if, so it belongs directly in a function body. */
#define REAL(name, type) \
    static type real_##name; \
    if (!real_##name) real_##name = (type)dlsym(RTLD_NEXT, #name)

/* With neither flag the variable argument is left unread, since a plain open passes none. The
   enclosing function must be variadic, with flags as its last named parameter. */
#define MODE_ARG(flags) \
    mode_t mode = 0; \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
        va_list args; \
        va_start(args, flags); \
        mode = (mode_t)va_arg(args, int); \
        va_end(args); \
    }

typedef int (*open_fn)(const char*, int, ...);
typedef int (*openat_fn)(int, const char*, int, ...);
typedef FILE* (*fopen_fn)(const char*, const char*);
typedef int (*rename_fn)(const char*, const char*);
typedef int (*renameat_fn)(int, const char*, int, const char*);
typedef int (*mkdir_fn)(const char*, mode_t);
typedef int (*creat_fn)(const char*, mode_t);

int open(const char* path, int flags, ...) {
    MODE_ARG(flags);
    REAL(open, open_fn);
    if (writes(flags)) note("open", AT_FDCWD, path);
    return real_open(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    MODE_ARG(flags);
    REAL(open64, open_fn);
    if (writes(flags)) note("open", AT_FDCWD, path);
    return real_open64(path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    MODE_ARG(flags);
    REAL(openat, openat_fn);
    if (writes(flags)) note("open", dirfd, path);
    return real_openat(dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    MODE_ARG(flags);
    REAL(openat64, openat_fn);
    if (writes(flags)) note("open", dirfd, path);
    return real_openat64(dirfd, path, flags, mode);
}
/* creat has no flags to test: it opens for writing by definition. */
int creat(const char* path, mode_t mode) {
    REAL(creat, creat_fn);
    note("open", AT_FDCWD, path);
    return real_creat(path, mode);
}
FILE* fopen(const char* path, const char* mode) {
    REAL(fopen, fopen_fn);
    if (writesMode(mode)) note("open", AT_FDCWD, path);
    return real_fopen(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
    REAL(fopen64, fopen_fn);
    if (writesMode(mode)) note("open", AT_FDCWD, path);
    return real_fopen64(path, mode);
}
int rename(const char* from, const char* to) {
    REAL(rename, rename_fn);
    /* Both names are noted, so a move into or out of a folder shows at either end. */
    note("rename", AT_FDCWD, from);
    note("rename", AT_FDCWD, to);
    return real_rename(from, to);
}
int renameat(int fromfd, const char* from, int tofd, const char* to) {
    REAL(renameat, renameat_fn);
    note("rename", fromfd, from);
    note("rename", tofd, to);
    return real_renameat(fromfd, from, tofd, to);
}
int mkdir(const char* path, mode_t mode) {
    REAL(mkdir, mkdir_fn);
    note("mkdir", AT_FDCWD, path);
    return real_mkdir(path, mode);
}
