// The verdict band of the guard station: every answer to a code ends in one band at the top of
// the main panel, green when the visitor may go in, red with the reason otherwise, with the code
// in large type and, when known, the house and the validity window. A short sound goes with it.
// It stays until the next code or a tap.

#include "security/AccessControlController.h"

#include "net/ServerConnect.h"
#include "platform/VerdictSound.h"
#include "records/AccessValues.h"
#include "security/records/CodeDisplay.h"
#include "ui/Tone.h"

#include <QColor>
#include <QList>

namespace velmora {

namespace {

const QColor kAllowedColor = Tone::success;
const QColor kRefusedColor = Tone::danger;
const QString kAllowed = QStringLiteral("ACCESO PERMITIDO");

} // namespace

namespace {

// The refusals of a validation: the reason the band gives and the alert shown with it (none for
// an unknown code, which the invalid-code panel says).
struct Refusal {
    const char* message;
    QString reason;
    QString alert;
};

const QList<Refusal>& refusals()
{
    static const QList<Refusal> table {
        { "NoValid", QStringLiteral("Código no válido"), QString() },
        { "Expired", QStringLiteral("Código vencido"), QStringLiteral("El código ya expiró") },
        { "AlreadyValidated", QStringLiteral("Código ya utilizado"),
            QStringLiteral("El código ya fue validado anteriormente") },
        { "NotAvalibleCodes", QStringLiteral("Accesos del código agotados"),
            QStringLiteral("Ya se han utilizado todos los códigos para este acceso") },
        { "NotYetValid", QStringLiteral("Código aún no vigente"), QString() },
        { "Disabled", QStringLiteral("Código deshabilitado"),
            QStringLiteral("El código de acceso esta deshabilitado") },
        { "Unavailable", QStringLiteral("Casa no disponible para visitas"),
            QStringLiteral("En estos momentos la propiedad no esta disponible para visitas") },
    };
    return table;
}

const Refusal* refusalOf(const QString& message)
{
    for (const Refusal& refusal : refusals()) {
        if (message == QLatin1String(refusal.message))
            return &refusal;
    }
    return nullptr;
}

} // namespace

QString AccessControlController::RefusalVerdictText(const QString& message)
{
    const Refusal* refusal = refusalOf(message);
    return refusal ? refusal->reason : QStringLiteral("Rechazado por el servidor");
}

QString AccessControlController::RefusalAlertText(const QString& message)
{
    const Refusal* refusal = refusalOf(message);
    return refusal ? refusal->alert : QString();
}

GateVerdict AccessControlController::RefusalVerdict(const QString& code, const QString& message)
{
    // A Message the station does not know is shown as sent, under the general reason.
    return GateVerdict::Refused(RefusalVerdictText(message), code, refusalOf(message) ? QString() : message);
}

void AccessControlController::ShowVerdict(const GateVerdict& verdict)
{
    ViewState& band = panel(QStringLiteral("pnlVerdict"));
    band(QStringLiteral("lblVerdict")).setText(verdict.allowed ? kAllowed : verdict.text);
    band(QStringLiteral("lblVerdictCode")).setText(verdict.code);
    band(QStringLiteral("lblVerdictHouse")).setText(verdict.house);
    band(QStringLiteral("lblVerdictValidity")).setText(verdict.validity);
    band(QStringLiteral("btnRetry")).setShown(verdict.retry);
    Widget& shown = ui(QStringLiteral("pnlVerdict"));
    shown.setColor(verdict.allowed ? kAllowedColor : kRefusedColor);
    shown.show();
    m_verdictCode = verdict.code;
    VerdictSound::current()->play(verdict.allowed);
}

void AccessControlController::ShowAllowedCode(const VisitCodeVigilant& code)
{
    const QString validity = code.Type == AccessType::Permanent
        ? QStringLiteral("%1 · Sin vigencia").arg(code.Type)
        : QStringLiteral("%1 · Del %2 al %3")
              .arg(code.Type, codeDateText(code.RegisterDate), codeDateText(code.Validity));
    ShowVerdict(GateVerdict::Allowed(code.Code, codeResidentText(code), validity));
}

void AccessControlController::ShowUncheckedCode(const QString& code, const RequestResult& result)
{
    GateVerdict verdict = GateVerdict::Refused(!result.ok() && result.httpStatus == 0
            ? QStringLiteral("Sin conexión: no se pudo validar")
            : QStringLiteral("Error del servidor: no se pudo validar"),
        code);
    verdict.retry = true;
    ShowVerdict(verdict);
    // The code stays for the guard to try again, unless something new was typed meanwhile.
    Widget& input = ui(QStringLiteral("txtCodeValidate"));
    if (input.text().isEmpty())
        input.setText(code);
}

void AccessControlController::DismissVerdict()
{
    ui(QStringLiteral("pnlVerdict")).hide();
}

void AccessControlController::RetryValidation()
{
    if (m_verdictCode.isEmpty())
        return;
    ui(QStringLiteral("txtCodeValidate")).setText(QString());
    ValidateAccessCode(m_verdictCode);
}

} // namespace velmora
