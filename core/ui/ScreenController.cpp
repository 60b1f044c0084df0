/*
 * Drives a screen through its table of sections. SetPanel() looks a section up by name, switches
 * the panels and runs the entering actions; Return() reads the current section's back target and
 * goes to SetPanel() or, for a name outside the table, to LoadScene(). The named widgets of the
 * screen and of its panels are kept in ViewStates, which undeclaredWidgets() gathers into one
 * report.
 */
#include "ui/ScreenController.h"

#include "ui/LoadSceneController.h"
#include "ui/SceneHost.h"

#include <QSet>

#include <algorithm>

namespace velmora {

ScreenController::ScreenController(QObject* parent)
    : QObject(parent)
    , m_ui(this)
    , m_alert(this)
    , m_loader(this)
{
}

void ScreenController::declareSections(QList<Section> sections, std::function<void()> onEverySection)
{
    m_sections = std::move(sections);
    m_onEverySection = std::move(onEverySection);
}

const Section* ScreenController::section(const QString& name) const
{
    for (const Section& candidate : m_sections) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

void ScreenController::SetPanel(const QString& name)
{
    const Section* entered = section(name);
    // An unknown name gives an empty target: all the table's panels are hidden, the name still
    // becomes the current section, and Return() then does nothing.
    const QStringList target = entered ? entered->panels : QStringList();
    for (const Section& other : m_sections) {
        for (const QString& panel : other.panels) {
            // A panel that the entered section also lists is left alone instead of being hidden
            // and shown again: from {A, B} to {B, C}, A is hidden, B stays and C is shown.
            if (!target.contains(panel))
                m_ui(panel).hide();
        }
    }
    for (const QString& panel : target)
        m_ui(panel).show();
    // Entering the same section again emits nothing, yet the title and the actions below run
    // again.
    if (m_currentSection != name) {
        m_currentSection = name;
        emit currentSectionChanged();
    }
    if (!entered)
        return;
    if (!entered->title.isEmpty())
        m_ui(QStringLiteral("lblTitle")).setText(entered->title);
    if (m_onEverySection)
        m_onEverySection();
    if (entered->onEnter)
        entered->onEnter();
}

void ScreenController::Return()
{
    const Section* current = section(m_currentSection);
    if (!current)
        return;
    if (current->onBack)
        current->onBack();
    // backTo wins over back even when it returns an empty name, which means staying here; onBack
    // has already run by then.
    const QString target = current->backTo ? current->backTo() : current->back;
    if (target.isEmpty())
        return;
    if (section(target))
        SetPanel(target);
    else
        LoadScene(target);
}

QStringList ScreenController::undeclaredWidgets() const
{
    QStringList names = m_ui.undeclared();
    for (auto it = m_panels.cbegin(); it != m_panels.cend(); ++it) {
        for (const QString& name : it.value()->undeclared())
            names.append(it.key() + QLatin1Char('/') + name);
    }
    // The rows of the screen's lists, and the widgets of the parts it owns.
    QSet<QString> inRows;
    const auto collect = [&inRows](const ViewState& owned) {
        for (const QString& name : owned.undeclared())
            inRows.insert(QStringLiteral("row/") + name);
    };
    for (const ListModel* list : findChildren<const ListModel*>()) {
        for (int row = 0; row < list->count(); ++row)
            collect(*qobject_cast<const ViewState*>(list->itemAt(row)));
    }
    // The panels and the screen's own widgets are already in names. List rows do not turn up here,
    // since their parent object has no parent itself.
    for (const ViewState* owned : findChildren<const ViewState*>()) {
        if (owned != &m_ui && std::find(m_panels.cbegin(), m_panels.cend(), owned) == m_panels.cend())
            collect(*owned);
    }
    QStringList rows(inRows.cbegin(), inRows.cend());
    std::sort(rows.begin(), rows.end());
    return names + rows;
}

ViewState& ScreenController::panel(const QString& name)
{
    auto it = m_panels.find(name);
    if (it == m_panels.end())
        it = m_panels.insert(name, new ViewState(this));
    return *it.value();
}

const QString ScreenController::ComingSoonText = QStringLiteral("Disponible próximamente");

bool ScreenController::IsBuilt(const QString& screen) const
{
    return SceneBuilt(screen);
}

void ScreenController::ShowComingSoon()
{
    ShowAlert(ComingSoonText, QString(), 1);
}

void ScreenController::LoadScene(const QString& name)
{
    // Without an installed host SceneBuilt() is false, so the notice appears then too.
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
