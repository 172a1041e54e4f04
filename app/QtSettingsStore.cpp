/*
 * Keeps the program's settings in an INI file through QSettings, behind ISettingsStore. Every
 * read, write and delete first turns its key and name into one path with Path, so all values sit
 * below one top group. Reads answer nullopt both for an absent value and for text that does not
 * parse as the asked type. Writes only stage the value and report whether the file can be written;
 * Flush syncs to disk, and TakeOverSecondFile depends on it before deleting anything in the native
 * file.
 */
#include "app/QtSettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace lintara {

TQtSettingsStore::TQtSettingsStore(const QString &fileName)
{
    // With no file name, Qt places a per-user INI file from the organisation and application
    // names; otherwise the given path is used as an INI file.
    if (fileName.isEmpty())
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brennix"),
                                                 QStringLiteral("Lintara"));
    else
        m_settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

TQtSettingsStore::~TQtSettingsStore() = default;

QString TQtSettingsStore::Path(const std::string &key, const std::string &name)
{
    QString p = QStringLiteral("2.0/") + QString::fromStdString(key);
    // Trailing slashes are dropped so the name joins with exactly one: key "Forms/X/" and name
    // "Width" give "2.0/Forms/X/Width"; an empty name leaves the group path that KeyExists uses.
    while (p.endsWith('/'))
        p.chop(1);
    if (!name.empty())
        p += '/' + QString::fromStdString(name);
    return p;
}

std::optional<std::string> TQtSettingsStore::ReadString(const std::string &key, const std::string &name)
{
    QVariant v = m_settings->value(Path(key, name));
    // Byte arrays are left to ReadBinary, so a binary value is never handed out as text.
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return v.toString().toStdString();
}

std::optional<int> TQtSettingsStore::ReadInteger(const std::string &key, const std::string &name)
{
    QVariant v = m_settings->value(Path(key, name));
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // Going through text accepts both a stored integer and a string such as " 12 "; text like
    // "12a" fails toInt and gives nullopt.
    int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<bool> TQtSettingsStore::ReadBool(const std::string &key, const std::string &name)
{
    QVariant v = m_settings->value(Path(key, name));
    if (!v.isValid())
        return std::nullopt;
    // Case and surrounding blanks are ignored: "TRUE" and " 0 " are read, while "yes" or an empty
    // value gives nullopt.
    const QString s = v.toString().trimmed().toLower();
    if (s == "true" || s == "1")
        return true;
    if (s == "false" || s == "0")
        return false;
    return std::nullopt;
}

std::optional<std::string> TQtSettingsStore::ReadBinary(const std::string &key, const std::string &name)
{
    QVariant v = m_settings->value(Path(key, name));
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QByteArray b = v.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

bool TQtSettingsStore::WriteString(const std::string &key, const std::string &name, const std::string &value)
{
    m_settings->setValue(Path(key, name), QString::fromStdString(value));
    // isWritable tells whether the file can take the change; the value reaches disk only when
    // QSettings syncs, which Flush forces.
    return m_settings->isWritable();
}

bool TQtSettingsStore::WriteInteger(const std::string &key, const std::string &name, int value)
{
    m_settings->setValue(Path(key, name), value);
    return m_settings->isWritable();
}

bool TQtSettingsStore::WriteBool(const std::string &key, const std::string &name, bool value)
{
    m_settings->setValue(Path(key, name), value);
    return m_settings->isWritable();
}

bool TQtSettingsStore::WriteBinary(const std::string &key, const std::string &name, const std::string &bytes)
{
    m_settings->setValue(Path(key, name), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return m_settings->isWritable();
}

bool TQtSettingsStore::DeleteValue(const std::string &key, const std::string &name)
{
    // With an empty name the path is the key's group, and QSettings removes every value below it.
    m_settings->remove(Path(key, name));
    return m_settings->isWritable();
}

bool TQtSettingsStore::CreateKey(const std::string &key)
{
    // An INI file has no empty groups; the key appears with its first value.
    (void)key;
    return m_settings->isWritable();
}

bool TQtSettingsStore::KeyExists(const std::string &key)
{
    // Any value at any depth below the group counts; endGroup must follow, or later paths would
    // carry the group as a prefix.
    m_settings->beginGroup(Path(key));
    bool exists = !m_settings->allKeys().isEmpty();
    m_settings->endGroup();
    return exists;
}

int TQtSettingsStore::TakeOverSecondFile()
{
    QSettings second(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brennix"),
                     QStringLiteral("Lintara"));
    if (second.fileName() == m_settings->fileName() || !QFile::exists(second.fileName()))
        return 0;
    const QStringList names = {Path(kKeyDefaults, "CorvaneCase"), Path("Forms/TForm_Highlights", "Columns"),
                               Path("Forms/TForm_Highlights", "SortStates"),
                               Path("Forms/TForm_ImportClipboard", "Width"),
                               Path("Forms/TForm_ImportClipboard", "Height")};
    QStringList found;
    int copied = 0;
    for (const QString &name : names) {
        if (!second.contains(name))
            continue;
        found << name;
        // found collects every name present in the native file, copied or not, so a value this
        // file already holds is still removed there.
        if (m_settings->contains(name))
            continue;
        QVariant value = second.value(name);
        // The sort states were a list there; here they are one text.
        if (value.typeId() == QMetaType::QStringList)
            value = value.toStringList().join(' ');
        m_settings->setValue(name, value);
        ++copied;
    }
    // Removal waits for a successful Flush, so if this file cannot be written the values stay in
    // the native file; the count of copies is returned either way.
    if (found.isEmpty() || !Flush())
        return copied;
    for (const QString &name : found)
        second.remove(name);
    second.sync();
    // The native file is deleted only when sync leaves it with no keys at all.
    if (second.allKeys().isEmpty())
        QFile::remove(second.fileName());
    return copied;
}

bool TQtSettingsStore::Flush()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace lintara
