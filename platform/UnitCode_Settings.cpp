/*
 * Keeps settings in memory as a map from key to a map of named values, each tagged with the kind
 * it was written as. Settings() returns the store given to SetSettingsStore, or a static in-memory
 * fallback while none is set. Every write here replaces whatever was under the name, whatever its
 * old kind, and always reports success.
 */
#include "platform/UnitCode_Settings.h"

namespace lintara {

// A value written as another kind counts as missing. Example: after WriteInteger("Defaults", "N",
// 5), ReadString("Defaults", "N") is empty, while ReadInteger gives 5.
std::optional<TMemorySettingsStore::TValue> TMemorySettingsStore::Find(const std::string &key, const std::string &name,
                                                                       TKind kind) const
{
    auto k = m_keys.find(key);
    if (k == m_keys.end())
        return std::nullopt;
    auto v = k->second.find(name);
    if (v == k->second.end() || v->second.Kind != kind)
        return std::nullopt;
    return v->second;
}

std::optional<std::string> TMemorySettingsStore::ReadString(const std::string &key, const std::string &name)
{
    auto v = Find(key, name, TKind::String);
    return v ? std::optional<std::string>(v->Text) : std::nullopt;
}

std::optional<int> TMemorySettingsStore::ReadInteger(const std::string &key, const std::string &name)
{
    auto v = Find(key, name, TKind::Integer);
    return v ? std::optional<int>(v->Number) : std::nullopt;
}

std::optional<bool> TMemorySettingsStore::ReadBool(const std::string &key, const std::string &name)
{
    auto v = Find(key, name, TKind::Bool);
    // Booleans are kept as 0 or 1 in Number, so any nonzero number reads as true.
    return v ? std::optional<bool>(v->Number != 0) : std::nullopt;
}

std::optional<std::string> TMemorySettingsStore::ReadBinary(const std::string &key, const std::string &name)
{
    auto v = Find(key, name, TKind::Binary);
    return v ? std::optional<std::string>(v->Text) : std::nullopt;
}

bool TMemorySettingsStore::WriteString(const std::string &key, const std::string &name, const std::string &value)
{
    // operator[] makes the key and the name when missing, so a write alone is enough to make
    // KeyExists true.
    m_keys[key][name] = TValue{TKind::String, value, 0};
    return true;
}

bool TMemorySettingsStore::WriteInteger(const std::string &key, const std::string &name, int value)
{
    m_keys[key][name] = TValue{TKind::Integer, {}, value};
    return true;
}

bool TMemorySettingsStore::WriteBool(const std::string &key, const std::string &name, bool value)
{
    m_keys[key][name] = TValue{TKind::Bool, {}, value ? 1 : 0};
    return true;
}

bool TMemorySettingsStore::WriteBinary(const std::string &key, const std::string &name, const std::string &bytes)
{
    m_keys[key][name] = TValue{TKind::Binary, bytes, 0};
    return true;
}

// Deleting from a missing key or a missing name still succeeds, and the key stays even when its
// last value goes.
bool TMemorySettingsStore::DeleteValue(const std::string &key, const std::string &name)
{
    auto k = m_keys.find(key);
    if (k != m_keys.end())
        k->second.erase(name);
    return true;
}

bool TMemorySettingsStore::CreateKey(const std::string &key)
{
    // Inserts an empty map only when the key is missing; an existing key keeps its values.
    m_keys[key];
    return true;
}

bool TMemorySettingsStore::KeyExists(const std::string &key)
{
    return m_keys.count(key) != 0;
}

namespace {
ISettingsStore *g_store = nullptr;

} // namespace

ISettingsStore &Settings()
{
    // Built on first use. Setting a null store switches back to it, and its contents survive
    // across such switches.
    static TMemorySettingsStore fallback;
    return g_store ? *g_store : fallback;
}

// Only the pointer is kept: the caller owns the store, which must outlive every use of Settings().
void SetSettingsStore(ISettingsStore *store)
{
    g_store = store;
}

} // namespace lintara
