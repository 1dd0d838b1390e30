// The writer that replaces a file whole (`replaceWhole`), shared by the state file and the scene and preset files: it
// follows a chain of symbolic links to the file they name, writes a temporary file beside that file with its
// permission bits, and renames it over the file.
#include "model/logic.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The most links a chain may pass through before it counts as a loop (the kernel's own bound).
constexpr int maxLinkHops = 40;

std::atomic<unsigned> temporaryCounter{0};

// The folder part of a path ("/" for a name in the root folder, "." for a bare name).
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name stands for once every link on the way has been followed.
struct sTarget
{
    std::string path;         // the final name: not a link
    bool exists = false;      // whether something stands at that name
    bool throughLink = false; // whether a link was followed to reach it
    struct stat info = {};    // what stands there, when it exists
};

// Follows the links that start at `path`, each relative target taken from the folder of the link that names it. The
// path is not normalised, so a ".." after a linked folder climbs out of the folder the link really points to. False
// for a chain longer than maxLinkHops (a loop), a link that cannot be read, or a name that cannot be looked at.
bool followLinks(std::string path, sTarget& target)
{
    for (int hops = 0;; ++hops)
    {
        struct stat info = {};
        if (::lstat(path.c_str(), &info) != 0)
        {
            if (errno != ENOENT)
                return false;
            target.path = path;
            target.exists = false;
            target.throughLink = hops > 0;
            return true;
        }
        if (!S_ISLNK(info.st_mode))
        {
            target.path = path;
            target.exists = true;
            target.throughLink = hops > 0;
            target.info = info;
            return true;
        }
        if (hops == maxLinkHops)
            return false;
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<size_t>(length) >= text.size())
            return false;
        const std::string next(text.data(), static_cast<size_t>(length));
        path = next[0] == '/' ? next : folderOf(path) + "/" + next;
    }
}

bool isFolder(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder with every link and "." or ".." resolved; empty when it cannot be resolved.
std::string realFolder(const std::string& folder)
{
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// Creates a new hidden file in `folder` named after `name` with the permission bits `mode` (less the umask), open for
// writing; -1 when the folder cannot be written.
int createTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& temporaryPath)
{
    const std::string prefix = (folder == "/" ? std::string() : folder) + "/." + name + "_temp";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        char suffix[40];
        std::snprintf(suffix, sizeof(suffix), "%x%x", static_cast<unsigned>(::getpid()),
                      temporaryCounter.fetch_add(1, std::memory_order_relaxed));
        temporaryPath = prefix + suffix;
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* data, int size)
{
    size_t left = static_cast<size_t>(size);
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the bytes to the open temporary file and closes it. The temporary file of an existing file was created
// readable by its owner only and is given the old file's group (where the owner may) and permission bits before the
// first byte, so the new text is never readable by more people than the old one was.
bool fillTemporary(int fd, const sTarget& target, const char* data, int size)
{
    bool ok = true;
    if (target.exists)
    {
        // Changing the group may clear set-id bits, which are not kept anyway: the bits are set after it. Where the
        // owner may not give the old group, the file keeps the one it was created with.
        if (::fchown(fd, static_cast<uid_t>(-1), target.info.st_gid) != 0)
            errno = 0;
        ok = ::fchmod(fd, target.info.st_mode & 0777) == 0;
    }
    ok = ok && writeAll(fd, data, size) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Makes what was renamed into the folder survive a power loss, not only the end of the process.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool replaceWhole(const juce::File& file, const char* data, int size)
{
    if (size < 0 || (data == nullptr && size > 0) || file == juce::File())
        return false;
    sTarget target;
    if (!followLinks(file.getFullPathName().toStdString(), target))
        return false;
    const std::string name = nameOf(target.path);
    if (name.empty() || (target.exists && !S_ISREG(target.info.st_mode)))
        return false;

    const std::string folder = folderOf(target.path);
    if (!target.exists && !isFolder(folder))
    {
        // A missing folder is made only for a name the user gave; a link's target is never given folders.
        if (target.throughLink || !juce::File(juce::String::fromUTF8(folder.c_str())).createDirectory().wasOk())
            return false;
    }
    // The temporary file goes into the folder the file really lies in, so the rename never crosses filesystems.
    const std::string real = realFolder(folder);
    if (real.empty())
        return false;
    const std::string finalPath = (real == "/" ? std::string() : real) + "/" + name;

    std::string temporaryPath;
    // A new file gets what the umask leaves of 0666, as any new file does.
    const int fd = createTemporary(real, name, target.exists ? 0600 : 0666, temporaryPath);
    if (fd < 0)
        return false;
    if (!fillTemporary(fd, target, data != nullptr ? data : "", size) ||
        std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0)
    {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncFolder(real);
    return true;
}
