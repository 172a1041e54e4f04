#include "maintenance/UnitCode_MaintenanceSteps.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_Database.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

namespace {

#ifdef LINTARA_FAULT_INJECTION
std::string g_failSteps;

bool ListHas(const std::string &list, const char *step)
{
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (Trim(item) == step)
            return true;
    return false;
}
#endif

} // namespace

bool KeepAttributes(int fd, const struct stat &of)
{
    // Owner and group first: changing them may clear bits that the mode then
    // sets. Only root may give a file away; others keep it and set the group,
    // which they can when they belong to it.
    if (fchown(fd, of.st_uid, of.st_gid) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), of.st_gid);
    return fchmod(fd, of.st_mode & 07777) == 0;
}

#ifdef LINTARA_FAULT_INJECTION
void SetFailStep(const std::string &steps)
{
    g_failSteps = steps;
}

bool ShouldFailStep(const char *step)
{
    if (!g_failSteps.empty() && ListHas(g_failSteps, step))
        return true;
    const char *env = std::getenv("LINTARA_FAIL_STEP");
    return env && *env && ListHas(env, step);
}

void CheckFailStep(const char *step)
{
    if (ShouldFailStep(step))
        throw EOSError(std::string("Injected failure of step ") + step);
}
#endif

bool CopyFileOver(const char *step, const std::string &source, const std::string &dest)
{
    if (ShouldFailStep(step))
        return false;
    // Copied beside dest, flushed, then renamed over it: dest is never a part
    // of a file, whenever the copy stops.
    const fs::path target(dest);
    std::string temp = (target.parent_path().empty() ? std::string(".") : target.parent_path().string()) + "/." +
                       target.filename().string() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    close(fd);
    struct stat old;
    const bool replacing = stat(dest.c_str(), &old) == 0;
    std::error_code ec;
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    bool ok = !ec;
    if (ok) {
        const int out = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = out >= 0 && fsync(out) == 0;
        // A file replaced keeps who may read and write it (a private temporary
        // copy stays private, a shared case stays shared).
        if (ok && replacing)
            ok = KeepAttributes(out, old);
        if (out >= 0)
            close(out);
    }
    if (ok && std::rename(temp.c_str(), dest.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool CopyFileToNew(const char *step, const std::string &source, const std::string &dest)
{
    std::error_code ec;
    if (fs::exists(dest, ec))
        return false;
    return CopyFileOver(step, source, dest);
}

bool RenameFileStep(const char *step, const std::string &from, const std::string &to)
{
    if (ShouldFailStep(step))
        return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool BackUpFileStep(const char *step, const std::string &from, const std::string &to)
{
    if (ShouldFailStep(step))
        return false;
    if (link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return RenameFileStep(step, from, to);
}

void DeleteFileQuietly(const std::string &fileName)
{
    if (fileName.empty())
        return;
    std::error_code ec;
    fs::remove(fileName, ec);
}

bool CompactInto(const std::string &source, const std::string &dest)
{
    CheckFailStep("compact");
    VacuumInto(source, dest);
    return ShouldFailStep("compact.corrupt") || IsCompactCorrupt(dest);
}

void CompactToTempFile(const std::string &source, const char *messageTemplate, std::string &compacted)
{
    compacted = GetTempFile("LN");
    if (compacted.empty())
        throw EMaintenanceError(FormatStr(messageTemplate, "EOSError", "The temporary file cannot be created."));
    // Compacted into the empty file made for it, which keeps its private mode.
    bool corrupt = false;
    try {
        corrupt = CompactInto(source, compacted);
    } catch (const std::exception &e) {
        throw EMaintenanceError(FormatStr(messageTemplate, ExceptionClassName(e), e.what()));
    }
    if (corrupt)
        throw EMaintenanceError(FormatStr(messageTemplate, "MSysCompactError", kCompactCorruptionText));
}

} // namespace lintara
