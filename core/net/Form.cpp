/*
 * Collects named fields and encodes them as a request body with its content type. The Add calls
 * append to one list in call order, and encode() then picks the format: multipart when at least
 * one field is a file, URL-encoded otherwise.
 */
#include "net/Form.h"

#include "state/AppDataConfig.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QUrl>

namespace velmora {

namespace {

// application/x-www-form-urlencoded: UTF-8, letters, digits and -._ kept,
// space as "+", everything else percent-encoded.
QByteArray urlEncode(const QByteArray& utf8)
{
    // The "~" is listed because toPercentEncoding would leave it bare. A plus in the input is
    // already %2B when spaces become "+", so "a b+c~" gives "a+b%2Bc%7E".
    QByteArray out = QUrl::toPercentEncoding(QString::fromUtf8(utf8), QByteArray(), QByteArray("~"));
    out.replace("%20", "+");
    return out;
}

// Quotes, CR and LF cannot stand inside a quoted parameter of Content-Disposition.
QByteArray dispositionParameter(const QString& text)
{
    QByteArray out = text.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return out;
}

QByteArray newBoundary()
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray boundary("----VelmoraFormBoundary");
    // sizeof counts the terminating null, so subtracting 1 leaves 62 characters, indices 0 to 61.
    for (int i = 0; i < 24; ++i)
        boundary += alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    return boundary;
}

} // namespace

void Form::AddField(const QString& name, const QString& value)
{
    m_fields.append({ name, value.toUtf8(), {}, {} });
}

void Form::AddField(const QString& name, int value)
{
    m_fields.append({ name, QByteArray::number(value), {}, {} });
}

void Form::AddBinaryData(
    const QString& name, const QByteArray& contents, const QString& fileName, const QByteArray& mimeType)
{
    m_fields.append({ name, contents, fileName.isEmpty() ? name : fileName, mimeType });
}

void Form::AddPicture(const QString& name, const QImage& picture, const QString& fileName)
{
    // A null picture adds no field at all, rather than an empty file.
    if (picture.isNull())
        return;
    AddBinaryData(name, EncodePng(picture), fileName, QByteArrayLiteral("image/png"));
}

QByteArray Form::EncodePng(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to tell it from.
    picture.save(&buffer, "PNG");
    return png;
}

bool Form::hasFiles() const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [](const Field& f) { return f.isFile(); });
}

Form::Encoded Form::encode() const
{
    return hasFiles() ? encodeMultipart() : encodeUrl();
}

Form::Encoded Form::encodeUrl() const
{
    QByteArray body;
    for (const Field& f : m_fields) {
        // Each field adds at least "=", so the body is empty only before the first one, even when
        // names and values are empty.
        if (!body.isEmpty())
            body += '&';
        body += urlEncode(f.name.toUtf8()) + '=' + urlEncode(f.value);
    }
    return { QByteArrayLiteral("application/x-www-form-urlencoded"), body };
}

Form::Encoded Form::encodeMultipart() const
{
    QByteArray boundary;
    // A boundary found inside a value would end that part early, so a new one is drawn until no
    // value holds it.
    do {
        boundary = newBoundary();
    } while (
        std::any_of(m_fields.cbegin(), m_fields.cend(), [&](const Field& f) { return f.value.contains(boundary); }));

    QByteArray body;
    for (const Field& f : m_fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + dispositionParameter(f.name) + '"';
        if (f.isFile()) {
            body += "; filename=\"" + dispositionParameter(f.fileName) + "\"\r\n";
            body += "Content-Type: "
                + (f.mimeType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : f.mimeType);
        }
        // The first line break ends the last header, Content-Type for a file and the disposition
        // for a plain field; the second makes the blank line before the contents.
        body += "\r\n\r\n" + f.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return { "multipart/form-data; boundary=" + boundary, body };
}

void addUserAndAssociation(Form& form)
{
    // The ids are read at this call; a form filled earlier keeps its old ones if the session
    // changes.
    const auto* session = AppDataConfig::Instance();
    form.AddField(QStringLiteral("idUser"), session->UserId());
    form.AddField(QStringLiteral("AssociationId"), session->AssociationId());
}

void addUserAndProperty(Form& form)
{
    const auto* session = AppDataConfig::Instance();
    form.AddField(QStringLiteral("idUser"), session->UserId());
    form.AddField(QStringLiteral("PropertyId"), session->PropertyId());
}

} // namespace velmora
