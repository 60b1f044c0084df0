#include "AccessCodes.h"

#include <QDateTime>

#include <openssl/rand.h>

#include <stdexcept>

namespace velmora::devserver::AccessCodes {

namespace {
constexpr int kAlphabetSize = int(sizeof(kAlphabet) - 1);
constexpr int kAttempts = 64;
} // namespace

QString random()
{
    // Bytes at or above the largest multiple of the alphabet's size are drawn again, so every
    // character is equally likely.
    constexpr int limit = 256 - 256 % kAlphabetSize;
    QString code;
    while (code.size() < kLength) {
        unsigned char bytes[16];
        if (RAND_bytes(bytes, int(sizeof(bytes))) != 1)
            throw std::runtime_error("no random bytes");
        for (unsigned char b : bytes) {
            if (b < limit && code.size() < kLength)
                code.append(QLatin1Char(kAlphabet[b % kAlphabetSize]));
        }
    }
    return code;
}

QString issue(Database::Session& s, qint64 userId, std::optional<qint64> propertyId, int validitySeconds)
{
    // Whole seconds, as every timestamp column holds them ("yyyy-MM-ddTHH:mm:ssZ").
    QDateTime now = QDateTime::currentDateTimeUtc();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QString issuedAt = now.toString(Qt::ISODate);
    const QString validSince = now.addSecs(-qint64(validitySeconds)).toString(Qt::ISODate);
    Transaction tx(s);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString code = random();
        Statement taken = s.prepare("SELECT 1 FROM users WHERE access_code = ?1 AND access_code_date > ?2 LIMIT 1");
        taken.bindAll(code, validSince);
        if (taken.step())
            continue;
        s.prepare("UPDATE users SET access_code = ?1, access_code_date = ?2, access_code_property_id = ?3"
                  " WHERE id = ?4")
            .bindAll(code, issuedAt, propertyId, userId)
            .run();
        tx.commit();
        return code;
    }
    throw std::runtime_error("no free access code");
}

} // namespace velmora::devserver::AccessCodes
