#pragma once

#include "ui/SceneHost.h"
#include "ui/ScreenController.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace velmora {

// One screen the client can open by name.
struct ScreenEntry {
    QString name;
    QUrl view; // the screen's QML view
    std::function<ScreenController*()> make; // its controller
    bool reactsToBack = true;
};

// Opens screens by name: the previous screen's controller and view are destroyed, with their
// timers and pending requests. A name whose screen is not built is logged and ignored.
class Navigator : public QObject, public SceneHost {
    Q_OBJECT
    Q_PROPERTY(QObject* controller READ controller NOTIFY screenChanged)
    Q_PROPERTY(QUrl view READ view NOTIFY screenChanged)
    Q_PROPERTY(QString scene READ CurrentScene NOTIFY screenChanged)

public:
    explicit Navigator(QList<ScreenEntry> screens, QObject* parent = nullptr);
    ~Navigator() override;

    void OpenScene(const QString& name) override;
    QString CurrentScene() const override { return m_current ? m_current->name : QString(); }
    ScreenController* CurrentController() const override { return m_controller; }
    bool HasScene(const QString& name) const override { return find(name) != nullptr; }

    // Opens the screen now instead of on the next turn of the event loop.
    void OpenNow(const QString& name);
    // The back key: the screen's Return(), except on the screens that ignore it.
    Q_INVOKABLE void back();

    ScreenController* controller() const { return m_controller; }
    QUrl view() const { return m_current ? m_current->view : QUrl(); }
    const QList<ScreenEntry>& screens() const { return m_screens; }
    const ScreenEntry* find(const QString& name) const;

signals:
    void screenChanged();

private:
    void openPending();

    QList<ScreenEntry> m_screens;
    const ScreenEntry* m_current = nullptr;
    ScreenController* m_controller = nullptr;
    QString m_pending;
    bool m_scheduled = false;
};

// Every screen name the client knows; those without a view yet are ignored when opened.
const QStringList& knownScreenNames();

} // namespace velmora
