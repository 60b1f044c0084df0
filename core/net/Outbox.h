#pragma once

#include "net/Form.h"
#include "net/ServerConnect.h"
#include "state/OrderedWriter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace velmora {

// Writes a user need not wait for (a record of something that already happened), kept in order
// in a file of their own and sent one after the other, so that none is lost while the server
// cannot be reached and none is sent twice without the user saying so:
// - every write is stored before it goes out, and the file is replaced whole on every change;
//   the file is written on a thread of its own, each change in order, and a write goes out
//   only once the file that holds it as on its way has landed;
// - a write that never reached the server (connection refused, no route, host not found) is
//   kept as pending and sent again, in its place in the order, at the next try;
// - a write that may have reached it (no answer after the request went out, a failing server,
//   or one in flight when the client stopped) is kept as unconfirmed and waits for Resend();
// - a write the server refused is kept as refused, with its Message, until discarded.
// A write handed to Send() while nothing waits before it goes out as soon as it is on disk, and
// its screen hears the answer as if sent directly; a screen hears its write was kept only once
// it is on disk.
class Outbox : public QObject {
    Q_OBJECT

public:
    enum class State { Pending, Sending, Unconfirmed, Refused };
    struct Entry {
        qint64 id = 0; // grows with each write: the order of sending
        QString endpoint;
        QString label; // what the user reads about it
        QDateTime queuedAt;
        Form form;
        State state = State::Pending;
        QString message; // the server's Message of a refusal
    };
    // How a write handed to Send() ended for the screen that asked: answered by the server
    // (the result holds the answer), kept to be sent later, or kept as unconfirmed.
    enum class Delivery { Answered, Queued, Unconfirmed };
    using Done = std::function<void(Delivery, const RequestResult&)>;

    // The outbox kept in that file, read at once. Writes in flight when the file was last
    // written come back as unconfirmed; pending ones are sent at the first Flush().
    explicit Outbox(QString path, QObject* parent = nullptr);
    // Waits for the file's writes under way; a write that had not gone out yet is kept pending.
    ~Outbox() override;

    // The file of a user's outbox of that name, in the folder of the stored preferences.
    static QString PathFor(const QString& name, int userId);

    void Send(const QString& endpoint, const Form& form, const QString& label, QObject* owner, Done done);
    // Sends the pending writes in order, unless one is already on its way.
    void Flush();
    // The user says an unconfirmed or refused write must go again: pending, in its place.
    void Resend(qint64 id);
    // The user drops an unconfirmed or refused write.
    void Discard(qint64 id);

    const QList<Entry>& entries() const { return m_entries; }
    bool hasPending() const;
    // A write is on its way; one still on its way when the outbox ends comes back unconfirmed.
    bool sending() const { return m_busy; }
    // How long after a failed try the next one is made.
    int retryMs = 15000;

    static QString StateText(State state);

    // Returns once every change made so far is in the file.
    void waitForWrites() { m_writer.waitForWrites(); }
    // The thread the file is written on (a test holds it to see what waits for the disk).
    OrderedWriter& writer() { return m_writer; }

signals:
    void changed();

private:
    struct Waiting {
        QPointer<QObject> owner;
        Done done;
    };
    Entry* find(qint64 id);
    void sendNext();
    void post(qint64 id);
    // Runs once that change is in the file, after what waited for an earlier one.
    void whenLanded(quint64 change, std::function<void()> then);
    void landed(quint64 change);
    void onAnswer(qint64 id, const RequestResult& result);
    void finish(qint64 id, Delivery delivery, const RequestResult& result);
    // The queue cannot go on now: the screens still waiting hear their write was kept.
    void stopUntilRetry();
    void load();
    // Hands the entries as they are now to the file's writer; returns the number of that change.
    quint64 save();

    QString m_path;
    QList<Entry> m_entries;
    qint64 m_nextId = 1;
    bool m_busy = false;
    bool m_retryScheduled = false;
    QHash<qint64, Waiting> m_waiting;
    quint64 m_changes = 0; // handed to the writer
    quint64 m_landed = 0; // in the file
    // The newest change handed over: an older one still waiting is not written, the newer holds it.
    std::shared_ptr<std::atomic<quint64>> m_newest = std::make_shared<std::atomic<quint64>>(0);
    QList<std::pair<quint64, std::function<void()>>> m_afterLanding; // in the order of the changes
    qint64 m_unsent = 0; // the write that goes to the server once its change lands (0: none)
    OrderedWriter m_writer;
};

} // namespace velmora
