/*
 * Shares a text and picture from the desktop, either through a dialog or through a web address
 * opened in the browser. Both ways save the picture with SavePicture and answer through
 * answerLater. Share also fills the text, picture address and notice that the dialog reads, and
 * these stay until the next share replaces them. A picture that cannot be saved does not stop
 * either way.
 */
#include "platform/ShareServiceDesktop.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTimer>

Q_LOGGING_CATEGORY(lcShare, "velmora.share")

namespace velmora {

DesktopShareService::DesktopShareService(QObject* parent)
    : QObject(parent)
    , m_picturesFolder(DefaultPicturesFolder())
    , m_open([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

DesktopShareService::~DesktopShareService()
{
    // Another service may have been installed since, and that one must stay.
    if (ShareService::current() == this)
        ShareService::install(nullptr);
}

QUrl DesktopShareService::WhatsAppAddress(const QString& text)
{
    // Encoding the text first keeps its own & or # from ending the query: "a b&c" becomes
    // "a%20b%26c".
    return QUrl::fromEncoded("https://wa.me/?text=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

QString DesktopShareService::DefaultPicturesFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return base + QStringLiteral("/Velmora");
}

// error must not be null: it is written on failure without a check.
QString DesktopShareService::SavePicture(const QImage& picture, QString* error) const
{
    if (!QDir().mkpath(m_picturesFolder)) {
        *error = QStringLiteral("the folder %1 cannot be made").arg(m_picturesFolder);
        return {};
    }
    const QString stem = m_picturesFolder + QStringLiteral("/velmora-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".png");
    // A second share within the same second gets "-2" before the extension, a third "-3", so no
    // earlier picture is overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.png").arg(n);
    if (!picture.save(path, "PNG")) {
        *error = QStringLiteral("the picture cannot be written to %1").arg(path);
        return {};
    }
    return path;
}

void DesktopShareService::answerLater(Done done, bool ok, const QString& error)
{
    // The timer hangs on this object, so an answer still waiting when the service is destroyed is
    // dropped.
    QTimer::singleShot(0, this, [done = std::move(done), ok, error] {
        if (done)
            done(ok, error);
    });
}

void DesktopShareService::Share(const QString& text, const QImage& picture, Done done)
{
    // Checked before anything is touched: without a listener the clipboard, the folder and the
    // last request stay as they were.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DesktopShareService::shareRequested))) {
        answerLater(std::move(done), false, QStringLiteral("no share sheet to show"));
        return;
    }
    m_text = text;
    // Otherwise a share without a picture, or with one that could not be saved, would show the
    // previous share's picture.
    m_pictureUrl.clear();
    QStringList notice;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
        notice.append(QStringLiteral("El texto se copió al portapapeles."));
    }
    if (!picture.isNull()) {
        QString error;
        const QString path = SavePicture(picture, &error);
        if (path.isEmpty()) {
            qCWarning(lcShare).noquote() << error;
            notice.append(QStringLiteral("No se pudo guardar la imagen."));
        } else {
            m_pictureUrl = QUrl::fromLocalFile(path);
            notice.append(QStringLiteral("La imagen se guardó en %1").arg(QDir::toNativeSeparators(path)));
        }
    }
    m_notice = notice.join(QLatin1Char(' '));
    // The properties announce their new values first, so that the dialog opens on this share and
    // not the last one.
    emit requestChanged();
    emit shareRequested();
    // True even when the picture was not saved; the notice carries that news.
    answerLater(std::move(done), true, {});
}

void DesktopShareService::ShareWhatsApp(const QString& text, const QImage& picture, Done done)
{
    if (!picture.isNull()) {
        QString error;
        const QString path = SavePicture(picture, &error);
        if (path.isEmpty())
            qCWarning(lcShare).noquote() << error;
        else
            qCInfo(lcShare).noquote() << "the picture to attach is in" << QDir::toNativeSeparators(path);
    }
    const QUrl address = WhatsAppAddress(text);
    // An empty opener counts as a failure to open.
    if (m_open && m_open(address))
        answerLater(std::move(done), true, {});
    else
        answerLater(
            std::move(done), false, QStringLiteral("the browser did not open ") + address.toString(QUrl::FullyEncoded));
}

} // namespace velmora
