#include "engine/platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// strerror() shares one buffer between threads; the error category gives each caller its own text.
std::string Reason(int err) {
    return std::generic_category().message(err);
}

FileWriteResult Fail(const std::string& what, int err) {
    return {false, std::string(what) + ": " + Reason(err)};
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// write() may take fewer bytes than asked (signals, pipes, nearly full disks); loop until all
// are down or a real error shows up.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // No progress and no error would spin forever; treat it as the disk being full.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int FsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Two writers of the same target, in this process or another, must not share a temporary file,
// or one could rename the other's half-written bytes into place. The pid alone does not make the
// name unique: a container's program is always pid 1, so a file a crashed run left behind can
// carry the very name this run picks; O_EXCL refuses it and the next counter is tried.
std::string TempPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Enough to step past every file a few crashed runs can leave, few enough that a folder where
// creating fails for another reason gives up at once.
constexpr int kTempNameTries = 1000;

int OpenNewTemp(const std::string& path, std::string& temp) {
    int fd = -1;
    for (int i = 0; i < kTempNameTries; ++i) {
        temp = TempPathFor(path);
        fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    return fd;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string ParentFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileReadResult ReadFileBytes(const std::string& path) {
    FileReadResult result;
    int fd = OpenRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) {
            result.status = FileReadResult::Status::Missing;
        } else {
            result.error = "open: " + Reason(err);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    // Read to the end rather than trusting the size from fstat: the file may change under us.
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            result.error = "read: " + Reason(err);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    result.status = FileReadResult::Status::Ok;
    return result;
}

FileWriteResult WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp;
    int fd = OpenNewTemp(path, temp);
    if (fd < 0) {
        int err = errno;
        return Fail("cannot create temporary file", err);
    }

    auto abandon = [&](const char* what) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Fail(what, err);
    };

    if (!WriteAll(fd, bytes)) return abandon("write");
    // Without this sync the rename below can reach the disk before the data does, and a power
    // loss would leave an empty or partial file under the real name.
    if (FsyncRetrying(fd) != 0) return abandon("fsync");
    int closed = ::close(fd);
    fd = -1;
    // Some file systems report a failed delayed write only at close.
    if (closed != 0 && errno != EINTR) return abandon("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename");

    // The rename lives in the folder's entries; until the folder is synced a crash may undo it.
    const std::string folder = ParentFolder(path);
    int dirFd = OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0) {
        int err = errno;
        return Fail("file replaced, but cannot open its folder to sync it", err);
    }
    int synced = FsyncRetrying(dirFd);
    int err = errno;
    ::close(dirFd);
    // EINVAL: the file system cannot sync folders (some network and virtual ones); nothing more
    // can be done there, and the file itself is already in place.
    if (synced != 0 && err != EINVAL)
        return Fail("file replaced, but syncing its folder failed", err);
    return {true, {}};
}

bool IsTemporaryFileOf(std::string_view name, std::string_view fileName) {
    constexpr std::string_view kMark = ".tmp-";
    if (name.size() <= fileName.size() + kMark.size()) return false;
    if (name.substr(0, fileName.size()) != fileName) return false;
    if (name.substr(fileName.size(), kMark.size()) != kMark) return false;
    std::string_view numbers = name.substr(fileName.size() + kMark.size());
    std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos) return false;
    return AllDigits(numbers.substr(0, dash)) && AllDigits(numbers.substr(dash + 1));
}

int RemoveStaleTemporaryFiles(const std::string& path, std::int64_t olderThanSeconds) {
    const std::string folder = ParentFolder(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (fileName.empty()) return 0;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryFileOf(entry->d_name, fileName)) continue;
        struct stat st {};
        // Only a regular file of our naming, and one no writer can still be busy with.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || now - st.st_mtime < olderThanSeconds)
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

FileWriteResult CreateDirectories(const std::string& path) {
    if (path.empty()) return {true, {}};
    // Try the folder itself first: saves call this every time and it usually exists, and parents
    // above it are only touched when they are really missing (they may not be writable).
    if (::mkdir(path.c_str(), 0777) == 0) return {true, {}};
    int err = errno;
    if (err == ENOENT) {
        std::string parent = ParentFolder(path);
        while (!parent.empty() && parent.size() > 1 && parent.back() == '/')
            parent.pop_back();
        if (parent.empty()) return Fail("cannot create folder " + path, err);
        FileWriteResult up = CreateDirectories(parent);
        if (!up) return up;
        if (::mkdir(path.c_str(), 0777) == 0) return {true, {}};
        err = errno;
    }
    // EEXIST also covers another process creating it first; only a non-folder is a fault then.
    if (err == EEXIST) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            err = errno;
            return Fail("cannot create folder " + path, err);
        }
        if (S_ISDIR(st.st_mode)) return {true, {}};
        err = ENOTDIR;
    }
    return Fail("cannot create folder " + path, err);
}

}  // namespace engine
