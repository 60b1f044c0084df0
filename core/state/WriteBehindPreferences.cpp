#include "state/WriteBehindPreferences.h"

namespace velmora {

WriteBehindPreferenceStore::WriteBehindPreferenceStore(std::unique_ptr<MemoryPreferenceStore> disk)
    : m_disk(std::move(disk))
{
    m_values = m_disk->values();
    // One thread: the changes reach the disk in the order they were made.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
}

WriteBehindPreferenceStore::~WriteBehindPreferenceStore()
{
    waitForWrites();
}

void WriteBehindPreferenceStore::setValue(const QString& key, const QString& value)
{
    if (m_values.contains(key) && m_values.value(key) == value)
        return;
    MemoryPreferenceStore::setValue(key, value);
    m_writer.start([disk = m_disk, key, value] { disk->setValue(key, value); });
}

void WriteBehindPreferenceStore::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    MemoryPreferenceStore::remove(key);
    m_writer.start([disk = m_disk, key] { disk->remove(key); });
}

void WriteBehindPreferenceStore::waitForWrites()
{
    m_writer.waitForDone();
}

} // namespace velmora
