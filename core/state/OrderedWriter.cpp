#include "state/OrderedWriter.h"

namespace velmora {

OrderedWriter::OrderedWriter()
{
    // One thread, kept for the writer's life: the work reaches the disk in the order given.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

OrderedWriter::~OrderedWriter()
{
    waitForWrites();
}

void OrderedWriter::post(std::function<void()> work)
{
    m_thread.start(std::move(work));
}

void OrderedWriter::waitForWrites()
{
    m_thread.waitForDone();
}

} // namespace velmora
