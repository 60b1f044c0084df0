// The theme as the views get it: Theme.qml itself in an engine, in light and in dark, with the
// run's theme mode behind it. Its text and background roles keep WCAG AA contrast, the tones the
// controllers hand over are its roles, and the person's choice is kept and applied at once.
#include "PrivateBus.h"

#include "state/Settings.h"
#include "state/Singleton.h"
#include "ui/Contrast.h"
#include "ui/ThemeMode.h"
#include "ui/Tone.h"
#include "ui/Widget.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

// The desktop portal's settings, as far as the client reads them: the colour scheme.
class PortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    PortalSettings(const QString& address, uint scheme)
        : m_connection(address, QStringLiteral("portal"))
        , m_scheme(scheme)
    {
        registered = m_connection.bus().registerObject(kPath, this, QDBusConnection::ExportAllSlots)
            && m_connection.bus().registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    void change(uint scheme)
    {
        m_scheme = scheme;
        QDBusMessage changed = QDBusMessage::createSignal(
            kPath, QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                << QVariant::fromValue(QDBusVariant(m_scheme));
        m_connection.bus().send(changed);
    }
    bool registered = false;
    int reads = 0;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        ++reads;
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return {};
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme)));
    }

private:
    inline static const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    test::BusConnection m_connection;
    uint m_scheme;
};

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    Settings m_saved;
    std::unique_ptr<QQmlEngine> m_engine;
    QObject* m_theme = nullptr;

    QColor role(const char* name) const { return m_theme->property(name).value<QColor>(); }
    void setMode(const QString& mode) { ThemeMode::Instance()->setChoice(mode); }
    // Theme.tone(colour[, otherwise]) as a view calls it.
    QColor toned(const QColor& colour, const QVariant& otherwise = {}) const
    {
        QVariant shown;
        if (!QMetaObject::invokeMethod(
                m_theme, "tone", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, colour), Q_ARG(QVariant, otherwise)))
            return QColor(Qt::magenta);
        return shown.value<QColor>();
    }

private slots:
    void initTestCase()
    {
        m_saved = Settings::current();
        Settings::current().configDir = m_config.path();
        Settings::current().theme.clear();
        const int type = qmlRegisterSingletonType(
            QUrl::fromLocalFile(QStringLiteral(VELMORA_THEME_QML)), "ThemeUnderTest", 1, 0, "Theme");
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->rootContext()->setContextProperty(QStringLiteral("themeMode"), ThemeMode::Instance());
        m_theme = m_engine->singletonInstance<QObject*>(type);
        QVERIFY2(m_theme, "Theme.qml does not load");
    }
    void cleanupTestCase()
    {
        m_engine.reset();
        SingletonRegistry::resetAll();
        Settings::current() = m_saved;
    }

    // Every pair a view draws text with: body text at 4.5:1. No pair here needs the large-text
    // allowance (3:1 for 24 px, or 18.66 px bold), so none takes it.
    void textKeepsItsContrast_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        const char* const pairs[][2] = {
            { "text", "background" },
            { "text", "surface" },
            { "text", "divider" },
            { "muted", "surface" },
            { "muted", "background" },
            { "text", "primarySurface" },
            { "text", "successSurface" },
            { "text", "warningSurface" },
            { "text", "dangerSurface" },
            { "danger", "dangerSurface" },
            { "primary", "surface" },
            { "primary", "background" },
            { "success", "surface" },
            { "warning", "surface" },
            { "danger", "surface" },
            { "danger", "background" },
            { "textOnPrimary", "primary" },
            { "textOnPrimary", "primaryDark" },
            { "mutedOnPrimary", "primary" },
            { "textOnPrimary", "danger" },
            { "textOnPrimary", "success" },
            { "textOnPrimary", "warning" },
            { "textOnPrimary", "muted" },
            { "textOnPrimary", "inverseSurface" },
            { "dangerSurface", "danger" },
            { "textOnScrim", "emergencySurface" },
            { "warningLight", "emergencySurface" },
            { "textOnScrim", "mediaBackground" },
        };
        for (const char* mode : { "light", "dark" }) {
            for (const auto& [text, background] : pairs)
                QTest::addRow("%s: %s on %s", mode, text, background) << mode << text << background;
        }
    }
    void textKeepsItsContrast()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, background);
        setMode(mode);
        const double ratio = Contrast::ratio(role(qPrintable(text)), role(qPrintable(background)));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
    }

    // The busy overlay's and the dialogs' words over a scrim laid on the screen.
    void textOnAScrimKeepsItsContrast_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("scrim");
        QTest::addColumn<QString>("below");
        for (const char* mode : { "light", "dark" }) {
            for (const char* scrim : { "scrim", "scrimStrong" }) {
                for (const char* below : { "background", "surface" })
                    QTest::addRow("%s: %s over %s", mode, scrim, below) << mode << scrim << below;
            }
        }
    }
    void textOnAScrimKeepsItsContrast()
    {
        QFETCH(QString, mode);
        QFETCH(QString, scrim);
        QFETCH(QString, below);
        setMode(mode);
        const QColor layer = role(qPrintable(scrim));
        const QColor shown = Contrast::over(layer, layer.alphaF(), role(qPrintable(below)));
        QVERIFY(Contrast::ratio(role("textOnScrim"), shown) >= 4.5);
    }

    void darkIsDark()
    {
        setMode(QStringLiteral("dark"));
        QVERIFY(m_theme->property("dark").toBool());
        QVERIFY(Contrast::luminance(role("background")) < 0.05);
        QVERIFY(Contrast::luminance(role("text")) > 0.6);
        setMode(QStringLiteral("light"));
        QVERIFY(!m_theme->property("dark").toBool());
        QVERIFY(Contrast::luminance(role("background")) > 0.85);
    }

    // What a controller hands over (ui/Tone.h) is the light value of the role of the same name,
    // and the views' Theme.tone() turns it into that role in the mode in force.
    void tonesAreRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("tone");
        for (const auto& [name, tone] : Tone::all())
            QTest::newRow(qPrintable(name)) << name << tone;
    }
    void tonesAreRoles()
    {
        QFETCH(QString, name);
        QFETCH(QColor, tone);
        setMode(QStringLiteral("light"));
        QCOMPARE(role(qPrintable(name)), tone);
        setMode(QStringLiteral("dark"));
        QCOMPARE(toned(tone), role(qPrintable(name)));
        QVERIFY(toned(tone) != tone);
    }
    void otherColoursAreDrawnAsTheyAre()
    {
        setMode(QStringLiteral("dark"));
        for (const QColor& colour : { QColor(0x45, 0x27, 0xa0), QColor(Qt::transparent) })
            QCOMPARE(toned(colour).rgba(), colour.rgba());
        // A colour the controller did not set gives the view's own role.
        QCOMPARE(toned(QColor(Qt::transparent), role("muted")), role("muted"));
        QCOMPARE(toned(Tone::danger, role("muted")), role("danger"));
    }

    // A widget whose controller set no colour hands the views a transparent one (alpha 0), so
    // that their "controller's colour, else a role" reads the role; C++ still sees none set.
    void anUnsetColourReachesTheViewsAsTransparent()
    {
        Widget widget(QStringLiteral("Status"));
        QVERIFY(!widget.color().isValid());
        QCOMPARE(widget.property("color").value<QColor>().alpha(), 0);
        widget.setColor(Tone::success);
        QCOMPARE(widget.property("color").value<QColor>(), Tone::success);
    }

    // The choice is applied at once (the theme's roles change with it) and kept in the
    // preferences folder for the next run; an unknown one is "system".
    void theChoiceIsKeptAndAppliedAtOnce()
    {
        ThemeMode& mode = *ThemeMode::Instance();
        mode.setChoice(QStringLiteral("light"));
        QSignalSpy roles(m_theme, SIGNAL(textChanged()));
        mode.setChoice(QStringLiteral("dark"));
        QCOMPARE(roles.count(), 1);
        QFile kept(ThemeMode::storePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(kept.readAll()).object().value(QStringLiteral("theme")).toString(),
            QStringLiteral("dark"));
        mode.setChoice(QStringLiteral("sepia"));
        QCOMPARE(mode.choice(), QStringLiteral("system"));
    }

    // "Sistema" follows what the system prefers, also when it changes while the client runs;
    // "Claro" and "Oscuro" hold whatever it prefers.
    void theSystemChoiceFollowsTheSystem_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system, dark system") << "system" << true << true;
        QTest::newRow("system, light system") << "system" << false << false;
        QTest::newRow("light, dark system") << "light" << true << false;
        QTest::newRow("dark, light system") << "dark" << false << true;
    }
    void theSystemChoiceFollowsTheSystem()
    {
        QFETCH(QString, choice);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        ThemeMode& mode = *ThemeMode::Instance();
        mode.setChoice(choice);
        mode.setSystemPrefersDark(systemDark);
        QCOMPARE(mode.dark(), dark);
        QCOMPARE(m_theme->property("dark").toBool(), dark);
    }

    // On a desktop whose portal says dark while the palette looks light, "Sistema" turns dark
    // once the portal answers, and follows it when the person changes the desktop's scheme.
    void theSystemChoiceFollowsTheDesktopPortal()
    {
        test::PrivateBus daemon;
        if (daemon.address().isEmpty())
            QSKIP("dbus-daemon could not be started");
        qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.address().toUtf8());
        PortalSettings portal(daemon.address(), 1);
        QVERIFY(portal.registered);
        ThemeMode& mode = *ThemeMode::Instance();
        mode.setChoice(QStringLiteral("system"));
        mode.setSystemPrefersDark(false);
        mode.watchSystem();
        QTRY_VERIFY(mode.dark());
        QCOMPARE(portal.reads, 1);
        portal.change(2);
        QTRY_VERIFY(!mode.dark());
        QVERIFY(!m_theme->property("dark").toBool());
        portal.change(0); // no preference: what was known stays
        QTest::qWait(50);
        QVERIFY(!mode.dark());
    }

    // A new run reads the kept choice, and the run's theme setting stands for the system's
    // preference (the tour's and the self-test's dark runs).
    void aNewRunReadsTheChoiceAndTheSetting()
    {
        ThemeMode::Instance()->setChoice(QStringLiteral("system"));
        Settings::current().theme = QStringLiteral("dark");
        SingletonRegistry::resetAll();
        QVERIFY(ThemeMode::Instance()->dark());
        ThemeMode::Instance()->setChoice(QStringLiteral("light"));
        SingletonRegistry::resetAll();
        QCOMPARE(ThemeMode::Instance()->choice(), QStringLiteral("light"));
        QVERIFY(!ThemeMode::Instance()->dark());
        Settings::current().theme.clear();
        m_engine->rootContext()->setContextProperty(QStringLiteral("themeMode"), ThemeMode::Instance());
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
