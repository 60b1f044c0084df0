/*
 * Holds the state of the two-page menu and of the carousel for the view: ShowOptions() asks for a
 * page, and isShowOption and arrowFlipped follow when OnCentered() reports the strip at rest.
 */
#include "ui/MenuController.h"

#include "state/Logging.h"

namespace velmora {

void MenuController::ShowOptions()
{
    m_backOptions = true;
    m_centeredPage = m_isShowOption ? QStringLiteral("Protect") : QStringLiteral("Options");
    emit changed();
}

void MenuController::OnCentered(const QString& page)
{
    qCInfo(lcApp).noquote() << page;
    m_centeredPage = page;
    if (page == QLatin1String("Protect")) {
        m_isShowOption = false;
        m_arrowFlipped = true;
        m_backOptions = false;
    } else if (page == QLatin1String("Options")) {
        m_isShowOption = true;
        m_arrowFlipped = false;
    }
    emit changed();
}

void ScrollerController::RefreshScroller(int items)
{
    m_items = qMax(0, items);
    // A shorter list may leave the position past its end; it then starts over at 0.
    if (m_counter >= m_items)
        m_counter = 0;
    emit changed();
}

void ScrollerController::move(int step)
{
    if (m_items == 0)
        return;
    m_counter += step;
    // With 3 items, 2 + 1 wraps to 0 and 0 - 1 wraps to 2.
    if (m_counter >= m_items)
        m_counter = 0;
    else if (m_counter < 0)
        m_counter = m_items - 1;
    emit changed();
}

} // namespace velmora
