// What the demo identity provider holds: a code serves once and only while live, a token is
// live until it expires and only for its provider, and what has expired is dropped at the next
// use of the provider instead of being kept for the run of the server.

#include "IdentityGrants.h"

#include <QTest>

using namespace velmora::devserver;

namespace {
constexpr qint64 kStart = 1'800'000'000;
const QString kFacebook = QStringLiteral("facebook");
using Kind = IdentityGrants::TokenKind;

PendingCode codeUntil(qint64 expires)
{
    return { kFacebook, QStringLiteral("p1"), {}, {}, {}, expires };
}
IssuedToken tokenUntil(qint64 expires)
{
    return { kFacebook, QStringLiteral("p1"), expires };
}
} // namespace

class IdentityGrantsTest : public QObject {
    Q_OBJECT

private slots:
    void aCodeServesOnceWhileLive_data()
    {
        QTest::addColumn<qint64>("redeemedAt");
        QTest::addColumn<bool>("served");
        QTest::newRow("at once") << kStart << true;
        QTest::newRow("at its last second") << kStart + 120 << true;
        QTest::newRow("after it") << kStart + 121 << false;
    }
    void aCodeServesOnceWhileLive()
    {
        QFETCH(qint64, redeemedAt);
        QFETCH(bool, served);
        IdentityGrants grants;
        grants.addCode(QStringLiteral("c"), codeUntil(kStart + 120), kStart);
        QCOMPARE(grants.redeem(QStringLiteral("c"), redeemedAt).has_value(), served);
        QVERIFY(!grants.redeem(QStringLiteral("c"), kStart));
        QCOMPARE(grants.held(), 0);
    }

    void aTokenIsLiveForItsProviderUntilItExpires()
    {
        IdentityGrants grants;
        grants.addToken(Kind::Access, QStringLiteral("t"), tokenUntil(kStart + 3600), kStart);
        QVERIFY(grants.liveToken(Kind::Access, kFacebook, QStringLiteral("t"), kStart + 3600));
        QVERIFY(!grants.liveToken(Kind::Access, QStringLiteral("apple"), QStringLiteral("t"), kStart));
        QVERIFY(!grants.liveToken(Kind::Identity, kFacebook, QStringLiteral("t"), kStart));
        QVERIFY(!grants.liveToken(Kind::Access, kFacebook, QString(), kStart));
        QVERIFY(!grants.liveToken(Kind::Access, kFacebook, QStringLiteral("t"), kStart + 3601));
    }

    // A flood of consents and tokens: once they expire, the next use of the provider drops them
    // all, and the live ones stay.
    void whatHasExpiredIsDroppedAtTheNextUse()
    {
        IdentityGrants grants;
        for (int i = 0; i < 3000; ++i) {
            grants.addCode(QStringLiteral("c%1").arg(i), codeUntil(kStart + 120), kStart);
            grants.addToken(Kind::Access, QStringLiteral("a%1").arg(i), tokenUntil(kStart + 3600), kStart);
            grants.addToken(Kind::Identity, QStringLiteral("i%1").arg(i), tokenUntil(kStart + 3600), kStart);
        }
        grants.addCode(QStringLiteral("late"), codeUntil(kStart + 3700), kStart);
        QCOMPARE(grants.held(), 9001);
        QVERIFY(!grants.liveToken(Kind::Access, kFacebook, QStringLiteral("none"), kStart + 121));
        QCOMPARE(grants.held(), 6001);
        QVERIFY(!grants.redeem(QStringLiteral("none"), kStart + 3601));
        QCOMPARE(grants.held(), 1);
        QVERIFY(grants.redeem(QStringLiteral("late"), kStart + 3601));
    }
};

QTEST_GUILESS_MAIN(IdentityGrantsTest)
#include "tst_devserver_identity_grants.moc"
