#include "ui/ViewState.h"

namespace velmora {

Widget* ViewState::widget(const QString& name)
{
    auto it = m_widgets.find(name);
    if (it == m_widgets.end())
        it = m_widgets.insert(name, new Widget(name, this));
    return it.value();
}

} // namespace velmora
