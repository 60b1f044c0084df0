/*
 * Settles whether the views draw dark. The constructor loads the stored choice and takes a first
 * value for the system's preference from the run's setting or the palette; watchSystem() then lets
 * the desktop portal correct that value, by one query and by its change signal, both ending in
 * applyPortalScheme(). dark() looks at the system's preference only while the choice is "system".
 */
#include "ui/ThemeMode.h"

#include "platform/PreferenceStore.h"
#include "state/EncryptedPreferences.h"
#include "state/Settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace velmora {

namespace {

const QString kChoiceKey = QStringLiteral("theme");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

bool knownChoice(const QString& choice)
{
    return choice == QLatin1String("system") || choice == QLatin1String("light") || choice == QLatin1String("dark");
}

// A window colour darker than mid-grey: the platform's palette is a dark one.
bool paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

ThemeMode::ThemeMode()
{
    const FilePreferenceStore store(storePath());
    const QString stored = store.value(kChoiceKey);
    m_choice = knownChoice(stored) ? stored : QStringLiteral("system");
    const QString forced = Settings::current().theme;
    m_systemForced = forced == QLatin1String("light") || forced == QLatin1String("dark");
    m_systemDark = m_systemForced ? forced == QLatin1String("dark") : paletteIsDark();
}

QString ThemeMode::storePath()
{
    return preferencesFolder() + QStringLiteral("/appearance.json");
}

void ThemeMode::setChoice(const QString& choice)
{
    const QString known = knownChoice(choice) ? choice : QStringLiteral("system");
    // Compared after unknown values are mapped, so "blue" while the choice is "system" neither
    // writes the file nor emits changed().
    if (known == m_choice)
        return;
    m_choice = known;
    FilePreferenceStore(storePath()).setValue(kChoiceKey, m_choice);
    emit changed();
}

bool ThemeMode::dark() const
{
    if (m_choice == QLatin1String("system"))
        return m_systemDark;
    return m_choice == QLatin1String("dark");
}

void ThemeMode::setSystemPrefersDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    // Kept up to date under an explicit choice too, so that going back to "system" shows the
    // latest preference at once.
    m_systemDark = dark;
    emit changed();
}

void ThemeMode::watchSystem()
{
    // The portal must not overrule a forced preference, so it is neither asked nor followed.
    if (m_systemForced)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before asking, so a change made while the answer is under way is not missed.
    bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
        SLOT(portalSettingChanged(QDBusMessage)));
    QDBusMessage ask
        = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("Read"));
    ask << kAppearance << kColorScheme;
    // The call gives up after 2000 ms; an error or a timeout leaves the preference as it was.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError())
            return;
        // Read() wraps the value in one more variant.
        QVariant value = reply.value().variant();
        if (value.canConvert<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        applyPortalScheme(value.toUInt());
    });
}

void ThemeMode::portalSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The signal carries a namespace, a key and a value, and other settings are dropped here. With
    // "org.freedesktop.appearance", "color-scheme" and a variant holding 1, applyPortalScheme(1)
    // makes the preference dark.
    if (arguments.size() == 3 && arguments.at(0).toString() == kAppearance
        && arguments.at(1).toString() == kColorScheme)
        applyPortalScheme(arguments.at(2).value<QDBusVariant>().variant().toUInt());
}

// The portal's colour scheme: 0 no preference (the palette's guess stays), 1 dark, 2 light.
void ThemeMode::applyPortalScheme(uint scheme)
{
    if (scheme == 1 || scheme == 2)
        setSystemPrefersDark(scheme == 1);
}

} // namespace velmora
