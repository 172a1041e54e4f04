// The per-user settings of the program: keys below "2.0" ("Defaults", "Recent",
// "Forms/<class>", "Toolbar", "Shortcuts") holding named values. The core reads
// and writes them through this interface; the application sets a store backed by
// its settings file, the command-line tool and core tests an in-memory one.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace lintara {

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // Each read is empty when the value is missing or is not of the kind asked for.
    virtual std::optional<std::string> ReadString(const std::string &key, const std::string &name) = 0;
    virtual std::optional<int> ReadInteger(const std::string &key, const std::string &name) = 0;
    virtual std::optional<bool> ReadBool(const std::string &key, const std::string &name) = 0;
    virtual std::optional<std::string> ReadBinary(const std::string &key, const std::string &name) = 0;
    // Writes return false when the value could not be stored.
    virtual bool WriteString(const std::string &key, const std::string &name, const std::string &value) = 0;
    virtual bool WriteInteger(const std::string &key, const std::string &name, int value) = 0;
    virtual bool WriteBool(const std::string &key, const std::string &name, bool value) = 0;
    virtual bool WriteBinary(const std::string &key, const std::string &name, const std::string &bytes) = 0;
    virtual bool DeleteValue(const std::string &key, const std::string &name) = 0;
    // Makes the key exist (an empty key is kept as such); false on failure.
    virtual bool CreateKey(const std::string &key) = 0;
    virtual bool KeyExists(const std::string &key) = 0;
    // Writes pending changes out; false on failure.
    virtual bool Flush() { return true; }
};

// Values kept in memory, typed as written.
class TMemorySettingsStore : public ISettingsStore {
public:
    std::optional<std::string> ReadString(const std::string &key, const std::string &name) override;
    std::optional<int> ReadInteger(const std::string &key, const std::string &name) override;
    std::optional<bool> ReadBool(const std::string &key, const std::string &name) override;
    std::optional<std::string> ReadBinary(const std::string &key, const std::string &name) override;
    bool WriteString(const std::string &key, const std::string &name, const std::string &value) override;
    bool WriteInteger(const std::string &key, const std::string &name, int value) override;
    bool WriteBool(const std::string &key, const std::string &name, bool value) override;
    bool WriteBinary(const std::string &key, const std::string &name, const std::string &bytes) override;
    bool DeleteValue(const std::string &key, const std::string &name) override;
    bool CreateKey(const std::string &key) override;
    bool KeyExists(const std::string &key) override;

private:
    enum class TKind { String, Integer, Bool, Binary };
    struct TValue {
        TKind Kind;
        std::string Text;
        int Number = 0;
    };
    std::map<std::string, std::map<std::string, TValue>> m_keys;
    std::optional<TValue> Find(const std::string &key, const std::string &name, TKind kind) const;
};

// The store set at start-up; without one, a program-wide in-memory store.
ISettingsStore &Settings();
void SetSettingsStore(ISettingsStore *store);

// Key names below "2.0".
inline constexpr const char *kKeyDefaults = "Defaults";
inline constexpr const char *kKeyRecent = "Recent";
inline constexpr const char *kKeyForms = "Forms";
inline constexpr const char *kKeyToolbar = "Toolbar";
inline constexpr const char *kKeyShortcuts = "Shortcuts";

} // namespace lintara
