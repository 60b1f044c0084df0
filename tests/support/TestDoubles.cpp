/*
 * Collects Qt log messages through a static handler, which finds the live capture by a file-level
 * pointer because Qt passes it no user data. Captures cannot be nested.
 */
#include "TestDoubles.h"

namespace velmora::test {

namespace {
LogCapture* g_active = nullptr;
QtMessageHandler g_previous = nullptr;
} // namespace

LogCapture::LogCapture()
{
    Q_ASSERT(!g_active);
    // Set before the handler goes in, so the first message it receives is already recorded.
    g_active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
    g_previous = m_previous;
}

LogCapture::~LogCapture()
{
    // The earlier handler returns first, then the pointers that the static handler reads are
    // cleared.
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
    g_previous = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_active)
        g_active->m_lines.append({ type, QString::fromLatin1(context.category ? context.category : ""), text });
    if (g_previous)
        g_previous(type, context, text);
}

QStringList LogCapture::texts() const
{
    QStringList out;
    for (const Line& line : m_lines)
        out.append(line.text);
    return out;
}

QStringList LogCapture::matching(const QString& fragment) const
{
    QStringList out;
    for (const Line& line : m_lines) {
        if (line.text.contains(fragment))
            out.append(line.text);
    }
    return out;
}

} // namespace velmora::test
