#pragma once

#include <QHash>
#include <QString>

namespace velmora {

// Text values by key that survive restarts. The client stores only hashed key names and
// cipher texts here.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual QString value(const QString& key) const = 0; // empty when absent
    virtual bool contains(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Keeps the preferences in memory only; for tests and for a store that cannot be written.
class MemoryPreferenceStore : public PreferenceStore {
public:
    QString value(const QString& key) const override { return m_values.value(key); }
    bool contains(const QString& key) const override { return m_values.contains(key); }
    void setValue(const QString& key, const QString& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }
    // Every value by key, as stored.
    const QHash<QString, QString>& values() const { return m_values; }

protected:
    QHash<QString, QString> m_values;
};

// A JSON object file of key → value. Every change rewrites the file through a temporary file
// that is flushed to disk and renamed over the old one, so a crash mid-write keeps either the
// old or the new file whole. A damaged or unreadable file reads as empty, with a log line.
class FilePreferenceStore : public MemoryPreferenceStore {
public:
    explicit FilePreferenceStore(QString path);
    void setValue(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    const QString& path() const { return m_path; }

private:
    void load();
    bool save() const;
    QString m_path;
};

} // namespace velmora
