// The settings as a QSettings INI file: organisation "Brennix", application
// "Lintara", every key below the group "2.0".
#pragma once

#include "platform/UnitCode_Settings.h"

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

    // Earlier versions kept the Corvane case, the highlight list's columns and
    // the clipboard dialog's size in a second file (the platform's native
    // settings file). Each of them this file lacks is copied here; once this
    // file is written they are removed there, and the emptied file goes. A
    // value this file has already wins. Answers how many were copied.
    int TakeOverSecondFile();

    QSettings &Raw() { return *m_settings; }
    // "2.0/<key>/<name>".
    static QString Path(const std::string &key, const std::string &name = {});

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace lintara
