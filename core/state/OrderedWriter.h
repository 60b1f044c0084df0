#pragma once

#include <QThreadPool>

#include <functional>

namespace velmora {

// Work for the disk done on a thread of its own, one piece after the other in the order it was
// handed over, so that the interface thread never waits for a file to be written and flushed.
// The work still under way ends before the writer does.
class OrderedWriter {
public:
    OrderedWriter();
    ~OrderedWriter();
    OrderedWriter(const OrderedWriter&) = delete;
    OrderedWriter& operator=(const OrderedWriter&) = delete;

    void post(std::function<void()> work);
    // Returns once every piece handed over so far is done.
    void waitForWrites();

private:
    QThreadPool m_thread;
};

} // namespace velmora
