#include "maintenance/UnitCode_MaintenanceSteps.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_Database.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

namespace {

std::string g_failSteps;

bool ListHas(const std::string &list, const char *step)
{
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (Trim(item) == step)
            return true;
    return false;
}

} // namespace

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

bool CopyFileOver(const char *step, const std::string &source, const std::string &dest)
{
    if (ShouldFailStep(step))
        return false;
    std::error_code ec;
    fs::copy_file(source, dest, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::error_code ignored;
        // A copy that began and failed must not pass for the file.
        if (fs::exists(source, ignored) && fs::is_regular_file(dest, ignored) &&
            fs::file_size(dest, ignored) != fs::file_size(source, ignored))
            fs::remove(dest, ignored);
        return false;
    }
    return true;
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
    {
        TDatabase db;
        db.Open(source, TConnectMode::Shared);
        TStatement st(db, "VACUUM INTO :Dest");
        st.Bind("Dest", dest);
        st.Execute();
    }
    return ShouldFailStep("compact.corrupt") || IsCompactCorrupt(dest);
}

void CompactToTempFile(const std::string &source, const char *messageTemplate, std::string &compacted)
{
    compacted = GetTempFile("LN");
    if (compacted.empty())
        throw EMaintenanceError(FormatStr(messageTemplate, "EOSError", "The temporary file cannot be created."));
    DeleteFileQuietly(compacted);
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
