#include "platform/instance_lock.h"

#include "platform/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The per-user runtime folder when it is ours, else the temporary folder.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == getuid())
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? tmp : "/tmp";
}

// The names this process holds. The kernel's record locks are the process's, so a second
// holder in the same process must be refused here; and opening and closing the file again
// would drop the lock.
std::mutex heldMutex;
std::set<std::string>& HeldNames() {
    static std::set<std::string> names;
    return names;
}

// A record lock over the whole file: unlike flock, a child forked without exec (as the X11
// message box does) does not share it, so the lock never outlives this process.
bool LockWholeFile(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(fd, F_SETLK, &whole) == 0;
}

} // namespace

InstanceLock::~InstanceLock() {
    const std::lock_guard<std::mutex> guard(heldMutex);
    close(fd_);
    HeldNames().erase(name_);
}

InstanceLock::Outcome InstanceLock::TryAcquire(const std::string& name,
                                               std::unique_ptr<InstanceLock>& lock) {
    const std::lock_guard<std::mutex> guard(heldMutex);
    if (HeldNames().count(name)) return Outcome::HeldElsewhere;
    const std::string path = LockFolder() + "/" + name + "-" + std::to_string(getuid()) + ".lock";
    // Never follow a planted link and never truncate: nothing is written to the file.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log("Instance lock " + path + ": " + std::strerror(errno));
        return Outcome::Unavailable;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        Log("Instance lock " + path + ": not a file of this user");
        close(fd);
        return Outcome::Unavailable;
    }
    if (!LockWholeFile(fd)) {
        const int error = errno;
        close(fd);
        if (error == EACCES || error == EAGAIN) return Outcome::HeldElsewhere;
        Log("Instance lock " + path + ": " + std::strerror(error));
        return Outcome::Unavailable;
    }
    HeldNames().insert(name);
    lock.reset(new InstanceLock(fd, name));
    return Outcome::Acquired;
}

} // namespace platform
