#pragma once

#include <QString>

#include <functional>

namespace velmora {

class MapController;
class ScreenController;

// The location panel as a section of a form screen: the screen enters `section` to show the
// panel over the form, whose own panel is `formPanel` (brought back when the panel closes).
//
//   MapController m_map;                    // members of the screen's controller, in this order
//   MapSection m_mapSection { *this, m_map, "Map", "pnlMain" };
class MapSection {
public:
    MapSection(ScreenController& screen, MapController& map, QString section, QString formPanel);

    // Points the panel at the form and, from now on, runs `backToForm` each time the panel
    // closes itself while `section` is still the screen's current one.
    void Wire(std::function<void()> backToForm);
    // Points the panel at the form again and shows it; the screen has just entered `section`.
    void Show();

private:
    ScreenController& m_screen;
    MapController& m_map;
    QString m_section;
    QString m_formPanel;
};

} // namespace velmora
