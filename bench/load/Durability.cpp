/*
 * Checks whether the codes a server acknowledged are in its SQLite file. readAckedFile() turns an
 * acknowledgement file back into id and code pairs, and checkDurability() looks up each pair it is
 * given through a read-only connection that lives only for that call. A missing file or a failed
 * open ends the check early with the error set, while absent codes are collected so that one call
 * lists them all.
 */
#include "Durability.h"

#include <QFile>

#include <sqlite3.h>

namespace velmora::load {

namespace {

class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when the open fails, and the message is read
            // from it; the handle is null only when there was no memory for one.
            m_error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "cannot open");
            return;
        }
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_db); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    const QString& error() const { return m_error; }

    QString integrity()
    {
        sqlite3_stmt* st = nullptr;
        QString result;
        if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
            // A whole file gives the single row "ok"; a damaged one gives its problems row by row,
            // joined here into one text.
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (!result.isEmpty())
                    result += QLatin1String("; ");
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        } else {
            result = QString::fromUtf8(sqlite3_errmsg(m_db));
        }
        sqlite3_finalize(st);
        return result;
    }

    // The stored code of that id, empty when there is none.
    QString codeOf(qint64 id)
    {
        sqlite3_stmt* st = nullptr;
        QString code;
        if (sqlite3_prepare_v2(m_db, "SELECT code FROM access_codes WHERE id = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, id);
            if (sqlite3_step(st) == SQLITE_ROW)
                code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return code;
    }

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};

} // namespace

DurabilityCheck checkDurability(const QString& dbPath, const std::vector<AckedCode>& acked)
{
    DurabilityCheck check;
    if (!QFile::exists(dbPath)) {
        check.error = QStringLiteral("no database at %1").arg(dbPath);
        return check;
    }
    ReadOnlyDatabase db(dbPath);
    if (!db.error().isEmpty()) {
        check.error = db.error();
        return check;
    }
    check.integrity = db.integrity();
    for (const AckedCode& code : acked) {
        ++check.checked;
        // An id without a row and a query that fails both give an empty string, which differs from
        // a non-empty acknowledged code and so counts as missing.
        if (db.codeOf(code.id) != code.code)
            check.missing.push_back(code);
    }
    return check;
}

std::vector<AckedCode> readAckedFile(const QString& path)
{
    std::vector<AckedCode> codes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return codes;
    QList<QByteArray> lines = file.readAll().split('\n');
    // split() gives at least one element, so there is one to remove even for an empty file.
    lines.removeLast(); // what follows the last line break: empty, or a line cut off
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        bool ok = false;
        const qint64 id = parts.value(0).toLongLong(&ok);
        // "17 AB12" gives id 17 and code AB12; "17", "x AB12" and "17 AB 12" are skipped.
        if (ok && parts.size() == 2 && !parts.at(1).isEmpty())
            codes.push_back({ id, QString::fromLatin1(parts.at(1)) });
    }
    return codes;
}

} // namespace velmora::load
