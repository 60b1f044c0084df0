/*
 * Binds the location panel to one section of a form screen: Wire() installs the way back for when
 * the panel closes, and Show() opens it.
 */
#include "location/MapSection.h"

#include "location/MapController.h"
#include "ui/ScreenController.h"

namespace velmora {

MapSection::MapSection(ScreenController& screen, MapController& map, QString section, QString formPanel)
    : m_screen(screen)
    , m_map(map)
    , m_section(std::move(section))
    , m_formPanel(std::move(formPanel))
{
}

void MapSection::Wire(std::function<void()> backToForm)
{
    m_map.setPnlMain(&m_screen.ui(m_formPanel));
    Widget* panel = m_map.panel();
    // The section is copied and the screen is the context object, so the connection ends with the
    // screen and never touches this MapSection.
    QObject::connect(panel, &Widget::changed, &m_screen,
        [panel, screen = &m_screen, section = m_section, backToForm = std::move(backToForm)] {
            if (!panel->shown() && screen->currentSection() == section)
                backToForm();
        });
}

void MapSection::Show()
{
    m_map.setPnlMain(&m_screen.ui(m_formPanel));
    m_map.ShowMap();
}

} // namespace velmora
