/*
 * Answers reads from memory and repeats each real change on the disk store through one writer.
 */
#include "state/WriteBehindPreferences.h"

namespace velmora {

WriteBehindPreferenceStore::WriteBehindPreferenceStore(std::unique_ptr<MemoryPreferenceStore> disk)
    : m_disk(std::move(disk))
{
    m_values = m_disk->values();
}

WriteBehindPreferenceStore::~WriteBehindPreferenceStore()
{
    waitForWrites();
}

void WriteBehindPreferenceStore::setValue(const QString& key, const QString& value)
{
    // Without contains, storing an empty text under a new key would look unchanged and be dropped.
    if (m_values.contains(key) && m_values.value(key) == value)
        return;
    MemoryPreferenceStore::setValue(key, value);
    // The task holds its own share of the disk store.
    m_writer.post([disk = m_disk, key, value] { disk->setValue(key, value); });
}

void WriteBehindPreferenceStore::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    MemoryPreferenceStore::remove(key);
    m_writer.post([disk = m_disk, key] { disk->remove(key); });
}

void WriteBehindPreferenceStore::waitForWrites()
{
    m_writer.waitForWrites();
}

} // namespace velmora
