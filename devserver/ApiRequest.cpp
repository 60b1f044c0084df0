/*
 * Turns a request body into named text fields and lets handlers read those fields as checked
 * values. parseUrlEncoded and parseJsonObject each fill a FormContents, which the ApiRequest
 * constructor takes over. The readers build on one another: integer and nonEmptyText call text,
 * and text calls value. A failed check leaves as a thrown Refusal, so a handler needs no error
 * branch of its own.
 */
#include "ApiRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <limits>

namespace velmora::devserver {

Refusal Refusal::error(QString message)
{
    return { QStringLiteral("Error"), std::move(message) };
}
Refusal Refusal::warning(QString message)
{
    return { QStringLiteral("Warnning"), std::move(message) };
}

Refusal Refusal::tooManyAttempts(std::chrono::milliseconds wait)
{
    // Rounded up, so that a client waiting the stated time does not come back early: 1200 ms reads
    // as 2 seconds, and a wait of 0 still reads as 1.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    return error(QStringLiteral("Demasiados intentos fallidos; intenta de nuevo en %1 segundos")
                     .arg(std::max<long long>(1, seconds)));
}

ApiRequest::ApiRequest(QString endpoint, FormContents form, QByteArray authorization, Database& db, const Auth& auth,
    const ServerContext& context)
    : m_endpoint(std::move(endpoint))
    , m_form(std::move(form))
    , m_authorization(std::move(authorization))
    , m_db(db)
    , m_auth(auth)
    , m_context(context)
{
}

void ApiRequest::setUser(Account account)
{
    // The id is read before the account is moved from.
    logUserId = account.id;
    m_user = std::move(account);
}

std::optional<QString> ApiRequest::value(const QString& name) const
{
    // A field sent empty comes back as an empty text; nullopt means only that no field has the
    // name.
    for (const auto& [key, val] : m_form.fields) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return val;
    }
    return std::nullopt;
}

QString ApiRequest::text(const QString& name) const
{
    const auto v = value(name);
    if (!v)
        throw Refusal::error(QStringLiteral("Falta el campo %1").arg(name));
    return *v;
}

QString ApiRequest::nonEmptyText(const QString& name) const
{
    const QString v = text(name);
    if (v.trimmed().isEmpty())
        throw Refusal::error(QStringLiteral("El campo %1 no puede estar vacío").arg(name));
    return v;
}

qint64 ApiRequest::integer(const QString& name) const
{
    const auto number = parseIdentifier(text(name));
    if (!number)
        throw Refusal::error(QStringLiteral("El campo %1 debe ser un número entero").arg(name));
    return *number;
}

const UploadedFile* ApiRequest::file(const QString& name) const
{
    // The pointer leads into this request's own form, so it must not outlive the request.
    for (const UploadedFile& f : m_form.files) {
        if (f.field.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

std::optional<qint64> parseIdentifier(const QString& text)
{
    bool ok = false;
    // The number is parsed as 64 bits, so it is the range test below that refuses 3000000000,
    // which does not fit an int.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return n;
}

FormContents parseUrlEncoded(const QByteArray& body)
{
    auto decode = [](QByteArray part) {
        // The plus signs are replaced before the escapes are decoded; the other way round, a plus
        // sent as %2B would turn into a space.
        part.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    };
    FormContents form;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first '=' separates, so "a=b=c" gives a the value "b=c"; a pair without one
        // becomes a field with an empty value.
        const qsizetype eq = pair.indexOf('=');
        const QString name = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString(QLatin1String("")) : decode(pair.mid(eq + 1));
        form.fields.append({ name, value });
    }
    return form;
}

std::optional<FormContents> parseJsonObject(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    FormContents form;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const QJsonValue v = it.value();
        // A JSON null matches no branch below and leaves the text empty, yet the field is still
        // added: text() accepts it and nonEmptyText() refuses it.
        QString text;
        if (v.isString())
            text = v.toString();
        else if (v.isObject())
            text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        else if (v.isArray())
            text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
        else if (v.isBool())
            text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (v.isDouble())
            text = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        form.fields.append({ it.key(), text });
    }
    return form;
}

} // namespace velmora::devserver
