/*
 * Backs a screen with named widgets and switches between its sections by showing and hiding
 * panels. Sections have to be registered with DefineSection first, since SetPanel works out
 * visibility from that table. Opening another screen asks SceneBuilt before anything else and ends
 * in an alert when the answer is no.
 */
#include "ui/ScreenController.h"

#include "ui/LoadSceneController.h"
#include "ui/SceneHost.h"

namespace velmora {

ScreenController::ScreenController(QObject* parent) : QObject(parent), m_ui(this), m_alert(this), m_loader(this) {}

void ScreenController::DefineSection(const QString& section, const QStringList& panels)
{
    m_sections.insert(section, panels);
}

void ScreenController::ReturnThroughTop(
    const QString& top, const QString& parentScreen, const std::function<void()>& enterTop)
{
    if (m_currentSection == top)
        LoadScene(parentScreen);
    else
        enterTop();
}

void ScreenController::SetPanel(const QString& name)
{
    // A name that was not defined gives an empty list: all registered panels are hidden and the
    // name still becomes the current section.
    const QStringList target = m_sections.value(name);
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        for (const QString& panel : it.value()) {
            // Panels the target also uses are skipped, so they are not hidden and shown again:
            // from {x, y} to {y, z} hides x alone.
            if (!target.contains(panel))
                m_ui(panel).hide();
        }
    }
    for (const QString& panel : target)
        m_ui(panel).show();
    if (m_currentSection != name) {
        m_currentSection = name;
        emit currentSectionChanged();
    }
}

ViewState& ScreenController::panel(const QString& name)
{
    auto it = m_panels.find(name);
    if (it == m_panels.end())
        it = m_panels.insert(name, new ViewState(this));
    return *it.value();
}

const QString ScreenController::ComingSoonText = QStringLiteral("Disponible próximamente");

bool ScreenController::IsBuilt(const QString& screen) const { return SceneBuilt(screen); }

void ScreenController::ShowComingSoon() { ShowAlert(ComingSoonText, QString(), 1); }

void ScreenController::LoadScene(const QString& name)
{
    if (!SceneBuilt(name)) {
        ShowComingSoon();
        return;
    }
    LoadSceneController button(name);
    button.LoadScene();
}

void ScreenController::ShowAlert(const QString& title, const QString& content, int type)
{
    m_alert.Show(title, content, type);
}

} // namespace velmora
