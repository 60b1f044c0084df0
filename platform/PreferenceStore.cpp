#include "PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcStore, "velmora.platform")

namespace velmora {

FilePreferenceStore::FilePreferenceStore(QString path) : m_path(std::move(path)) { load(); }

void FilePreferenceStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore).noquote() << "Preferences cannot be read, starting empty:" << file.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcStore).noquote() << "Preferences file is damaged, starting empty:" << m_path;
        return;
    }
    const QJsonObject obj = doc.object();
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString());
    }
}

void FilePreferenceStore::setValue(const QString& key, const QString& value)
{
    if (m_values.value(key) == value && m_values.contains(key))
        return;
    MemoryPreferenceStore::setValue(key, value);
    if (!save())
        qCWarning(lcStore).noquote() << "Preferences could not be saved to" << m_path;
}

void FilePreferenceStore::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    MemoryPreferenceStore::remove(key);
    if (!save())
        qCWarning(lcStore).noquote() << "Preferences could not be saved to" << m_path;
}

bool FilePreferenceStore::save() const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QJsonObject obj;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        obj.insert(it.key(), it.value());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(obj).toJson(QJsonDocument::Indented));
    return file.commit(); // flushes to disk, then renames over the old file
}

} // namespace velmora
