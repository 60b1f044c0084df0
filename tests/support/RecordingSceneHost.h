#pragma once

#include "ui/SceneHost.h"

#include <QStringList>

namespace velmora::test {

// A screen host that only records which screens were asked for; the last one is current.
class RecordingSceneHost : public SceneHost {
public:
    explicit RecordingSceneHost(QString current = QString())
        : m_current(std::move(current))
    {
        install(this);
    }
    ~RecordingSceneHost() override
    {
        if (SceneHost::current() == this)
            install(nullptr);
    }
    void OpenScene(const QString& name) override
    {
        opened.append(name);
        m_current = name;
    }
    QString CurrentScene() const override { return m_current; }
    ScreenController* CurrentController() const override { return controller; }

    QStringList opened;
    ScreenController* controller = nullptr; // the screen that services draw on

private:
    QString m_current;
};

} // namespace velmora::test
