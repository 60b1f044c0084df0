/*
 * Makes a named widget on the first request and gives the same one from then on. widget() and
 * get() both end in find(); in strict mode, one switch shared by every ViewState, get() also notes
 * the names it is the first to ask for, and widget() strikes them off.
 */
#include "ui/ViewState.h"

#include <algorithm>

namespace velmora {

namespace {
bool g_strict = false;
}

void ViewState::setStrict(bool strict)
{
    g_strict = strict;
}

bool ViewState::strict()
{
    return g_strict;
}

Widget* ViewState::find(const QString& name)
{
    auto it = m_widgets.find(name);
    if (it == m_widgets.end()) {
        it = m_widgets.insert(name, new Widget(name, this));
        connect(it.value(), &Widget::changed, this, &ViewState::widgetChanged);
    }
    return it.value();
}

Widget* ViewState::widget(const QString& name)
{
    if (g_strict)
        m_undeclared.remove(name);
    return find(name);
}

QObject* ViewState::get(const QString& name)
{
    // The test must come before find(), which creates the entry and would make every name look
    // known.
    if (g_strict && !m_widgets.contains(name))
        m_undeclared.insert(name);
    return find(name);
}

QStringList ViewState::undeclared() const
{
    QStringList names(m_undeclared.cbegin(), m_undeclared.cend());
    std::sort(names.begin(), names.end());
    return names;
}

QVariantMap ViewState::looks() const
{
    QVariantMap looks;
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it)
        looks.insert(it.key(), it.value()->looks());
    return looks;
}

} // namespace velmora
