#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace velmora {

// The device's sharing: the system share sheet, and WhatsApp directly. Each takes a text and
// an optional picture (a null QImage for none). done(ok, error) tells whether sharing started;
// the error is empty when it did. One service is installed for the run (the desktop one by the
// app, a recording double by the tests); screens reach it through current().
class ShareService {
public:
    using Done = std::function<void(bool ok, const QString& error)>;

    virtual ~ShareService() = default;

    virtual void Share(const QString& text, const QImage& picture, Done done) = 0;
    virtual void ShareWhatsApp(const QString& text, const QImage& picture, Done done) = 0;

    static ShareService* current();
    static void install(ShareService* service);
};

} // namespace velmora
