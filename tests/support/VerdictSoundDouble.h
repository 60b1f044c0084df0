#pragma once

#include "platform/VerdictSound.h"

#include <QList>

namespace velmora::test {

// The gate's verdict sound for the time of a test: records each sound played, true for allowed.
class VerdictSoundDouble : public VerdictSound {
public:
    VerdictSoundDouble() { install(this); }
    ~VerdictSoundDouble() override
    {
        if (current() == this)
            install(nullptr);
    }
    void play(bool allowed) override { played.append(allowed); }

    QList<bool> played;
};

} // namespace velmora::test
