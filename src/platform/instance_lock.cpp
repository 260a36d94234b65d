#include "platform/instance_lock.h"

#include "platform/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

InstanceLock::~InstanceLock() {
    close(fd_);
}

InstanceLock::Outcome InstanceLock::TryAcquire(const std::string& name,
                                               std::unique_ptr<InstanceLock>& lock) {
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
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return Outcome::HeldElsewhere;
        Log("Instance lock " + path + ": " + std::strerror(error));
        return Outcome::Unavailable;
    }
    lock.reset(new InstanceLock(fd));
    return Outcome::Acquired;
}

} // namespace platform
