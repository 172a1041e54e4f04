// What the windows of every layer keep between runs, in the one settings store:
// their sizes and the folders their file dialogs last used. Without a store set,
// the values last for the run only.
#pragma once

#include <optional>
#include <string>

namespace lintara {

struct TFormSize {
    int Width = 0;
    int Height = 0;
};

// A dialog's size, "Width" and "Height" under "Forms/<class name>"; empty
// unless both are above 0.
std::optional<TFormSize> ReadFormSize(const std::string &className);
void WriteFormSize(const std::string &className, TFormSize size);

// The folder a file dialog last used, "Defaults/<name>"; empty when none was
// kept or it is no longer a folder.
std::string ReadLastFolder(const std::string &name);
void WriteLastFolder(const std::string &name, const std::string &folder);

} // namespace lintara
