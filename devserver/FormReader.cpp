/*
 * Turns the body of a POST into a FormContents and refuses one beyond FormLimits. readForm() hands
 * the stream to readBody(), which chooses between multipart, JSON and URL-encoded by the request's
 * headers and stops reading once the byte limit is passed; the form it returns is then measured by
 * beyondLimits(). The reason travels back through a pointer: no form and an empty reason means
 * that the body could not be read as a form, while a text names the limit that was passed.
 */
#include "FormReader.h"

#include <vector>

namespace velmora::devserver {

namespace {

// The refusal of a form beyond the limits, or an empty text.
QString beyondLimits(const FormContents& form)
{
    if (form.fields.size() + form.files.size() > FormLimits::kMaxParts)
        return QStringLiteral("El formulario tiene demasiados campos");
    for (const auto& [name, value] : form.fields) {
        if (value.size() > FormLimits::kMaxFieldChars)
            return QStringLiteral("El campo %1 pasa de %2 caracteres")
                .arg(name.left(40))
                .arg(FormLimits::kMaxFieldChars);
    }
    return {};
}

// Plus signs become spaces before the percent decoding; the other way round an encoded plus would
// be lost: "a+b%2Bc" gives "a b+c".
QString decodedFormText(QByteArray part)
{
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

// The non-empty name=value pairs of a URL-encoded body, undecoded.
QList<QByteArrayView> formPairs(const QByteArray& body, qsizetype atMost)
{
    QList<QByteArrayView> pairs;
    // For "a=1&&b=2" the views cover bytes 0 to 3 and 5 to 8, and the empty stretch at 4 is
    // skipped. They point into the body, which must outlive them.
    for (qsizetype from = 0; from <= body.size() && pairs.size() < atMost;) {
        qsizetype end = body.indexOf('&', from);
        if (end < 0)
            end = body.size();
        if (end > from)
            pairs.append(QByteArrayView(body.constData() + from, end - from));
        from = end + 1;
    }
    return pairs;
}

// A URL-encoded body judged before it is decoded: more pairs than a form may hold, or a value so
// long that it is too long in any encoding (a character takes at most nine bytes, "%E2%82%AC"),
// is refused as beyondLimits() would, without making a text of every pair.
QString beyondLimitsUndecoded(const QByteArray& body)
{
    constexpr qsizetype kMostBytesPerChar = 9;
    // One pair above the limit settles the matter, so with 64 allowed the cutting stops at 65.
    const QList<QByteArrayView> pairs = formPairs(body, FormLimits::kMaxParts + 1);
    if (pairs.size() > FormLimits::kMaxParts)
        return QStringLiteral("El formulario tiene demasiados campos");
    for (const QByteArrayView pair : pairs) {
        const qsizetype eq = pair.indexOf('=');
        // The bound is 9 * 16384 = 147456 bytes. A shorter value can still hold too many
        // characters; beyondLimits() finds that after decoding.
        if (eq >= 0 && pair.size() - eq - 1 > kMostBytesPerChar * FormLimits::kMaxFieldChars)
            return QStringLiteral("El campo %1 pasa de %2 caracteres")
                .arg(decodedFormText(pair.first(eq).toByteArray()).left(40))
                .arg(FormLimits::kMaxFieldChars);
    }
    return {};
}

std::optional<FormContents> readBody(
    const httplib::Request& req, const httplib::ContentReader& reader, bool allowJson, QString* refusal)
{
    size_t total = 0;
    // Returning false from a receiver makes httplib stop reading, so an oversized body is not
    // gathered to its end.
    const auto counted = [&](size_t length) {
        total += length;
        if (total <= FormLimits::kMaxBodyBytes)
            return true;
        *refusal = QStringLiteral("La solicitud pasa de %1 MB").arg(FormLimits::kMaxBodyBytes / (1024 * 1024));
        return false;
    };
    if (req.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        const bool ok = reader(
            [&](const httplib::MultipartFormData& header) {
                if (qsizetype(parts.size()) >= FormLimits::kMaxParts) {
                    *refusal = QStringLiteral("El formulario tiene demasiados campos");
                    return false;
                }
                parts.push_back(header);
                return true;
            },
            [&](const char* data, size_t length) {
                if (parts.empty() || !counted(length))
                    return false;
                // A part's content may come in several pieces, which belong to the header received
                // last.
                parts.back().content.append(data, length);
                return true;
            });
        if (!ok)
            return std::nullopt;
        FormContents form;
        for (const auto& p : parts) {
            const QString name = QString::fromStdString(p.name);
            // Only a file name makes a part a file; a file input left blank arrives as a text
            // field.
            if (p.filename.empty()) {
                form.fields.append({ name, QString::fromStdString(p.content) });
            } else {
                form.files.append({ name, QString::fromStdString(p.filename), QString::fromStdString(p.content_type),
                    QByteArray::fromStdString(p.content) });
            }
        }
        return form;
    }

    QByteArray body;
    if (!reader([&](const char* data, size_t length) {
            if (!counted(length))
                return false;
            body.append(data, qsizetype(length));
            return true;
        }))
        return std::nullopt;
    if (allowJson && req.get_header_value("Content-Type").rfind("application/json", 0) == 0)
        return parseJsonObject(body);
    *refusal = beyondLimitsUndecoded(body);
    if (!refusal->isEmpty())
        return std::nullopt;
    return parseUrlEncoded(body);
}

} // namespace

std::optional<FormContents> readForm(
    const httplib::Request& req, const httplib::ContentReader& reader, bool allowJson, QString* refusal)
{
    // Collected locally because the caller may pass no refusal pointer, while the result depends
    // on the reason either way.
    QString reason;
    std::optional<FormContents> form = readBody(req, reader, allowJson, &reason);
    if (form && reason.isEmpty())
        reason = beyondLimits(*form);
    if (refusal)
        *refusal = reason;
    return reason.isEmpty() ? form : std::nullopt;
}

} // namespace velmora::devserver
