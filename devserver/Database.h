#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::devserver {

// A failure of the database; the request that met it gets an "Error" envelope.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement. SQL is always a literal of this program; values only ever reach
// it through bind(), counted from 1 as in SQLite.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement& bind(int index, const std::optional<qint64>& value);
    Statement& bindNull(int index);

    // Binds the values to ?1, ?2, ... in order.
    template <class... Values> Statement& bindAll(const Values&... values)
    {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    // Advances to the next row: true while a row is there.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    QString text(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The server's one SQLite connection (WAL, foreign keys, busy timeout). Requests arrive on
// several threads; a Session holds the connection exclusively while it lives.
class Database {
public:
    // Opens (creating if needed) the database file; throws DbError.
    static std::unique_ptr<Database> open(const QString& path);
    ~Database();

    class Session {
    public:
        Statement prepare(const char* sql) { return Statement(m_db, sql); }
        // Runs a fixed script of this program (schema); never text that came from outside.
        void exec(const char* script);
        qint64 lastInsertId() const;
        int changes() const;
        // Empties the database file completely (all tables, indexes and the schema version).
        void wipe();

    private:
        friend class Database;
        Session(sqlite3* db, std::mutex& lock)
            : m_db(db)
            , m_guard(lock)
        {
        }
        sqlite3* m_db;
        std::unique_lock<std::mutex> m_guard;
    };

    Session session() { return Session(m_db, m_lock); }
    const QString& path() const { return m_path; }

private:
    Database(sqlite3* db, QString path)
        : m_db(db)
        , m_path(std::move(path))
    {
    }
    sqlite3* m_db;
    QString m_path;
    std::mutex m_lock;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without commit().
class Transaction {
public:
    explicit Transaction(Database::Session& session);
    ~Transaction();
    void commit();

private:
    Database::Session& m_session;
    bool m_done = false;
};

} // namespace velmora::devserver
