// The settings as a QSettings INI file: organisation "Brennix", application
// "Lintara", every key below the group "2.0".
#pragma once

#include "app/UnitCode_Settings.h"

#include <QString>

#include <memory>

class QSettings;

namespace lintara {

class TQtSettingsStore : public ISettingsStore {
public:
    // The user's settings file, or the INI file given.
    explicit TQtSettingsStore(const QString &fileName = {});
    ~TQtSettingsStore() override;
    TQtSettingsStore(const TQtSettingsStore &) = delete;
    TQtSettingsStore &operator=(const TQtSettingsStore &) = delete;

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
    bool Flush() override;

    QSettings &Raw() { return *m_settings; }
    // "2.0/<key>/<name>".
    static QString Path(const std::string &key, const std::string &name = {});

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace lintara
