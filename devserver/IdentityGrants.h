#pragma once

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

namespace velmora::devserver {

// An authorization code the provider gave on consent, waiting to be redeemed once.
struct PendingCode {
    QString provider;
    QString personId;
    QString clientId;
    QString redirectUri;
    QString challenge;
    qint64 expires = 0;
};

// An access or identity token the provider issued.
struct IssuedToken {
    QString provider;
    QString personId;
    qint64 expires = 0;
};

// What the demo identity provider issued, shared by the server's worker threads. Times are
// seconds since the epoch, given by the caller. Whatever has expired is dropped at the next use
// of the provider, so a flood of consents or sign-ins costs memory only while it is valid.
class IdentityGrants {
public:
    enum class TokenKind { Access, Identity };

    void addCode(const QString& code, const PendingCode& pending, qint64 now);
    // The code's grant, when it is live; a code serves once, live or not.
    std::optional<PendingCode> redeem(const QString& code, qint64 now);

    void addToken(TokenKind kind, const QString& token, const IssuedToken& issued, qint64 now);
    // The grant of a live token of this provider.
    std::optional<IssuedToken> liveToken(TokenKind kind, const QString& provider, const QString& token, qint64 now);

    // Codes and tokens held, expired ones not yet dropped included.
    qsizetype held();

private:
    QHash<QString, IssuedToken>& tokens(TokenKind kind)
    {
        return kind == TokenKind::Access ? m_accessTokens : m_identityTokens;
    }
    class Entry;
    // Drops what has expired, once a second at most; true when it dropped much.
    bool dropExpired(qint64 now);

    std::mutex m_lock;
    QHash<QString, PendingCode> m_codes;
    QHash<QString, IssuedToken> m_accessTokens;
    QHash<QString, IssuedToken> m_identityTokens;
    qint64 m_sweptAt = 0;
};

} // namespace velmora::devserver
