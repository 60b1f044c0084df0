/*
 * Wraps one SQLite connection so that failures surface as DbError and handles are released by
 * destructors. Callers take a Session, which holds the connection's mutex, prepare Statements from
 * it, bind values and step through rows. A Transaction sits on top of a Session and rolls back
 * unless commit() succeeded. Statements and transactions must therefore end before their session
 * does.
 */
#include "Database.h"

#include <sqlite3.h>

#include <QFileInfo>

namespace velmora::devserver {

namespace {

// Being noreturn, it lets step() end in a default case without a return value. It reads the
// connection's latest error, so call it right after the failed call.
[[noreturn]] void fail(sqlite3* db, const char* what)
{
    throw DbError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

constexpr int kBusyTimeoutMs = 5000;

} // namespace

// ---- Statement ----------------------------------------------------------------------------

Statement::Statement(sqlite3* db, const char* sql)
    : m_db(db)
{
    // Only the first statement of the text is compiled; scripts of several go through exec(). On
    // failure SQLite leaves m_stmt null, so throwing from the constructor leaks nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
{
    // Leaves the source with a null handle, which sqlite3_finalize() ignores; otherwise both
    // objects would finalize the same statement.
    other.m_stmt = nullptr;
}

Statement& Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone once this
    // returns. A null QString is bound as empty text, not as NULL; use bindNull() for that.
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

Statement& Statement::bind(int index, const char* value)
{
    return bind(index, QString::fromUtf8(value));
}

Statement& Statement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::optional<qint64>& value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

bool Statement::step()
{
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail(m_db, "step");
    }
}

void Statement::run()
{
    while (step()) { }
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QString();
    // The byte count is asked for after the text, since it then refers to the UTF-8 form just
    // produced.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::integer(int column) const
{
    // NULL reads as 0; ask isNull() where the difference matters.
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    // Ask before reading the same column with text() or integer(), because SQLite leaves the type
    // undefined after a conversion.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// ---- Database -----------------------------------------------------------------------------

std::unique_ptr<Database> Database::open(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open may still hand back a handle that must be closed. The message is copied
        // first, as it belongs to that handle.
        sqlite3_close(db);
        throw DbError("cannot open " + file.toStdString() + ": " + message);
    }
    std::unique_ptr<Database> database(new Database(db, path));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    auto s = database->session();
    // Foreign keys are a setting of the connection, not of the file, so they are switched on at
    // each open.
    s.exec("PRAGMA journal_mode = WAL;"
           "PRAGMA synchronous = NORMAL;"
           "PRAGMA foreign_keys = ON;");
    return database;
}

Database::~Database()
{
    // SQLite refuses to close while statements are unfinalized, so no Statement may outlive the
    // Database.
    sqlite3_close(m_db);
}

void Database::Session::exec(const char* script)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, script, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(m_db);
        // The text has been copied by now; SQLite allocated the message and expects it to be freed
        // this way.
        sqlite3_free(message);
        throw DbError("exec: " + text);
    }
}

qint64 Database::Session::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::Session::changes() const
{
    return sqlite3_changes(m_db);
}

void Database::Session::wipe()
{
    // SQLite's documented way to empty a database in place, safe with WAL and other connections.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    // VACUUM fails inside a transaction, so call wipe() outside one. The flag is cleared whatever
    // the result, or a later VACUUM would empty the database again.
    const bool ok = sqlite3_exec(m_db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    if (!ok)
        fail(m_db, "reset");
    exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
}

// ---- Transaction --------------------------------------------------------------------------

Transaction::Transaction(Database::Session& session)
    : m_session(session)
{
    // Takes the write lock at once, so a handler that reads and then writes cannot be overtaken by
    // another writer in between. BEGIN does not nest: one Transaction per session at a time.
    m_session.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_done) {
        // A destructor that throws would end the program, so a failed rollback is swallowed.
        try {
            m_session.exec("ROLLBACK");
        } catch (const DbError&) {
        }
    }
}

void Transaction::commit()
{
    m_session.exec("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace velmora::devserver
