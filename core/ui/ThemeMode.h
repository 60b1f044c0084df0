#pragma once

#include "state/Singleton.h"

#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace velmora {

// Light or dark: the person's choice ("system", "light", "dark"), kept in the preferences
// folder's appearance file, and what the system prefers when the choice is "system". The
// system's preference is the platform palette's lightness at start, then the desktop portal's
// colour scheme once watchSystem() has asked it; the run's `theme` setting (VELMORA_THEME,
// --theme: light or dark) stands for the system's preference, for tests and the tour.
// The views' Theme reads `dark` through the context property "themeMode".
class ThemeMode : public QObject, public Singleton<ThemeMode> {
    Q_OBJECT
    Q_PROPERTY(QString choice READ choice WRITE setChoice NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    friend class Singleton<ThemeMode>;

public:
    QString choice() const { return m_choice; }
    // An unknown choice is "system". The choice is stored at once.
    void setChoice(const QString& choice);
    bool dark() const;
    bool systemPrefersDark() const { return m_systemDark; }
    void setSystemPrefersDark(bool dark);
    // Asks the desktop portal for the colour scheme without waiting, and follows its changes;
    // nothing when the run's setting names the system's preference or no session bus answers.
    void watchSystem();

    // The appearance file's path, in the preferences folder.
    static QString storePath();

    // The portal's signal of a changed setting (D-Bus reaches public slots only).
    Q_SLOT void portalSettingChanged(const QDBusMessage& message);

signals:
    void changed();

private:
    ThemeMode();
    void applyPortalScheme(uint scheme);

    QString m_choice;
    bool m_systemDark = false;
    bool m_systemForced = false;
};

} // namespace velmora
