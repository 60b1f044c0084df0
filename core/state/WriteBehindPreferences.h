#pragma once

#include "platform/PreferenceStore.h"
#include "state/OrderedWriter.h"

#include <memory>

namespace velmora {

// The preferences as the interface thread sees them: read and changed in memory at once, while
// the store on disk is written on a thread of its own, every change in the order it was made
// (each write still whole and atomic). The writes still under way end before this store does.
class WriteBehindPreferenceStore : public MemoryPreferenceStore {
public:
    // The disk store's values are read now; from then on only its writer thread touches it.
    explicit WriteBehindPreferenceStore(std::unique_ptr<MemoryPreferenceStore> disk);
    ~WriteBehindPreferenceStore() override;

    void setValue(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    // Returns once every change made so far is on disk.
    void waitForWrites();

private:
    std::shared_ptr<MemoryPreferenceStore> m_disk;
    OrderedWriter m_writer;
};

} // namespace velmora
