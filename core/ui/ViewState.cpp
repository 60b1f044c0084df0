/*
 * Creates a widget the first time widget() is asked for its name, keeps it as a child and relays
 * its change signal, so even reading a new name adds one.
 */
#include "ui/ViewState.h"

namespace velmora {

Widget* ViewState::widget(const QString& name)
{
    auto it = m_widgets.find(name);
    if (it == m_widgets.end()) {
        it = m_widgets.insert(name, new Widget(name, this));
        connect(it.value(), &Widget::changed, this, &ViewState::widgetChanged);
    }
    return it.value();
}

QVariantMap ViewState::looks() const
{
    QVariantMap looks;
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it)
        looks.insert(it.key(), it.value()->looks());
    return looks;
}

} // namespace velmora
