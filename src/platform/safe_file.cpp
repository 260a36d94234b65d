/*
 * Replaces one file or a group by writing temporary files, removing old companions, renaming and
 * then syncing the folders, in that order. ReplaceFile is the one-file case of ReplaceFiles, which
 * does its writing, renaming and syncing through functions passed in. Filesystem failures come
 * back as results: the calls used here fill an error code.
 */
#include "platform/safe_file.h"

#include "platform/cp932.h"
#include "platform/log.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

// The temporary file beside target that a replacement writes.
std::filesystem::path TemporaryFileOf(const std::filesystem::path& target) {
    // The suffix goes after the whole name, so a.dat becomes a.dat.tmp. Staying in the same folder
    // lets the rename replace the target in one step, without crossing file systems.
    std::filesystem::path p = target;
    p += ".tmp";
    return p;
}

} // namespace

bool WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than asked, so done moves on by what it took. An interrupted
        // call is repeated from the same place.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // The descriptor is closed after a failure as well, and an error reported only at close still
    // counts.
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                 const FileWriter& writer) {
    const FileReplacement one{target, bytes};
    // A single file has no companions, so the outcome can only be Replaced or Failed.
    return ReplaceFiles({&one, 1}, writer) == ReplaceOutcome::Replaced;
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

ReplaceOutcome ReplaceFiles(std::span<const FileReplacement> files, const FileWriter& writer,
                            const FileRenamer& renamer, const FolderSyncer& syncer) {
    std::error_code ec;
    // Entries before first have already been renamed, so their temporary files are gone. Removing
    // one that was never written is no error, and a failed removal is ignored.
    const auto removeFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < files.size(); ++i)
            if (!files[i].Remove) std::filesystem::remove(TemporaryFileOf(files[i].Target), ec);
    };
    for (const FileReplacement& f : files)
        if (!f.Remove && !writer(TemporaryFileOf(f.Target), f.Bytes)) {
            removeFrom(0);
            return ReplaceOutcome::Failed;
        }
    // No old companion may outlive the first file it went with.
    for (std::size_t i = 1; i < files.size(); ++i)
        if (!std::filesystem::remove(files[i].Target, ec) && ec) {
            // remove also returns false for a file that wasn't there; only a set error code leads
            // here. Companions removed earlier in the loop stay removed.
            removeFrom(0);
            return ReplaceOutcome::Failed;
        }
    ReplaceOutcome outcome = ReplaceOutcome::Replaced;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].Remove && !renamer(TemporaryFileOf(files[i].Target), files[i].Target)) {
            // The temporary file whose rename failed is still there, so the clean-up starts at i
            // itself.
            removeFrom(i);
            if (i == 0) return ReplaceOutcome::Failed;
            outcome = ReplaceOutcome::CompanionsMissing;
            break;
        }
    // Until the folder is on the disk, a power loss may give back the old files or none. A sync
    // that fails leaves the files in place all the same: it is logged and the replacement stands.
    std::set<std::filesystem::path> folders;
    // The set syncs each folder once however many files share it. A bare file name has an empty
    // parent path, which stands for the current folder.
    for (const FileReplacement& f : files) {
        const std::filesystem::path folder = f.Target.parent_path();
        folders.insert(folder.empty() ? std::filesystem::path(".") : folder);
    }
    for (const std::filesystem::path& folder : folders)
        if (!syncer(folder)) Log("Err:cannot sync the folder " + Utf8ToSjis(folder.string()));
    return outcome;
}

} // namespace platform
