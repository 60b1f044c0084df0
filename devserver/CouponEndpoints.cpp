// Coupons of local businesses for the residents of an association: each user's code and share
// count, and the user's interests.

#include "ApiRegistry.h"
#include "CommunityData.h"
#include "DemoPictures.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Schema.h"
#include "SeedData.h"
#include "ServerContext.h"

#include "ServerTime.h"
#include "community/records/CouponRecords.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace velmora::devserver {

namespace {

// Used both for an id that has no row and for a coupon of an association the caller is not in, so
// the two refusals read the same.
const QString kNoCoupon = QStringLiteral("El cupón no existe");

// The columns that decide whether a code or a share may be given. couponRow() fills the fields by
// position, so their order must follow its SELECT list.
struct CouponRow {
    qint64 association = 0;
    qint64 total = 0;
    qint64 sharesPerUser = 0;
    QString finishDate;
};

CouponRow couponRow(Database::Session& s, qint64 couponId)
{
    Statement st = s.prepare("SELECT association_id, total, shares_per_user, finish_date FROM coupons WHERE id = ?1");
    st.bind(1, couponId);
    if (!st.step())
        throw Refusal::error(kNoCoupon);
    return { st.integer(0), st.integer(1), st.integer(2), st.text(3) };
}

// A coupon of an association the caller belongs to; refused otherwise (so no one learns of
// another association's coupons).
CouponRow memberCoupon(Database::Session& s, qint64 userId, qint64 couponId)
{
    // The request carries only the coupon's id, so the row has to be read first to learn which
    // association's membership to check.
    const CouponRow coupon = couponRow(s, couponId);
    if (!CommunityData::isMember(s, userId, coupon.association))
        throw Refusal::error(kNoCoupon);
    return coupon;
}

// Whether the user holds, in the association, at least one property that is not behind on its
// payments: the server cannot know which of the user's homes the client has selected.
bool hasPropertyUpToDate(Database::Session& s, qint64 userId, qint64 associationId)
{
    // A NULL financial_status does not count as up to date, since NULL <> 'Debtor' is not true in
    // SQL. With one home in 'Debtor' and another in a different status, the second yields a row
    // and the answer is true.
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2 AND p.financial_status <> 'Debtor'");
    st.bindAll(userId, associationId);
    return st.step();
}

bool expired(const CouponRow& coupon)
{
    // A finish date that does not parse means the coupon does not expire. The comparison is
    // strict, so at exactly the finish time it is still current.
    const auto finish = json::parseDateTime(coupon.finishDate);
    return finish && finish->isValid() && *finish < ServerTime::nowUtc();
}

// Draws six random characters and repeats until nobody holds that code for this coupon; another
// coupon may have the same one. Call it inside the transaction that stores the code, so that no
// other writer can take it between check and insert.
QString newCode(Database::Session& s, qint64 couponId)
{
    // I, O, 0 and 1, easily mistaken for one another, are absent, which leaves 32 characters.
    // sizeof also counts the closing NUL, so the exclusive bound is 33 - 1 = 32 and the index runs
    // from 0 to 31.
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
        QString code;
        for (int i = 0; i < 6; ++i)
            code.append(QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof(kAlphabet) - 1))]));
        Statement st = s.prepare("SELECT 1 FROM coupon_users WHERE coupon_id = ?1 AND code = ?2");
        st.bindAll(couponId, code);
        if (!st.step())
            return code;
    }
}

// Reads the coupons and the caller's own part of each in one query. It does not check membership;
// GetCoupons does that before calling.
JsonList<CouponTicket> couponsFor(Database::Session& s, qint64 userId, qint64 associationId, const MediaStore& media)
{
    // The user condition stands in the ON clause so that a coupon this user never touched still
    // gives a row, with NULL in the cu columns; in WHERE it would drop out of the list. The
    // subquery counts only rows with a code, because a row may exist for shares alone. Values are
    // read by position below, so a column added in the middle shifts the later indexes.
    Statement st = s.prepare(
        "SELECT c.id, c.title, c.description, c.place, c.phone, c.commerce, c.status, cu.code, cu.code_date,"
        " cu.delivered_at, c.registered_at, c.image, c.total - (SELECT COUNT(*) FROM coupon_users x WHERE"
        " x.coupon_id = c.id AND x.code IS NOT NULL), c.finish_date, c.shares_per_user - COALESCE(cu.shares, 0),"
        " c.web, c.latitude, c.longuitude FROM coupons c LEFT JOIN coupon_users cu ON cu.coupon_id = c.id AND"
        " cu.user_id = ?2 WHERE c.association_id = ?1 ORDER BY c.registered_at DESC, c.id DESC");
    st.bindAll(associationId, userId);
    JsonList<CouponTicket> list;
    list.setPresent(true);
    // A text the parser gives no value for becomes an invalid QDateTime instead of stopping the
    // list.
    const auto date = [](const QString& text) { return json::parseDateTime(text).value_or(QDateTime()); };
    while (st.step()) {
        CouponTicket c;
        c.Id = int(st.integer(0));
        c.Title = st.text(1);
        c.Description = st.text(2);
        c.Place = st.text(3);
        c.Phone = st.text(4);
        c.Commerce = st.text(5);
        c.StatusCoupon = st.text(6);
        c.Code = st.isNull(7) ? QString() : st.text(7);
        // No code gives Available, a code without a delivery date gives Used, a code with one
        // gives Delivered. The status therefore becomes Used as soon as GetCodeCoupon has handed
        // out a code.
        c.StatusUser = c.Code.isEmpty() ? QStringLiteral("Available")
            : st.isNull(9)              ? CouponStatusUser::Used
                                        : CouponStatusUser::Delivered;
        c.CodeDate = date(st.text(8));
        c.CodeDateDelivery = date(st.text(9));
        c.RegisterDate = date(st.text(10));
        c.Image = media.address(st.text(11));
        // Total minus codes given: 50 with 3 given leaves 47. If the total is lowered below the
        // codes given, say 2 - 3 = -1, the client gets 0.
        c.ReamingCoupons = int(qMax<qint64>(0, st.integer(12)));
        c.FinishDate = date(st.text(13));
        c.RemaingShare = int(qMax<qint64>(0, st.integer(14)));
        c.Web = st.text(15);
        c.Latitude = st.text(16);
        c.Longuitude = st.text(17);
        list.append(c);
    }
    return list;
}

// The chosen interests: a JSON array of non-empty texts, or the request is refused.
QStringList readInterests(const QString& text)
{
    // Empty text is not valid JSON and is refused, while an empty array passes and gives an empty
    // list, which clears the stored interests.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw Refusal::warning(QStringLiteral("Los intereses no son válidos"));
    QStringList interests;
    for (const QJsonValue& value : doc.array()) {
        const QString interest = value.toString().trimmed();
        // A single bad entry refuses the whole request. The length is taken after trimming, in
        // UTF-16 units: 60 pass, 61 do not.
        if (!value.isString() || interest.isEmpty() || interest.size() > 60)
            throw Refusal::warning(QStringLiteral("Los intereses no son válidos"));
        // Repeats are dropped silently; the comparison is case-sensitive, so "Yoga" and "yoga"
        // both stay.
        if (!interests.contains(interest))
            interests.append(interest);
    }
    // Counted after repeats are dropped: 51 entries of which two are equal leave 50 and pass.
    if (interests.size() > 50)
        throw Refusal::warning(QStringLiteral("Los intereses no son válidos"));
    return interests;
}

} // namespace

// Each handler's session holds the server's connection until the handler returns or throws a
// Refusal. The two handlers that write coupon_users do their checks and the write in one
// transaction, so the limits they test still hold when they write.
void addCouponEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId -> "listCoupon": the association's coupons as the caller sees them.
    api.add(QStringLiteral("GetCoupons"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        if (!CommunityData::isMember(s, userId, association))
            throw Refusal::error(QStringLiteral("No perteneces a esta asociación"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Cupones"));
        Envelope::addJson(reply, QStringLiteral("listCoupon"), couponsFor(s, userId, association, req.context().media));
        return reply;
    });

    // idUser, CouponId -> the caller's code as the first entry: the one held already, or a new
    // one while coupons remain. Refused to a user whose homes there are all behind on payments.
    api.add(QStringLiteral("GetCodeCoupon"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 couponId = req.integer(QStringLiteral("CouponId"));
        auto s = req.db().session();
        // Begun before the first read, so the number of codes given, the uniqueness of the new
        // code and the insert rest on one state. A refusal or the early return of a held code
        // leaves without commit() and is rolled back; nothing has been written by then.
        Transaction tx(s);
        const CouponRow coupon = memberCoupon(s, userId, couponId);
        if (!hasPropertyUpToDate(s, userId, coupon.association))
            throw Refusal::warning(QStringLiteral(
                "En este momento no puedes usar cupones debido al estatus en los pagos de la propiedad"));
        {
            // Looked up before the finish date and the supply, so a user can still see a code
            // already held after the coupon has expired or run out. The payment check above
            // applies to holders too.
            Statement held = s.prepare("SELECT code FROM coupon_users WHERE coupon_id = ?1 AND user_id = ?2"
                                       " AND code IS NOT NULL");
            held.bindAll(couponId, userId);
            if (held.step()) {
                ResponseAPI reply = Envelope::success(QStringLiteral("Código del cupón"));
                Envelope::addText(reply, QStringLiteral("Code"), held.text(0));
                return reply;
            }
        }
        if (expired(coupon))
            throw Refusal::warning(QStringLiteral("El cupón ya no está vigente"));
        Statement given = s.prepare("SELECT COUNT(*) FROM coupon_users WHERE coupon_id = ?1 AND code IS NOT NULL");
        given.bind(1, couponId);
        given.step();
        // With a total of 2 the first two users meet counts of 0 and 1 and get a code; the third
        // meets 2 >= 2 and is refused.
        if (given.integer(0) >= coupon.total)
            throw Refusal::warning(QStringLiteral("Ya no quedan cupones disponibles"));
        const QString code = newCode(s, couponId);
        // ShareCoupon may already have made a row without a code for this user. The conflict
        // branch then sets only the code and its date and keeps the share count.
        s.prepare(
             "INSERT INTO coupon_users (coupon_id, user_id, code, code_date) VALUES (?1, ?2, ?3, ?4)"
             " ON CONFLICT (coupon_id, user_id) DO UPDATE SET code = excluded.code, code_date = excluded.code_date")
            .bindAll(couponId, userId, code, utcNow())
            .run();
        tx.commit();
        ResponseAPI reply = Envelope::success(QStringLiteral("Código del cupón"));
        Envelope::addText(reply, QStringLiteral("Code"), code);
        return reply;
    });

    // idUser, CouponId -> the shares the caller has left, as the first entry; refused when none.
    api.add(QStringLiteral("ShareCoupon"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 couponId = req.integer(QStringLiteral("CouponId"));
        auto s = req.db().session();
        Transaction tx(s);
        const CouponRow coupon = memberCoupon(s, userId, couponId);
        Statement used = s.prepare("SELECT shares FROM coupon_users WHERE coupon_id = ?1 AND user_id = ?2");
        used.bindAll(couponId, userId);
        const qint64 shares = used.step() ? used.integer(0) : 0;
        // A limit of 0 refuses the first attempt already, since 0 >= 0.
        if (shares >= coupon.sharesPerUser)
            throw Refusal::warning(QStringLiteral("Ya no puedes compartir este cupón"));
        // A new row starts at one share and names no code, so sharing does not reduce the coupons
        // that remain.
        s.prepare("INSERT INTO coupon_users (coupon_id, user_id, shares) VALUES (?1, ?2, 1)"
                  " ON CONFLICT (coupon_id, user_id) DO UPDATE SET shares = shares + 1")
            .bindAll(couponId, userId)
            .run();
        tx.commit();
        ResponseAPI reply = Envelope::success(QStringLiteral("Cupón compartido"));
        // shares was read before the increment, hence the extra 1: a limit of 3 with 1 share made
        // earlier gives 3 - 1 - 1 = 1.
        Envelope::addText(reply, QStringLiteral("RemaingShare"), QString::number(coupon.sharesPerUser - shares - 1));
        return reply;
    });

    // idUser, interest (JSON array of texts), gender ("Hombre" or "Mujer"): the caller's profile.
    api.add(QStringLiteral("SaveInterest"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        // Both inputs are checked before the session is opened, so a refused request does not wait
        // for the connection.
        const QStringList interests = readInterests(req.text(QStringLiteral("interest")));
        const QString gender = req.text(QStringLiteral("gender")).trimmed();
        if (gender != QLatin1String("Hombre") && gender != QLatin1String("Mujer"))
            throw Refusal::warning(QStringLiteral("El género no es válido"));
        auto s = req.db().session();
        // The numbered parameters let the id be bound first although it stands last in the SQL.
        // The stored interests are replaced as a whole, not merged.
        s.prepare("UPDATE users SET interests = ?2, gender = ?3 WHERE id = ?1")
            .bindAll(userId,
                QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(interests)).toJson(QJsonDocument::Compact)),
                gender)
            .run();
        return Envelope::success(QStringLiteral("Updated"));
    });
}

// Needs the association to exist already and returns without writing when it does not. One coupon
// of the association is enough to skip the seeding.
void seedCouponDemoData(Database::Session& s, const SeedOptions&)
{
    Statement find = s.prepare("SELECT id FROM associations WHERE name = ?1");
    find.bind(1, QStringLiteral("Residencial Las Palmas"));
    if (!find.step())
        return;
    const qint64 association = find.integer(0);
    {
        Statement st = s.prepare("SELECT 1 FROM coupons WHERE association_id = ?1");
        st.bind(1, association);
        if (st.step())
            return; // seeded already
    }
    QDateTime now = ServerTime::nowUtc();
    now = now.addMSecs(-now.time().msec());
    struct DemoCoupon {
        const char* title;
        const char* description;
        const char* place;
        const char* phone;
        const char* commerce;
        const char* web;
        const char* latitude;
        const char* longuitude;
        // A reference, so it must be bound to a string that outlives the array, as the
        // DemoPictures constants do.
        const QString& image;
        int total;
        int shares;
    };
    const DemoCoupon coupons[] = {
        { "Pizza 2x1", "Solo martes, en pizzas grandes", "Av. Patria 1200, Zapopan", "33 3641 2200",
            "Pizzería Don Giulio", "https://pizzeria.example.mx", "20.6868", "-103.4180", DemoPictures::kCasaOlivo, 50,
            3 },
        { "Café de regalo", "Un americano gratis con cualquier pan dulce", "Calle Jacaranda 8, Zapopan", "33 3641 7788",
            "Café La Ceiba", "", "20.6741", "-103.4452", DemoPictures::kCasaCeiba, 30, 2 },
        { "15% en lavado de auto", "Lavado completo de lunes a jueves", "Periférico Poniente 455", "33 3122 9090",
            "Autolavado Brillo", "http://brillo.example.mx", "", "", DemoPictures::kCasaLaurel, 20, 0 },
        { "Clase muestra de yoga", "Primera clase sin costo para vecinos", "Plaza Las Palmas, local 4", "33 3900 1122",
            "Estudio Prana", "https://prana.example.mx", "20.6902", "-103.4311", DemoPictures::kLasPalmas, 2, 1 },
    };
    // &c - coupons is the entry's index, so the four are registered 0, 1, 2 and 3 days ago.
    // couponsFor() sorts the newest first and so lists them in the order written here.
    for (const DemoCoupon& c : coupons) {
        s.prepare("INSERT INTO coupons (association_id, title, description, place, phone, commerce, status, image,"
                  " total, shares_per_user, web, latitude, longuitude, registered_at, finish_date) VALUES (?1, ?2,"
                  " ?3, ?4, ?5, ?6, 'Active', ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
            .bindAll(association, QString::fromUtf8(c.title), QString::fromUtf8(c.description),
                QString::fromUtf8(c.place), QString::fromUtf8(c.phone), QString::fromUtf8(c.commerce), c.image,
                qint64(c.total), qint64(c.shares), QString::fromUtf8(c.web), QString::fromUtf8(c.latitude),
                QString::fromUtf8(c.longuitude), now.addDays(-(&c - coupons)).toString(Qt::ISODate),
                now.addDays(30).toString(Qt::ISODate))
            .run();
    }
    // Lucía already holds a code for the coffee.
    s.prepare(
         "INSERT INTO coupon_users (coupon_id, user_id, code, code_date, shares) SELECT c.id, u.id, 'CAFE24', ?2, 1"
         " FROM coupons c, users u WHERE c.title = 'Café de regalo' AND c.association_id = ?1 AND"
         " u.email = 'residente@velmora.test'")
        .bindAll(association, now.addDays(-1).toString(Qt::ISODate))
        .run();
}

} // namespace velmora::devserver
