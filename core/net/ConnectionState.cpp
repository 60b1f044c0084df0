/*
 * Remembers whether the last finished request reached the server and keeps the failed loads that
 * can be repeated. noteAnswered() and noteUnreachable() update the flag and the list, while
 * retry() empties the list and hands its entries back to ServerConnect. Each entry watches its
 * owner through a QPointer, so the load of a closed screen is skipped.
 */
#include "net/ConnectionState.h"

#include "state/Logging.h"

#include <QSet>

#include <utility>

namespace velmora {

bool ConnectionState::isLoad(const QString& endpoint)
{
    // The match is exact and case-sensitive. A failed endpoint outside this set still turns the
    // state offline but is not kept for retry().
    static const QSet<QString> loads {
        QStringLiteral("GetActiveAlert"),
        QStringLiteral("GetAdviceCommunity"),
        QStringLiteral("GetAdvicesAccess"),
        QStringLiteral("GetAlertHistory"),
        QStringLiteral("GetAllDetailPayments"),
        QStringLiteral("GetCodesUser"),
        QStringLiteral("GetCommentBox"),
        QStringLiteral("GetCoupons"),
        QStringLiteral("GetCustomPayments"),
        QStringLiteral("GetDashboardPropertyNeighbor"),
        QStringLiteral("GetDisponibility"),
        QStringLiteral("GetDocumentInFolder"),
        QStringLiteral("GetHistoryVigilantCodes"),
        QStringLiteral("GetNews"),
        QStringLiteral("GetPartialPayments"),
        QStringLiteral("GetPaymentHistory"),
        QStringLiteral("GetPlaceVigilant"),
        QStringLiteral("GetPropertiesNeighborByUser"),
        QStringLiteral("GetPublicFinances"),
        QStringLiteral("GetReceivablesAccounts"),
        QStringLiteral("GetReminderPayment"),
        QStringLiteral("GetReservations"),
        QStringLiteral("GetSubTokens"),
        QStringLiteral("GetTagsProperty"),
        QStringLiteral("GetUserVoting"),
        QStringLiteral("GetUsersVigilant"),
        QStringLiteral("GetVigilantCode"),
    };
    return loads.contains(endpoint);
}

bool ConnectionState::canRetry() const
{
    for (const FailedLoad& load : m_failedLoads) {
        if (load.owner)
            return true;
    }
    return false;
}

void ConnectionState::noteAnswered()
{
    // One answer drops every kept load, so canRetry() turns false. When already online with an
    // empty list, no signal goes out.
    if (!m_offline && m_failedLoads.isEmpty())
        return;
    m_offline = false;
    m_failedLoads.clear();
    emit changed();
}

void ConnectionState::noteUnreachable(const Connection& request, QObject* owner, const Completion& completion)
{
    const bool wasOffline = m_offline;
    m_offline = true;
    if (owner && isLoad(request.endpoint)) {
        // The same load failing again (a screen that polls) is still one load to send again.
        for (qsizetype i = m_failedLoads.size() - 1; i >= 0; --i) {
            // Walking backwards keeps the remaining indices right after removeAt(). The body is
            // compared too, so the same URL with other fields stays a separate entry.
            const FailedLoad& kept = m_failedLoads.at(i);
            if (kept.owner == owner && kept.request.request.url() == request.request.url()
                && kept.request.body == request.body)
                m_failedLoads.removeAt(i);
        }
        m_failedLoads.append({ request, owner, completion });
        // Several loads of one screen can fail; the unique connection keeps forgetClosedScreens()
        // from running once for each.
        connect(owner, &QObject::destroyed, this, &ConnectionState::forgetClosedScreens, Qt::UniqueConnection);
        emit changed();
        return;
    }
    if (!wasOffline)
        emit changed();
}

void ConnectionState::forgetClosedScreens()
{
    // The owner is being destroyed: its pointer is already cleared.
    m_failedLoads.removeIf([](const FailedLoad& load) { return !load.owner; });
    emit changed();
}

void ConnectionState::retry()
{
    // The list is emptied before sending, so a load that fails during the loop joins the new list,
    // not the one being walked.
    const QList<FailedLoad> loads = std::exchange(m_failedLoads, {});
    emit changed();
    for (const FailedLoad& load : loads) {
        if (!load.owner)
            continue;
        qCInfo(lcHttp).noquote() << "sending again" << load.request.endpoint;
        ServerConnect::Instance()->WaitForRequestWWW(load.request, load.owner, load.completion);
    }
}

} // namespace velmora
