// Polls: the association's polls as one property sees them, its vote, and the secretary's
// new and deleted polls. The server counts the votes and computes the shares.

#include "ApiRegistry.h"
#include "AssociationMembers.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Schema.h"
#include "ServerContext.h"

#include "community/records/VotingRecords.h"
#include "records/Neighbor.h"

#include <QDateTime>

#include <cmath>

namespace velmora::devserver {

namespace {

// The form of polls.limit_date. With fixed width and the largest unit first, comparing two such
// texts compares the times; the deadline checks below rely on that.
const QString kWallClock = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString kNoPoll = QStringLiteral("La votación no existe");
const QString kNoVoting = QStringLiteral("No tienes acceso a las votaciones de esta propiedad");

// A percentage with two decimals: 1 of 3 gives round(3333.33) / 100 = 33.33. Shares are rounded
// one by one, so three equal ones add up to 99.99. A whole of 0 gives 0 instead of a division by
// zero.
double share(qint64 part, qint64 whole)
{
    return whole > 0 ? std::round(10000.0 * double(part) / double(whole)) / 100.0 : 0;
}

// Counts all properties of the association, including those in arrears that RegisterVoting turns
// away, so they weigh in NotVote too.
qint64 propertiesInAssociation(Database::Session& s, qint64 associationId)
{
    Statement st = s.prepare("SELECT COUNT(*) FROM properties WHERE association_id = ?1");
    st.bind(1, associationId);
    return st.step() ? st.integer(0) : 0;
}

JsonList<OptionUserVoting> optionsOf(Database::Session& s, qint64 pollId, qint64 totalVotes, const MediaStore& media)
{
    // The votes are counted in a subquery rather than a join, so an option nobody chose keeps its
    // row, with 0.
    Statement st = s.prepare("SELECT o.id, o.option_text, o.description, o.image,"
                             " (SELECT COUNT(*) FROM poll_votes v WHERE v.option_id = o.id)"
                             " FROM poll_options o WHERE o.poll_id = ?1 ORDER BY o.position, o.id");
    st.bind(1, pollId);
    JsonList<OptionUserVoting> options;
    options.setPresent(true);
    while (st.step()) {
        OptionUserVoting o;
        o.Id = int(st.integer(0));
        o.Option = st.text(1);
        o.Description = st.text(2);
        o.Image = media.address(st.text(3));
        // A share of the votes cast, not of the homes: 10 of 25 votes is 40 even when the
        // association has 40 homes.
        o.PercentVote = share(st.integer(4), totalVotes);
        options.append(o);
    }
    return options;
}

JsonList<UserVoting> pollsFor(Database::Session& s, qint64 associationId, qint64 propertyId, const MediaStore& media)
{
    // Homes and time are read once for the whole list, so all polls are measured against the same
    // count and the same moment.
    const qint64 homes = propertiesInAssociation(s, associationId);
    const QString now = AssociationMembers::wallClockNow();
    // The second subquery gives the option this property voted for, or NULL when it has not voted.
    // It relies on one vote per poll and property, which RegisterVoting checks.
    Statement st = s.prepare("SELECT p.id, p.title, p.description, p.limit_date, p.registered_at,"
                             " (SELECT COUNT(*) FROM poll_votes v WHERE v.poll_id = p.id),"
                             " (SELECT v.option_id FROM poll_votes v WHERE v.poll_id = p.id AND v.property_id = ?2)"
                             " FROM polls p WHERE p.association_id = ?1 AND p.deleted_at IS NULL"
                             " ORDER BY p.limit_date DESC, p.id DESC");
    st.bindAll(associationId, propertyId);
    JsonList<UserVoting> polls;
    polls.setPresent(true);
    while (st.step()) {
        UserVoting poll;
        poll.Id = int(st.integer(0));
        poll.Title = st.text(1);
        poll.Description = st.text(2);
        poll.LimitDate = QDateTime::fromString(st.text(3), kWallClock);
        poll.RegisterDate = QDateTime::fromString(st.text(4), Qt::ISODate);
        // A deadline equal to now is still active, in step with RegisterVoting, which refuses only
        // when the deadline is earlier.
        poll.Status = st.text(3) >= now ? VotingStatus::Active : VotingStatus::Closed;
        poll.TotalVotes = int(st.integer(5));
        // 0 tells the client that this property has not voted yet.
        poll.OptionSelected = st.isNull(6) ? 0 : int(st.integer(6));
        // A share of the homes: with 40 homes and 25 votes, 15 of 40 gives 37.5. The lower bound
        // of 0 matters when the association has fewer properties than the poll has votes.
        poll.NotVote = share(std::max<qint64>(0, homes - poll.TotalVotes), homes);
        polls.append(poll);
    }
    // Runs after the poll rows are read to the end, because optionsOf steps a statement of its own
    // and needs the finished TotalVotes.
    for (UserVoting& poll : polls)
        poll.OptionsList = optionsOf(s, poll.Id, poll.TotalVotes, media);
    return polls;
}

// A poll of the association that was not deleted: its deadline.
QString livePoll(Database::Session& s, qint64 pollId, qint64 associationId)
{
    // An unknown id, a deleted poll and a poll of another association get the same refusal, so the
    // answer does not tell that a foreign poll exists.
    Statement st
        = s.prepare("SELECT limit_date FROM polls WHERE id = ?1 AND association_id = ?2 AND deleted_at IS NULL");
    st.bindAll(pollId, associationId);
    if (!st.step())
        throw Refusal::error(kNoPoll);
    return st.text(0);
}

// Membership is tested before the role. The text in what is a Spanish infinitive such as "crear",
// set into the middle of the message.
void requireSecretary(Database::Session& s, qint64 userId, qint64 associationId, const QString& what)
{
    AssociationMembers::requireMember(s, userId, associationId);
    if (!AssociationMembers::holdsRole(s, userId, associationId, Role::Secretary))
        throw Refusal::error(QStringLiteral("Solo el secretario de la asociación puede %1 votaciones").arg(what));
}

} // namespace

// The handlers capture nothing and take all they need from the request. Each settles who is asking
// before it reads or changes polls, and a refusal leaves it as an exception.
void addVotingEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId, PropertyId -> "listVoting": the association's polls as the property sees them.
    api.add(QStringLiteral("GetUserVoting"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        AssociationMembers::requirePropertyArea(s, userId, propertyId, Area::Voting, kNoVoting);
        // AssociationId is the client's claim; without this comparison a resident could list the
        // polls of an association the property is not part of.
        if (AssociationMembers::associationOfProperty(s, propertyId) != associationId)
            throw Refusal::error(QStringLiteral("La propiedad no pertenece a la asociación"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Votaciones"));
        Envelope::addJson(
            reply, QStringLiteral("listVoting"), pollsFor(s, associationId, propertyId, req.context().media));
        return reply;
    });

    // idUser, PropertyId, VotingId, OptionVoteId: one vote per property, before the deadline,
    // not for a property in arrears.
    api.add(QStringLiteral("RegisterVoting"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 pollId = req.integer(QStringLiteral("VotingId"));
        const qint64 optionId = req.integer(QStringLiteral("OptionVoteId"));
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        AssociationMembers::requirePropertyArea(s, userId, propertyId, Area::Voting, kNoVoting);
        // Taken from the property, not from the request, so livePoll refuses a poll of any other
        // association.
        const qint64 associationId = AssociationMembers::associationOfProperty(s, propertyId);
        // Opened before the checks, so that they and the insert belong to one transaction; a
        // refusal leaves before the commit.
        Transaction tx(s);
        const QString deadline = livePoll(s, pollId, associationId);
        Statement standing = s.prepare("SELECT financial_status FROM properties WHERE id = ?1");
        standing.bind(1, propertyId);
        // Tested before the deadline: a property in arrears gets this answer even when the poll is
        // already closed.
        if (standing.step() && standing.text(0) == QLatin1String("Debtor"))
            throw Refusal::warning(
                QStringLiteral("En este momento no puedes votar debido al estatus en los pagos de la propiedad"));
        if (deadline < AssociationMembers::wallClockNow())
            throw Refusal::warning(QStringLiteral("La votación ya está cerrada"));
        // The option must belong to this poll: optionsOf counts votes by option alone and the
        // total is counted by poll, so a foreign option would distort the shares of both polls.
        Statement option = s.prepare("SELECT 1 FROM poll_options WHERE id = ?1 AND poll_id = ?2");
        option.bindAll(optionId, pollId);
        if (!option.step())
            throw Refusal::warning(QStringLiteral("La opción no pertenece a la votación"));
        // Looks for the property, not the user: once one resident has voted, the others of the
        // same home are refused.
        Statement voted = s.prepare("SELECT 1 FROM poll_votes WHERE poll_id = ?1 AND property_id = ?2");
        voted.bindAll(pollId, propertyId);
        if (voted.step())
            throw Refusal::warning(QStringLiteral("Tu propiedad ya votó en esta votación"));
        s.prepare("INSERT INTO poll_votes (poll_id, property_id, option_id, user_id) VALUES (?1, ?2, ?3, ?4)")
            .bindAll(pollId, propertyId, optionId, userId)
            .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha registrado tu votación"));
    });

    // idUser, AssociationId, Title, Description, Option1..Option4 (blank ones left out),
    // LimitDate ("yyyy-MM-dd HH:mm:ss", still to come): the secretary's new poll.
    api.add(QStringLiteral("SaveVoting"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        requireSecretary(s, userId, associationId, QStringLiteral("crear"));
        const QString title = req.text(QStringLiteral("Title")).trimmed();
        // A parameter that was not sent reads as blank, the same as one holding only spaces.
        const auto option
            = [&req](int n) { return req.value(QStringLiteral("Option%1").arg(n)).value_or(QString()).trimmed(); };
        if (title.isEmpty() || option(1).isEmpty() || option(2).isEmpty())
            throw Refusal::warning(QStringLiteral("Escribe el titulo y al menos dos opciones para la votación"));
        QStringList options { option(1), option(2) };
        // Options 3 and 4 are independent: with 3 blank and 4 filled, the fourth text becomes the
        // third option.
        for (int n = 3; n <= 4; ++n) {
            if (!option(n).isEmpty())
                options.append(option(n));
        }
        // Only the form with a space is read here, unlike parseValidity; a "T" in the middle makes
        // the date invalid and the poll is refused.
        const QDateTime limit = QDateTime::fromString(
            req.text(QStringLiteral("LimitDate")).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The date is brought into the stored form before comparing, since the text comparison
        // holds only between texts of the same form.
        if (!limit.isValid() || limit.toString(kWallClock) < AssociationMembers::wallClockNow())
            throw Refusal::warning(QStringLiteral("La fecha limite es incorrecta"));
        Transaction tx(s);
        s.prepare("INSERT INTO polls (association_id, title, description, limit_date, created_by) VALUES (?1, ?2, ?3, "
                  "?4, ?5)")
            .bindAll(associationId, title, req.value(QStringLiteral("Description")).value_or(QString()).trimmed(),
                limit.toString(kWallClock), userId)
            .run();
        // Must be read before the options are inserted, as each insert replaces the last id.
        const qint64 pollId = s.lastInsertId();
        // Positions run from 1 without gaps over the options kept, and optionsOf shows them in
        // that order.
        for (int i = 0; i < options.size(); ++i) {
            s.prepare("INSERT INTO poll_options (poll_id, position, option_text) VALUES (?1, ?2, ?3)")
                .bindAll(pollId, i + 1, options.at(i))
                .run();
        }
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha registrado la votación"));
    });

    // idUser, AssociationId, VotingId: the secretary removes a poll of the association.
    api.add(QStringLiteral("DeleteVoting"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
        const qint64 pollId = req.integer(QStringLiteral("VotingId"));
        auto s = req.db().session();
        requireSecretary(s, userId, associationId, QStringLiteral("eliminar"));
        // Called for its refusal only; the deadline is not used, so a closed poll can be deleted
        // too. The update below filters by id alone and depends on this check for the association.
        livePoll(s, pollId, associationId);
        // The row is only marked: options and votes stay in their tables, while pollsFor and
        // livePoll pass over the poll from now on.
        s.prepare("UPDATE polls SET deleted_at = ?2 WHERE id = ?1").bindAll(pollId, utcNow()).run();
        return Envelope::success(QStringLiteral("Se ha eliminado la votación"));
    });
}

} // namespace velmora::devserver
