// The verdict band of the guard station: every answer to a code ends in one band at the top of
// the main panel, green when the visitor may go in, red with the reason otherwise, with the code
// in large type and, when known, the house and the validity window. A short sound goes with it.
// It stays until the next code or a tap.

#include "security/AccessControlController.h"

#include "net/ServerConnect.h"
#include "platform/VerdictSound.h"
#include "security/records/AccessValues.h"
#include "security/records/CodeDisplay.h"

#include <QColor>
#include <QHash>

namespace velmora {

namespace {

const QColor kAllowedColor(0x2e, 0x7d, 0x32);
const QColor kRefusedColor(0xc6, 0x28, 0x28);
const QString kAllowed = QStringLiteral("ACCESO PERMITIDO");

} // namespace

QString AccessControlController::RefusalVerdictText(const QString& message)
{
    static const QHash<QString, QString> reasons{
        {QStringLiteral("NoValid"), QStringLiteral("Código no válido")},
        {QStringLiteral("Expired"), QStringLiteral("Código vencido")},
        {QStringLiteral("AlreadyValidated"), QStringLiteral("Código ya utilizado")},
        {QStringLiteral("NotAvalibleCodes"), QStringLiteral("Accesos del código agotados")},
        {QStringLiteral("NotYetValid"), QStringLiteral("Código aún no vigente")},
        {QStringLiteral("Disabled"), QStringLiteral("Código deshabilitado")},
        {QStringLiteral("Unavailable"), QStringLiteral("Casa no disponible para visitas")},
    };
    return reasons.value(message, QStringLiteral("Rechazado por el servidor"));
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

void AccessControlController::DismissVerdict() { ui(QStringLiteral("pnlVerdict")).hide(); }

void AccessControlController::RetryValidation()
{
    if (m_verdictCode.isEmpty())
        return;
    ui(QStringLiteral("txtCodeValidate")).setText(QString());
    ValidateAccessCode(m_verdictCode);
}

} // namespace velmora
