/*
 * Keeps string preferences in memory and mirrors them in a JSON file, read once at construction. A
 * real change updates the map through the base class, then rewrites the whole file. A failed write
 * is only logged; the value stays in memory and goes out with the next successful save.
 */
#include "PreferenceStore.h"

#include "PrivateFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStore, "velmora.platform")

namespace velmora {

FilePreferenceStore::FilePreferenceStore(QString path)
    : m_path(std::move(path))
{
    load();
}

void FilePreferenceStore::load()
{
    QFile file(m_path);
    // No file yet is a normal first start, so it gives no warning.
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
        // Values that are not strings are skipped, and the next save writes the file without them.
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString());
    }
}

void FilePreferenceStore::setValue(const QString& key, const QString& value)
{
    // An absent key reads as an empty string, so contains() is needed for a new key with an empty
    // value to be stored.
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
    QJsonObject obj;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        obj.insert(it.key(), it.value());
    return WritePrivateFile(m_path, QJsonDocument(obj).toJson(QJsonDocument::Indented));
}

} // namespace velmora
