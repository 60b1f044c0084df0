/*
 * Swaps one screen's controller for another by name, normally through a queued step. OpenScene
 * checks the name and remembers it, openPending takes it up on the next turn of the event loop,
 * and OpenNow builds the new controller, announces it and starts it. The navigator owns the
 * current controller and installs itself as the SceneHost.
 */
#include "app/Navigator.h"

#include "state/Logging.h"

namespace velmora {

const QStringList& knownScreenNames()
{
    static const QStringList names {
        QStringLiteral("Login"),
        QStringLiteral("Register"),
        QStringLiteral("TokenRegister"),
        QStringLiteral("Dashboard"),
        QStringLiteral("Configuration"),
        QStringLiteral("UserProfile"),
        QStringLiteral("PropertyProfile"),
        QStringLiteral("Payments"),
        QStringLiteral("Finances"),
        QStringLiteral("AccessControl"),
        QStringLiteral("Vigilant"),
        QStringLiteral("sos"),
        QStringLiteral("News"),
        QStringLiteral("Community"),
        QStringLiteral("CommentBox"),
        QStringLiteral("Voting"),
        QStringLiteral("Facilities"),
        QStringLiteral("Coupons"),
        QStringLiteral("Documents"),
        QStringLiteral("Tags"),
        QStringLiteral("ListAuthorizedPerson"),
        QStringLiteral("Test"),
    };
    return names;
}

Navigator::Navigator(QList<ScreenEntry> screens, QObject* parent)
    : QObject(parent)
    , m_screens(std::move(screens))
{
    SceneHost::install(this);
}

Navigator::~Navigator()
{
    // Another host may have been installed since; its registration must stay.
    if (SceneHost::current() == this)
        SceneHost::install(nullptr);
    delete m_controller;
}

const ScreenEntry* Navigator::find(const QString& name) const
{
    for (const ScreenEntry& e : m_screens) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

void Navigator::OpenScene(const QString& name)
{
    // A rejected name leaves m_pending alone, so a valid request made earlier in the same turn
    // still opens.
    if (!find(name)) {
        if (knownScreenNames().contains(name))
            qCWarning(lcApp).noquote() << "Screen" << name << "is not built yet; staying on" << CurrentScene();
        else
            qCWarning(lcApp).noquote() << "No screen is named" << name << "; staying on" << CurrentScene();
        return;
    }
    // Opened on the next turn, so that a screen asking to leave is not destroyed while its own
    // code runs. When several screens are asked for in one turn, the last one opens.
    m_pending = name;
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &Navigator::openPending, Qt::QueuedConnection);
    }
}

void Navigator::openPending()
{
    // The flag and the name are both cleared before the screen opens, so an OpenScene call from
    // its Start() schedules a turn of its own.
    m_scheduled = false;
    const QString name = std::exchange(m_pending, QString());
    if (!name.isEmpty())
        OpenNow(name);
}

void Navigator::OpenNow(const QString& name)
{
    const ScreenEntry* entry = find(name);
    if (!entry)
        return;
    ScreenController* previous = m_controller;
    m_current = entry;
    m_controller = entry->make();
    m_controller->setObjectName(name);
    qCInfo(lcApp).noquote() << "Screen" << name;
    // Directly connected listeners move to the new controller here, while the old one still
    // exists; deleting first would leave them holding a dead pointer. Start() comes last, once the
    // switch is complete.
    emit screenChanged();
    delete previous; // its timers and requests end with it
    m_controller->Start();
}

void Navigator::back()
{
    if (m_current && m_current->reactsToBack && m_controller)
        m_controller->Return();
}

} // namespace velmora
