#include "platform/UnitCode_FormState.h"

#include <filesystem>
#include <map>
#include <utility>

namespace lintara {

namespace {

class TRunFormState : public IFormStateStore {
public:
    std::optional<int> ReadInteger(const std::string &key, const std::string &name) override
    {
        auto it = m_numbers.find({key, name});
        return it == m_numbers.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<std::string> ReadString(const std::string &key, const std::string &name) override
    {
        auto it = m_texts.find({key, name});
        return it == m_texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void WriteInteger(const std::string &key, const std::string &name, int value) override
    {
        m_numbers[{key, name}] = value;
    }
    void WriteString(const std::string &key, const std::string &name, const std::string &value) override
    {
        m_texts[{key, name}] = value;
    }

private:
    std::map<std::pair<std::string, std::string>, int> m_numbers;
    std::map<std::pair<std::string, std::string>, std::string> m_texts;
};

IFormStateStore *g_store = nullptr;

const char *const kFormsKey = "Forms/";
const char *const kDefaultsKey = "Defaults";

} // namespace

void SetFormStateStore(IFormStateStore *store)
{
    g_store = store;
}

IFormStateStore &FormState()
{
    static TRunFormState run;
    return g_store ? *g_store : run;
}

std::optional<TFormSize> ReadFormSize(const std::string &className)
{
    const std::string key = kFormsKey + className;
    const auto width = FormState().ReadInteger(key, "Width");
    const auto height = FormState().ReadInteger(key, "Height");
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return TFormSize{*width, *height};
}

void WriteFormSize(const std::string &className, TFormSize size)
{
    const std::string key = kFormsKey + className;
    FormState().WriteInteger(key, "Width", size.Width);
    FormState().WriteInteger(key, "Height", size.Height);
}

std::string ReadLastFolder(const std::string &name)
{
    const auto folder = FormState().ReadString(kDefaultsKey, name);
    std::error_code ec;
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, ec))
        return {};
    return *folder;
}

void WriteLastFolder(const std::string &name, const std::string &folder)
{
    if (!folder.empty())
        FormState().WriteString(kDefaultsKey, name, folder);
}

} // namespace lintara
