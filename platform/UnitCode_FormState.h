// What the windows of every layer keep between runs: their sizes and the
// folders their file dialogs last used. The one settings store lives with the
// application, above every window; it hands itself over here when it is set.
// Until then the values last for the run only.
#pragma once

#include <optional>
#include <string>

namespace lintara {

class IFormStateStore {
public:
    virtual ~IFormStateStore() = default;
    virtual std::optional<int> ReadInteger(const std::string &key, const std::string &name) = 0;
    virtual std::optional<std::string> ReadString(const std::string &key, const std::string &name) = 0;
    virtual void WriteInteger(const std::string &key, const std::string &name, int value) = 0;
    virtual void WriteString(const std::string &key, const std::string &name, const std::string &value) = 0;
};

// Null: back to the values of this run.
void SetFormStateStore(IFormStateStore *store);
IFormStateStore &FormState();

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
