#include "net/Completion.h"

#include "net/Feedback.h"
#include "state/Logging.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// Whether the envelope's text holds a Data list (the key matched in any letter case), even an
// empty one.
bool hasEntryList(const QByteArray& body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 && it.value().isArray())
            return true;
    }
    return false;
}

} // namespace

void logTransportFailure(const RequestResult& result)
{
    qCWarning(lcHttp).noquote() << QStringLiteral("Response: ") + cutForLog(result.bodyText())
            + QStringLiteral(" error: ") + result.status;
}

QString transportFailureText(const RequestResult& result)
{
    return QStringLiteral("No se pudo conectar con el servidor. Revisa tu conexión.\n\nResponse: ") + result.bodyText()
        + QStringLiteral(" error: ") + result.status;
}

std::optional<ResponseAPI> AnswerCheck::operator()(const RequestResult& result) const
{
    if (screen)
        screen->HideLoader();
    qCInfo(lcHttp).noquote() << result.status;
    if (!result.ok()) {
        logTransportFailure(result);
        return std::nullopt;
    }
    auto envelope = ResponseAPI::Parse(result.body);
    if (!envelope)
        return std::nullopt;
    // A success always carries its list of entries, empty when there are none. Without it the
    // answer is broken, and reading it as "no entries" would empty the lists a screen shows.
    if (envelope->IsSuccess() && envelope->Data.isEmpty() && !hasEntryList(result.body)) {
        qCWarning(lcHttp) << "A success envelope without its Data list is no answer";
        return std::nullopt;
    }
    if (envelope->IsSuccess())
        return envelope;
    if (screen && announceRefusals) {
        if (!distinguishRefusals)
            screen->ShowAlert(refusalTitle, envelope->Message, refusalType);
        else if (envelope->Type == QLatin1String("Warnning"))
            screen->ShowAlert(warningTitle, envelope->Message, 1);
        else if (envelope->Type == QLatin1String("Error"))
            screen->ShowAlert(errorTitle, envelope->Message, 2);
    }
    if (onRefusal)
        onRefusal(*envelope);
    return std::nullopt;
}

AnswerCheck AnswerCheck::Quiet(Feedback* screen)
{
    AnswerCheck check;
    check.screen = screen;
    check.announceRefusals = false;
    return check;
}

AnswerCheck AnswerCheck::Refusal(Feedback* screen, QString title)
{
    AnswerCheck check;
    check.screen = screen;
    check.refusalTitle = std::move(title);
    return check;
}

AnswerCheck AnswerCheck::Upload(Feedback* screen, QString warningTitle, QString errorTitle)
{
    AnswerCheck check;
    check.screen = screen;
    check.distinguishRefusals = true;
    check.warningTitle = std::move(warningTitle);
    check.errorTitle = std::move(errorTitle);
    return check;
}

} // namespace velmora
