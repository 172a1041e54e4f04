/*
 * Stores a form's size under "Forms/" plus its class name, and named last-used folders under the
 * defaults key, through the shared Settings store.
 */
#include "platform/UnitCode_FormState.h"

#include "platform/UnitCode_Settings.h"

#include <filesystem>

namespace lintara {

namespace {

const char *const kFormsKey = "Forms/";

} // namespace

std::optional<TFormSize> ReadFormSize(const std::string &className)
{
    const std::string key = kFormsKey + className;
    const auto width = Settings().ReadInteger(key, "Width");
    const auto height = Settings().ReadInteger(key, "Height");
    // Both values must be present and positive; otherwise nullopt is returned and the caller keeps
    // its own size.
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return TFormSize{*width, *height};
}

void WriteFormSize(const std::string &className, TFormSize size)
{
    const std::string key = kFormsKey + className;
    Settings().WriteInteger(key, "Width", size.Width);
    Settings().WriteInteger(key, "Height", size.Height);
}

std::string ReadLastFolder(const std::string &name)
{
    const auto folder = Settings().ReadString(kKeyDefaults, name);
    std::error_code ec;
    // A folder that is missing, empty or no longer a directory comes back empty, so no dialog
    // starts in a folder that is gone.
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, ec))
        return {};
    return *folder;
}

void WriteLastFolder(const std::string &name, const std::string &folder)
{
    // An empty folder is not written, so the previously stored one is kept.
    if (!folder.empty())
        Settings().WriteString(kKeyDefaults, name, folder);
}

} // namespace lintara
