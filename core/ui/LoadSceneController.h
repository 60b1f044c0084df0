#pragma once

#include <QObject>
#include <QString>

namespace velmora {

// A button that opens another screen and remembers where the user came from.
class LoadSceneController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString loadScene MEMBER loadScene)

public:
    explicit LoadSceneController(QString target = {}, QObject* parent = nullptr)
        : QObject(parent)
        , loadScene(std::move(target))
    {
    }

    QString loadScene;

    Q_INVOKABLE void LoadScene();
    Q_INVOKABLE void BackScene();
};

} // namespace velmora
