// The guard's writes that need no answer to go on (an entry, an exit, a visit without code, a
// delivery): sent through the guard's outbox, so that a write the server cannot take now is
// kept on disk, listed in the history with its state, and sent in order when it answers again.

#include "security/AccessControlController.h"

#include "net/Completion.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

const QString kQueuedText
    = QStringLiteral("Sin conexión con el servidor: quedó pendiente de enviar y se enviará cuando vuelva la conexión.");
const QString kUnconfirmedText = QStringLiteral(
    "El servidor no respondió: quedó sin confirmar. Revísalo en el historial antes de enviarlo otra vez.");

} // namespace

void AccessControlController::OpenOutbox()
{
    const int guard = AppDataConfig::Instance()->UserId();
    if (m_outbox && m_outboxUser == guard)
        return;
    delete m_outbox;
    m_outboxUser = guard;
    m_outbox = new Outbox(Outbox::PathFor(QStringLiteral("guard-outbox"), guard), this);
    connect(m_outbox, &Outbox::changed, this, &AccessControlController::FillOutbox);
    FillOutbox();
    m_outbox->Flush();
}

void AccessControlController::SendGuardWrite(const GuardWrite& write, std::function<void()> accepted)
{
    OpenOutbox();
    ShowLoader(QString());
    m_outbox->Send(write.endpoint, write.form, write.label, this,
        [this, write, accepted = std::move(accepted)](Outbox::Delivery delivery, const RequestResult& result) {
            if (delivery == Outbox::Delivery::Answered) {
                if (AnswerCheck::Refusal(this, write.refusalTitle)(result))
                    accepted();
                return;
            }
            // Kept: the guard goes on as if it had gone, and is told where it stands.
            HideLoader();
            accepted();
            ShowAlert(write.title, delivery == Outbox::Delivery::Queued ? kQueuedText : kUnconfirmedText, 1);
        });
}

void AccessControlController::FillOutbox()
{
    m_outboxRows.clear();
    if (!m_outbox)
        return;
    for (const Outbox::Entry& entry : m_outbox->entries()) {
        ViewState& row = m_outboxRows.append(entry.id);
        row(QStringLiteral("Title")).setText(entry.label);
        row(QStringLiteral("Status")).setText(Outbox::StateText(entry.state));
        row(QStringLiteral("Created")).setText(codeDateText(entry.queuedAt));
        row(QStringLiteral("Message")).setText(entry.message);
        const bool decided = entry.state == Outbox::State::Unconfirmed || entry.state == Outbox::State::Refused;
        row(QStringLiteral("btnResend")).setShown(decided);
        row(QStringLiteral("btnDiscard")).setShown(decided);
    }
}

void AccessControlController::OutboxButton(int row, const QString& button)
{
    const qint64* id = m_outboxRows.record<qint64>(row);
    if (!id || !m_outbox)
        return;
    if (button == QLatin1String("btnResend"))
        m_outbox->Resend(*id);
    else if (button == QLatin1String("btnDiscard"))
        m_outbox->Discard(*id);
}

} // namespace velmora
