#pragma once

#include "platform/AlarmPlayer.h"

namespace velmora::test {

// The alarm for the time of a test: records whether it plays and how often it was started.
class AlarmPlayerDouble : public AlarmPlayer {
public:
    AlarmPlayerDouble() { install(this); }
    ~AlarmPlayerDouble() override
    {
        if (current() == this)
            install(nullptr);
    }
    void start() override
    {
        playing = true;
        ++starts;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }

    bool playing = false;
    int starts = 0;
};

} // namespace velmora::test
