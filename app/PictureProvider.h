#pragma once

#include <QQuickImageProvider>

namespace velmora {

// Serves the widgets' pictures to the view as image://velmora/<key>/<generation>.
class PictureProvider : public QQuickImageProvider {
public:
    PictureProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace velmora
