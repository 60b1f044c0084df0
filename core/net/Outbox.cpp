/*
 * Mirrors an ordered list of writes in a JSON file and carries each one from pending to an answer.
 * Send() appends an entry and sendNext() marks the first pending one as sending; post() hands it
 * to the server once landed() reports that change. onAnswer() then drops the entry, keeps it in a
 * new state, or puts it back until a timed retry. Changes go through save(), whose growing numbers
 * tie the writer's thread to the callbacks waiting for it. Between steps a write is known by its
 * id, since the list may change meanwhile and leave a pointer stale.
 */
#include "net/Outbox.h"

#include "net/ResponseAPI.h"
#include "platform/PrivateFile.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "time/Clock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// Indexed by the value of Outbox::State, so the order must match the enum: Refused is 3 and gives
// "refused". The names are stored in the file; one renamed here would load from an older file as
// unconfirmed.
const char* const kStateNames[] = { "pending", "sending", "unconfirmed", "refused" };

QString stateName(Outbox::State state)
{
    return QString::fromLatin1(kStateNames[int(state)]);
}

Outbox::State stateFromName(const QString& name)
{
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(kStateNames[i]))
            return Outbox::State(i);
    }
    return Outbox::State::Unconfirmed; // unknown: the user decides
}

// JSON cannot hold raw bytes, so a file part's contents are stored as base64.
QJsonArray formToJson(const Form& form)
{
    QJsonArray fields;
    for (const Form::Field& field : form.fields()) {
        QJsonObject object { { QStringLiteral("name"), field.name } };
        if (field.isFile()) {
            object.insert(QStringLiteral("file"), field.fileName);
            object.insert(QStringLiteral("type"), QString::fromLatin1(field.mimeType));
            object.insert(QStringLiteral("data"), QString::fromLatin1(field.value.toBase64()));
        } else {
            object.insert(QStringLiteral("value"), QString::fromUtf8(field.value));
        }
        fields.append(object);
    }
    return fields;
}

// The reverse of formToJson(): the presence of the "file" key, whatever its value, makes a file
// part rather than a text field.
Form formFromJson(const QJsonArray& fields)
{
    Form form;
    for (const QJsonValue& value : fields) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("name")).toString();
        if (object.contains(QStringLiteral("file")))
            form.AddBinaryData(name, QByteArray::fromBase64(object.value(QStringLiteral("data")).toString().toLatin1()),
                object.value(QStringLiteral("file")).toString(),
                object.value(QStringLiteral("type")).toString().toLatin1());
        else
            form.AddField(name, object.value(QStringLiteral("value")).toString());
    }
    return form;
}

QByteArray fileText(const QList<Outbox::Entry>& kept)
{
    QJsonArray entries;
    for (const Outbox::Entry& entry : kept) {
        entries.append(QJsonObject {
            { QStringLiteral("id"), entry.id },
            { QStringLiteral("endpoint"), entry.endpoint },
            { QStringLiteral("label"), entry.label },
            { QStringLiteral("queuedAt"), entry.queuedAt.toString(Qt::ISODate) },
            { QStringLiteral("state"), stateName(entry.state) },
            { QStringLiteral("message"), entry.message },
            { QStringLiteral("fields"), formToJson(entry.form) },
        });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("entries"), entries } }).toJson(QJsonDocument::Compact);
}

// Runs on the writer's thread from save() and on the outbox's own from the destructor, so it uses
// nothing but its arguments.
void writeFile(const QString& path, const QList<Outbox::Entry>& kept)
{
    if (!WritePrivateFile(path, fileText(kept)))
        qCWarning(lcApp).noquote() << QStringLiteral("Outbox: could not write ") + path;
}

} // namespace

Outbox::Outbox(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    load();
}

Outbox::~Outbox()
{
    m_writer.waitForWrites(); // before this object goes: the writer reports to it
    // m_unsent is set while a write marked as sending waits for its change to land. Left so, the
    // file would say "sending" and load() would make the write unconfirmed, though it never left.
    Entry* unsent = m_unsent ? find(m_unsent) : nullptr;
    if (!unsent)
        return;
    // Known not to have gone out: the next run sends it by itself.
    unsent->state = State::Pending;
    writeFile(m_path, m_entries);
}

QString Outbox::PathFor(const QString& name, int userId)
{
    return preferencesFolder() + QStringLiteral("/%1-%2.json").arg(name).arg(userId);
}

QString Outbox::StateText(State state)
{
    switch (state) {
    case State::Pending:
    case State::Sending:
        return QStringLiteral("pendiente de enviar");
    case State::Unconfirmed:
        return QStringLiteral("sin confirmar");
    case State::Refused:
        return QStringLiteral("rechazado por el servidor");
    }
    return {};
}

bool Outbox::hasPending() const
{
    for (const Entry& entry : m_entries) {
        if (entry.state == State::Pending || entry.state == State::Sending)
            return true;
    }
    return false;
}

Outbox::Entry* Outbox::find(qint64 id)
{
    for (Entry& entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void Outbox::Send(const QString& endpoint, const Form& form, const QString& label, QObject* owner, Done done)
{
    // Worked out before the append, since hasPending() would count the new entry itself.
    const bool waitsBehindOthers = m_retryScheduled && hasPending();
    Entry entry;
    entry.id = m_nextId++;
    entry.endpoint = endpoint;
    entry.label = label;
    entry.queuedAt = Clock::now();
    entry.form = form;
    m_entries.append(entry);
    const quint64 change = save();
    emit changed();
    if (waitsBehindOthers) {
        // The server could not be reached a moment ago: the write waits its turn, and the
        // screen hears it was kept once it is on disk.
        whenLanded(change, [owner = QPointer<QObject>(owner), done = std::move(done)] {
            if (owner && done)
                done(Delivery::Queued, RequestResult {});
        });
        // Nothing goes into m_waiting here, so the later answer finds no screen and a refusal
        // stays in the list. The retry already scheduled calls Flush().
        return;
    }
    m_waiting.insert(entry.id, { owner, std::move(done) });
    Flush();
}

void Outbox::Flush()
{
    if (m_busy)
        return;
    sendNext();
}

void Outbox::sendNext()
{
    Entry* next = nullptr;
    // New entries are appended, so the first pending one is the oldest. Unconfirmed and refused
    // ones are passed over and do not hold up those behind them.
    for (Entry& entry : m_entries) {
        if (entry.state == State::Pending) {
            next = &entry;
            break;
        }
    }
    if (!next)
        return;
    m_busy = true;
    next->state = State::Sending; // stored before it goes: a stop once it went leaves it unconfirmed
    const qint64 id = next->id;
    m_unsent = id;
    // landed() is called through the event loop, so this callback is in the list before its change
    // is reported.
    whenLanded(save(), [this, id] { post(id); });
}

void Outbox::whenLanded(quint64 change, std::function<void()> then)
{
    m_afterLanding.append({ change, std::move(then) });
}

// A skipped change does not report itself: if 4, 5 and 6 come quickly and only 6 is written,
// landed(6) also runs what waited for 4 and 5, in that order.
void Outbox::landed(quint64 change)
{
    m_landed = std::max(m_landed, change);
    // Each callback is taken out before it runs, as it may append another by way of sendNext().
    while (!m_afterLanding.isEmpty() && m_afterLanding.first().first <= m_landed)
        m_afterLanding.takeFirst().second();
}

void Outbox::post(qint64 id)
{
    // From here the request may leave, so a stop must bring the write back as unconfirmed, not
    // pending.
    m_unsent = 0;
    const Entry* entry = find(id);
    if (!entry || entry->state != State::Sending) {
        m_busy = false;
        sendNext();
        return;
    }
    qCInfo(lcHttp).noquote() << QStringLiteral("Outbox: sending write %1 to %2").arg(id).arg(entry->endpoint);
    // The owner is the outbox, not the screen: a request is aborted when its owner dies, and
    // closing the screen must not cut the write off.
    ServerConnect::Instance()->Post(
        entry->endpoint, entry->form, this, [this, id](const RequestResult& result) { onAnswer(id, result); });
}

void Outbox::onAnswer(qint64 id, const RequestResult& result)
{
    m_busy = false;
    Entry* entry = find(id);
    if (!entry)
        return;
    const bool live = m_waiting.contains(id) && m_waiting.value(id).owner;
    if (result.neverReachedServer()) {
        entry->state = State::Pending;
        save();
        emit changed();
        stopUntilRetry();
        return;
    }
    if (result.httpStatus == 0) { // it went out and no answer came: it may have been acted on
        entry->state = State::Unconfirmed;
        save();
        emit changed();
        finish(id, Delivery::Unconfirmed, result);
        stopUntilRetry();
        return;
    }
    // An HTTP 500 is not ok, so it leaves no envelope: with its screen open the write leaves the
    // list and the screen gets the result; with the screen gone it becomes unconfirmed.
    const auto envelope = result.ok() ? ResponseAPI::Parse(result.body) : std::nullopt;
    if ((envelope && envelope->IsSuccess()) || live) {
        // Done, or answered while its screen waits: the screen handles the answer as ever.
        m_entries.removeIf([id](const Entry& e) { return e.id == id; });
    } else if (envelope) {
        entry->state = State::Refused;
        entry->message = envelope->Message;
    } else {
        entry->state = State::Unconfirmed; // a failing server may or may not have stored it
    }
    save();
    emit changed();
    finish(id, Delivery::Answered, result);
    sendNext();
}

void Outbox::finish(qint64 id, Delivery delivery, const RequestResult& result)
{
    // Taken out before the call, so a screen hears of its write once. An unknown id gives an empty
    // record and nothing is called.
    const Waiting waiting = m_waiting.take(id);
    if (waiting.owner && waiting.done)
        waiting.done(delivery, result);
}

void Outbox::stopUntilRetry()
{
    // The keys are copied because finish() removes from m_waiting during the loop. Writes queued
    // behind the failed one are included, so their screens are not left waiting either.
    const QList<qint64> ids = m_waiting.keys();
    for (const qint64 id : ids) {
        const Entry* entry = find(id);
        if (entry && entry->state == State::Pending)
            finish(id, Delivery::Queued, RequestResult {});
    }
    if (m_retryScheduled)
        return;
    m_retryScheduled = true;
    Clock::singleShot(this, retryMs, [this] {
        // Cleared so that another failed try can schedule the next: with retryMs at 15000, the
        // pause is 15 seconds each time.
        m_retryScheduled = false;
        Flush();
    });
}

void Outbox::Resend(qint64 id)
{
    Entry* entry = find(id);
    if (!entry || (entry->state != State::Unconfirmed && entry->state != State::Refused))
        return;
    // The id and place stay the same, so the write goes ahead of later pending ones. It does not
    // wait for a scheduled retry.
    entry->state = State::Pending;
    entry->message.clear();
    save();
    emit changed();
    Flush();
}

void Outbox::Discard(qint64 id)
{
    const Entry* entry = find(id);
    // A write being sent needs its entry when the answer comes, and a pending one is still due to
    // go.
    if (!entry || entry->state == State::Pending || entry->state == State::Sending)
        return;
    m_entries.removeIf([id](const Entry& e) { return e.id == id; });
    save();
    emit changed();
}

void Outbox::load()
{
    QFile file(m_path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (!document.isObject()) {
        // Kept aside rather than overwritten: what it held is not lost.
        const QString aside = m_path + QStringLiteral(".unreadable");
        // QFile::rename() does not replace an existing file, so one set aside earlier has to go
        // first.
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        qCWarning(lcApp).noquote() << QStringLiteral("Outbox: unreadable file kept as ") + aside;
        return;
    }
    const QJsonObject root = document.object();
    for (const QJsonValue& value : root.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.id = object.value(QStringLiteral("id")).toInteger();
        entry.endpoint = object.value(QStringLiteral("endpoint")).toString();
        entry.label = object.value(QStringLiteral("label")).toString();
        entry.queuedAt = QDateTime::fromString(object.value(QStringLiteral("queuedAt")).toString(), Qt::ISODate);
        entry.form = formFromJson(object.value(QStringLiteral("fields")).toArray());
        entry.state = stateFromName(object.value(QStringLiteral("state")).toString());
        if (entry.state == State::Sending) // in flight when the client stopped
            entry.state = State::Unconfirmed;
        entry.message = object.value(QStringLiteral("message")).toString();
        // Keeps new ids above the stored ones: after loading 3 and 7, the next is 8.
        m_nextId = std::max(m_nextId, entry.id + 1);
        m_entries.append(entry);
    }
}

quint64 Outbox::save()
{
    const quint64 change = ++m_changes;
    // Set before the job is posted, so older jobs still queued see the higher number and skip
    // their write.
    m_newest->store(change);
    // The entries are copied as they are now (their texts and forms shared, not duplicated);
    // the text is made and written on the writer's thread.
    m_writer.post([this, path = m_path, kept = m_entries, change, newest = m_newest] {
        if (newest->load() != change)
            return; // a newer change is on its way and holds this one
        writeFile(path, kept);
        // Goes back to the outbox's thread, so m_landed and m_afterLanding need no lock.
        QMetaObject::invokeMethod(
            this, [this, change] { landed(change); }, Qt::QueuedConnection);
    });
    return change;
}

} // namespace velmora
