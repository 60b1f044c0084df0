/*
 * Draws random codes and checks them against those still in use in three tables: users,
 * access_codes and delivery_notices. freeCode() only finds a code and leaves storing it to the
 * caller, while issue() finds and stores one in a single transaction. Times are compared as text,
 * which works because each column keeps one fixed format: UTC for profile codes, local wall-clock
 * time for the other two.
 */
#include "AccessCodes.h"
#include "ServerTime.h"

#include <QDateTime>

#include <openssl/rand.h>

#include <stdexcept>

namespace velmora::devserver::AccessCodes {

namespace {
// The terminating zero of the array is not a character to draw, hence the minus one.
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
        // With 31 characters the limit is 248, so bytes 248 to 255 are skipped. Byte 40 gives 40 %
        // 31 = 9, the letter B.
        for (unsigned char b : bytes) {
            if (b < limit && code.size() < kLength)
                code.append(QLatin1Char(kAlphabet[b % kAlphabetSize]));
        }
    }
    return code;
}

QString wallClockNow()
{
    return ServerTime::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

namespace {

// The comparison is strict: a code issued exactly the validity period ago is free again.
bool takenByProfile(Database::Session& s, const QString& code, const QString& validSince)
{
    Statement st = s.prepare("SELECT 1 FROM users WHERE access_code = ?1 AND access_code_date > ?2 LIMIT 1");
    st.bindAll(code, validSince);
    return st.step();
}

// A validity equal to the current second still counts. A permanent code holds its text whatever
// its validity or on/off state, until it is deleted.
bool takenByVisit(Database::Session& s, const QString& code, const QString& wallClock)
{
    Statement codes = s.prepare("SELECT 1 FROM access_codes WHERE code = ?1 AND deleted_at IS NULL"
                                " AND (type = 'Permanente' OR validity >= ?2) LIMIT 1");
    codes.bindAll(code, wallClock);
    if (codes.step())
        return true;
    Statement notices = s.prepare("SELECT 1 FROM delivery_notices WHERE code = ?1 AND validity >= ?2 LIMIT 1");
    notices.bindAll(code, wallClock);
    return notices.step();
}

QString validSinceFor(const QDateTime& now, int profileSeconds)
{
    // At 12:00:00 with 3600 seconds this gives 11:00:00 of the same day.
    return now.addSecs(-qint64(profileSeconds)).toString(Qt::ISODate);
}

} // namespace

bool isTaken(Database::Session& s, const QString& code, int profileSeconds)
{
    const QDateTime now = ServerTime::nowUtc();
    return takenByProfile(s, code, validSinceFor(now, profileSeconds)) || takenByVisit(s, code, wallClockNow());
}

QString freeCode(Database::Session& s, int profileSeconds)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString code = random();
        if (!isTaken(s, code, profileSeconds))
            return code;
    }
    throw std::runtime_error("no free access code");
}

QString issue(Database::Session& s, qint64 userId, std::optional<qint64> propertyId, int validitySeconds)
{
    // Whole seconds, as every timestamp column holds them ("yyyy-MM-ddTHH:mm:ssZ").
    QDateTime now = ServerTime::nowUtc();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QString issuedAt = now.toString(Qt::ISODate);
    const QString validSince = validSinceFor(now, validitySeconds);
    // Both limits are taken once, so all attempts are judged against the same moment.
    const QString wallClock = wallClockNow();
    Transaction tx(s);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString code = random();
        if (takenByProfile(s, code, validSince) || takenByVisit(s, code, wallClock))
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
