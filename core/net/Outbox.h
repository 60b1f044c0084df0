#pragma once

#include "net/Form.h"
#include "net/ServerConnect.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace velmora {

// Writes a user need not wait for (a record of something that already happened), kept in order
// in a file of their own and sent one after the other, so that none is lost while the server
// cannot be reached and none is sent twice without the user saying so:
// - every write is stored before it goes out, and the file is replaced whole on every change;
// - a write that never reached the server (connection refused, no route, host not found) is
//   kept as pending and sent again, in its place in the order, at the next try;
// - a write that may have reached it (no answer after the request went out, a failing server,
//   or one in flight when the client stopped) is kept as unconfirmed and waits for Resend();
// - a write the server refused is kept as refused, with its Message, until discarded.
// A write handed to Send() while nothing waits before it goes out at once, and its screen hears
// the answer as if sent directly.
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

signals:
    void changed();

private:
    struct Waiting {
        QPointer<QObject> owner;
        Done done;
    };
    Entry* find(qint64 id);
    void sendNext();
    void onAnswer(qint64 id, const RequestResult& result);
    void finish(qint64 id, Delivery delivery, const RequestResult& result);
    // The queue cannot go on now: the screens still waiting hear their write was kept.
    void stopUntilRetry();
    void load();
    void save();

    QString m_path;
    QList<Entry> m_entries;
    qint64 m_nextId = 1;
    bool m_busy = false;
    bool m_retryScheduled = false;
    QHash<qint64, Waiting> m_waiting;
};

} // namespace velmora
