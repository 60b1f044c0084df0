// Application state and stored settings: the preference cipher, the encrypted preferences,
// the authorization token, the file store and the single-instance services.

#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "crypto/PreferenceCipher.h"
#include "net/ServerConnect.h"
#include "platform/PreferenceStore.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/SecureToken.h"
#include "state/Settings.h"
#include "state/Singleton.h"
#include "state/WriteBehindPreferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace velmora;
using velmora::test::LogCapture;

namespace {

// init() puts this key into AppDataConfig, so a test can decrypt with it directly what the code
// under test has encrypted through the stored configuration.
const QString kPrefsKey = QStringLiteral("VelmoraPrefs2026Key");

// One line of the fixture file: the IV as raw bytes, then the two inputs, then the Base64 text
// that encryption must give.
struct Vector {
    QByteArray iv;
    QString password;
    QString plain;
    QString expected;
};

// The known answers made by python3's hashlib and the OpenSSL command line.
QList<Vector> cipherVectors()
{
    // The directory macro must expand to a plain string literal, because it is joined to the file
    // name at compile time.
    QFile file(QStringLiteral(VELMORA_FIXTURES_DIR "/cipher_vectors.tsv"));
    // QVERIFY can't be used here, since it returns without a value. qFatal ends the whole run
    // instead, so a lost fixture can't pass as an empty table.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<Vector> vectors;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // A newline at the end of the file gives an empty last piece, which is skipped here. The
        // file is read without text translation, so it needs bare LF line ends: a CR would stay in
        // the fourth column.
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const QList<QByteArray> cols = raw.split('\t');
        // split() keeps empty columns, so an empty plain text between two tabs still counts as one
        // of the four. A tab inside a text would make a fifth and stop the run.
        if (cols.size() != 4)
            qFatal("bad vector line: %s", raw.constData());
        vectors.append({ QByteArray::fromHex(cols[0]), QString::fromUtf8(cols[1]), QString::fromUtf8(cols[2]),
            QString::fromLatin1(cols[3]) });
    }
    return vectors;
}

// Eight bytes, one IV. With it the same text and password give the same cipher text on every run,
// so the failure cases don't depend on chance.
QByteArray fixedIv()
{
    return QByteArray::fromHex("0011223344556677");
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// each one, once per data row. A slot named with the suffix _data fills the table for its partner
// and runs before init(), so it can't rely on the key or store set there.
class TestState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // cipher
    void knownAnswers_data();
    void knownAnswers();
    void decryptFailures_data();
    void decryptFailures();
    void encryptDrawsAFreshIv();
    void encryptRefusesMissingArguments_data();
    void encryptRefusesMissingArguments();
    void hashKey_data();
    void hashKey();

    // encrypted preferences
    void readOfNeverWrittenKeyIsEmpty();
    void storedEntryIsHashedAndEncrypted();
    void valueWrittenUnderAnotherKeyReadsEmpty();

    // token
    void tokenBeforeAnyLogin();
    void secondSetTokenKeepsTheFirst();
    void flagOtherThanTrueRenewsTheToken_data();
    void flagOtherThanTrueRenewsTheToken();
    void tokenIsBase64OfUserAndPassword();
    void toBase64_data();
    void toBase64();

    // file store
    void fileStoreSurvivesReopen();
    void damagedFileReadsEmpty_data();
    void damagedFileReadsEmpty();
    void fileStoreLeavesNoTemporaryFiles();
    void fileStoreIsOwnerOnly();
    void writeBehindStoreReadsAtOnceAndWritesInOrder();
    void writeBehindStoreWritesOffTheCallersThread();

    // singletons
    void oneInstancePerType();
    void instanceSurvivesAndResetGivesAFreshOne();
    void destroyAllEndsTheInstances();
    void concurrentFirstUseMakesOneInstance();
};

void TestState::init()
{
    // Any warning a test has not announced with ignoreMessage() fails it. The pattern lasts for
    // one test function, which is why it is set here and not once for the run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    test::freshRun();
    // The key is set after freshRun(). Tests that call freshRun() again to get hold of the store
    // set the key again too.
    AppDataConfig::Instance()->PrefsKey = kPrefsKey;
}

void TestState::cleanup()
{
    // This runs after a failed test as well, so changed configuration, or the quitting state left
    // by destroyAll(), doesn't reach the next test.
    SingletonRegistry::resetAll();
}

// ---- cipher ----------------------------------------------------------------------------------

void TestState::knownAnswers_data()
{
    // The column names and types must match the QFETCH lines of the test, which look them up by
    // name at run time.
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("expected");
    for (const Vector& v : cipherVectors()) {
        // Rows are named after the start of their text, so vectors that share their first 24
        // characters show up under the same name.
        const QString tag = v.plain.isEmpty() ? QStringLiteral("<empty>") : v.plain.left(24);
        QTest::newRow(qPrintable(tag)) << v.iv << v.password << v.plain << v.expected;
    }
}

void TestState::knownAnswers()
{
    QFETCH(QByteArray, iv);
    QFETCH(QString, password);
    QFETCH(QString, plain);
    QFETCH(QString, expected);

    // Fixing the IV lets the whole output be compared exactly. Decrypt takes no IV because it
    // finds it in front of the cipher text.
    QCOMPARE(PreferenceCipher::EncryptWithIv(plain, password, iv), expected);
    QCOMPARE(PreferenceCipher::Decrypt(expected, password), plain);
    // IV, then at least one block of cipher text, even for the empty text.
    QVERIFY(QByteArray::fromBase64(expected.toLatin1()).size() >= 16);
}

void TestState::decryptFailures_data()
{
    QTest::addColumn<QString>("cipherText");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("logged");

    // The text has 22 bytes, padded to 24. With the 8-byte IV that makes 32 bytes, or 44 Base64
    // characters. The shortened rows below are cut from this.
    const QString good
        = PreferenceCipher::EncryptWithIv(QStringLiteral("residente@velmora.test"), kPrefsKey, fixedIv());
    QTest::newRow("wrong key") << good << QStringLiteral("OtraClaveDeVelmora1") << true;
    QTest::newRow("not Base64") << QStringLiteral("@@no es base64@@") << kPrefsKey << true;
    // Leaves 36 characters, which decode to 27 bytes: the IV and 19 bytes of cipher text, not a
    // whole number of 8-byte blocks.
    QTest::newRow("truncated mid-block") << good.left(good.size() - 8) << kPrefsKey << true;
    // Even an empty text encrypts to one block, so an IV with nothing after it is no valid input.
    QTest::newRow("iv only") << QString::fromLatin1(fixedIv().toBase64()) << kPrefsKey << true;
    // Leaves 24 bytes, the IV and two whole blocks. The length is valid, but the padding went with
    // the third block, so only the padding check can catch it.
    QTest::newRow("last block dropped") << QString::fromLatin1(
        QByteArray::fromBase64(good.toLatin1()).chopped(8).toBase64())
                                        << kPrefsKey << true;
    // A missing text or password also gives an empty result, but silently: the pattern set in
    // init() turns a warning in these two rows into a failure.
    QTest::newRow("empty text") << QString() << kPrefsKey << false;
    QTest::newRow("empty password") << good << QString() << false;
}

void TestState::decryptFailures()
{
    QFETCH(QString, cipherText);
    QFETCH(QString, password);
    QFETCH(bool, logged);

    LogCapture log;
    // This also demands the warning: an announced message that never arrives fails the test.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Decrypt failed")));
    // Starts with a value Decrypt must replace, so the comparison with the empty string below
    // can't pass by default.
    QString plain = QStringLiteral("unchanged");
    try {
        plain = PreferenceCipher::Decrypt(cipherText, password);
    } catch (...) {
        QFAIL("Decrypt threw");
    }
    QCOMPARE(plain, QString());
    // The password must not show up in the log. An empty one is left out because every text
    // contains the empty string.
    QVERIFY(!log.contains(password) || password.isEmpty());
}

void TestState::encryptDrawsAFreshIv()
{
    const QString text = QStringLiteral("Contraseña ñandú");
    const QString a = PreferenceCipher::Encrypt(text, kPrefsKey);
    const QString b = PreferenceCipher::Encrypt(text, kPrefsKey);
    QVERIFY(a != b);
    // The first eight bytes are the IV. Comparing them shows that the difference comes from the IV
    // itself, and the two lines below show that both texts still decrypt.
    QVERIFY(QByteArray::fromBase64(a.toLatin1()).left(8) != QByteArray::fromBase64(b.toLatin1()).left(8));
    QCOMPARE(PreferenceCipher::Decrypt(a, kPrefsKey), text);
    QCOMPARE(PreferenceCipher::Decrypt(b, kPrefsKey), text);
}

void TestState::encryptRefusesMissingArguments_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("argument");
    // QString() is null, while QStringLiteral("") is empty but not null. The rows use both: a
    // password is refused in either form, whereas for the plain text the refused form is null.
    QTest::newRow("empty password") << QStringLiteral("True") << QString() << QStringLiteral("password");
    QTest::newRow("empty password, empty text")
        << QStringLiteral("") << QStringLiteral("") << QStringLiteral("password");
    QTest::newRow("no text") << QString() << kPrefsKey << QStringLiteral("plainText");
}

void TestState::encryptRefusesMissingArguments()
{
    QFETCH(QString, plain);
    QFETCH(QString, password);
    QFETCH(QString, argument);
    try {
        PreferenceCipher::Encrypt(plain, password);
        // QFAIL returns from the function and throws nothing, so the handler below doesn't see it.
        QFAIL("Encrypt accepted a missing argument");
    } catch (const std::invalid_argument& e) {
        // The exception text is exactly the name of the argument at fault, so the rows also tell
        // which argument was reported.
        QCOMPARE(QString::fromLatin1(e.what()), argument);
    }
}

void TestState::hashKey_data()
{
    // Expected values from python3: hashlib.md5(text.encode()).hexdigest().upper()
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hash");
    // This text and the next differ only in case, yet their hashes differ, so entries stored under
    // the two names don't collide.
    QTest::newRow("token storage key") << QStringLiteral("securetoken")
                                       << QStringLiteral("8CE75AAB07E4919C9CCC1F5EE1AFEBF9");
    QTest::newRow("token flag") << QStringLiteral("SecureToken") << QStringLiteral("6D243BD97D966482C32E6E2984733BF7");
    QTest::newRow("Logged") << QStringLiteral("Logged") << QStringLiteral("042161F91A7A2E8B1BD6A682674045F1");
    // The hash is taken over UTF-8. These five characters are seven bytes, and another encoding
    // would give a different hash.
    QTest::newRow("UTF-8") << QStringLiteral("ñandú") << QStringLiteral("97E5094E8302A2129151F075165779E2");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
}

void TestState::hashKey()
{
    QFETCH(QString, text);
    QFETCH(QString, hash);
    // Both entry points must agree, because tests and code look up entries by this hash.
    QCOMPARE(EncryptedPreferences::HashKey(text), hash);
    QCOMPARE(PreferenceCipher::HashKey(text), hash);
}

// ---- encrypted preferences -----------------------------------------------------------------

void TestState::readOfNeverWrittenKeyIsEmpty()
{
    const QString value = EncryptedPreferences::Read(QStringLiteral("Logged"));
    // QCOMPARE treats a null and an empty QString as equal, so that the result is not null needs
    // its own check.
    QVERIFY(!value.isNull());
    QCOMPARE(value, QString());
}

void TestState::storedEntryIsHashedAndEncrypted()
{
    // Called again, although init() has done so, to get the reference to the store behind
    // EncryptedPreferences and look at the raw entries.
    auto& store = test::freshRun();
    AppDataConfig::Instance()->PrefsKey = kPrefsKey;
    EncryptedPreferences::Write(QStringLiteral("Nickname"), QStringLiteral("residente@velmora.test"));
    EncryptedPreferences::Write(QStringLiteral("Password"), QStringLiteral("Contraseña ñandú"));

    QVERIFY(!store.contains(QStringLiteral("Nickname")));
    const QString stored = store.value(EncryptedPreferences::HashKey(QStringLiteral("Password")));
    QVERIFY(!stored.contains(QStringLiteral("ñandú")));
    // Decrypting the raw entry with kPrefsKey shows that Write took its key from AppDataConfig.
    QCOMPARE(PreferenceCipher::Decrypt(stored, kPrefsKey), QStringLiteral("Contraseña ñandú"));
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Nickname")), QStringLiteral("residente@velmora.test"));
    // Overwriting replaces the entry.
    EncryptedPreferences::Write(QStringLiteral("Nickname"), QStringLiteral(""));
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Nickname")), QString());
}

void TestState::valueWrittenUnderAnotherKeyReadsEmpty()
{
    // As after the preferences key changed between two runs. The IV is fixed so that the wrong
    // key always fails the padding check.
    auto& store = test::freshRun();
    AppDataConfig::Instance()->PrefsKey = kPrefsKey;
    // Written straight to the store, past EncryptedPreferences::Write, so the entry sits under the
    // right hash but is encrypted with a different key.
    store.setValue(EncryptedPreferences::HashKey(QStringLiteral("Logged")),
        PreferenceCipher::EncryptWithIv(QStringLiteral("True"), QStringLiteral("ClaveAnteriorVelmor"), fixedIv()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Decrypt failed")));
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QString());
}

// ---- token ----------------------------------------------------------------------------------

void TestState::tokenBeforeAnyLogin()
{
    // Without a login the result is this literal word, not an empty string, so a check for
    // emptiness doesn't detect the missing token.
    QCOMPARE(SecureToken::getToken(), QStringLiteral("noToken"));
}

void TestState::secondSetTokenKeepsTheFirst()
{
    auto& store = test::freshRun();
    AppDataConfig::Instance()->PrefsKey = kPrefsKey;
    SecureToken::setToken(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
    const QString first = SecureToken::getToken();
    QVERIFY(first != QLatin1String("noToken"));
    QCOMPARE(store.value(SecureToken::StorageKey()), first); // stored as is, not encrypted again
    // setToken leaves two entries: the token under StorageKey(), and this encrypted flag, which
    // decides whether a later call may replace the token.
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("SecureToken")), QStringLiteral("True"));

    // While the flag reads "True" the new credentials are ignored, and the first user's token
    // stays in use.
    SecureToken::setToken(QStringLiteral("guardia@velmora.test"), QStringLiteral("otra-clave"));
    QCOMPARE(SecureToken::getToken(), first);
}

void TestState::flagOtherThanTrueRenewsTheToken_data()
{
    QTest::addColumn<QString>("flag");
    QTest::newRow("logout") << QStringLiteral("False");
    QTest::newRow("password-reset login") << QStringLiteral("");
}

void TestState::flagOtherThanTrueRenewsTheToken()
{
    QFETCH(QString, flag);
    SecureToken::setToken(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
    const QString old = SecureToken::getToken();

    // Only the flag changes here. getToken returns the stored token whatever the flag says; it is
    // setToken that acts on it.
    EncryptedPreferences::Write(QStringLiteral("SecureToken"), flag);
    QCOMPARE(SecureToken::getToken(), old); // still sent until the next login

    SecureToken::setToken(QStringLiteral("guardia@velmora.test"), QStringLiteral("otra-clave"));
    const QString renewed = SecureToken::getToken();
    QVERIFY(renewed != old);
    // A different token alone wouldn't show whose it is, so the content is decrypted. It is the
    // Base64 form of "user:password", which was then encrypted.
    QCOMPARE(PreferenceCipher::Decrypt(renewed, kPrefsKey),
        SecureToken::ToBase64(QStringLiteral("guardia@velmora.test:otra-clave")));
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("SecureToken")), QStringLiteral("True"));
}

void TestState::tokenIsBase64OfUserAndPassword()
{
    // Must exist before setToken runs, or the lines logged by that call would be missed.
    LogCapture log;
    SecureToken::setToken(QStringLiteral("residente@velmora.test"), QStringLiteral("Contraseña ñandú"));
    const QString token = SecureToken::getToken();
    const QByteArray raw = QByteArray::fromBase64(token.toLatin1());
    QVERIFY(raw.size() >= 16);
    // The IV and the cipher text both come in units of 8 bytes. Here the credentials take 42 bytes
    // in UTF-8, their Base64 form 56, padded 64, and with the IV 72.
    QCOMPARE(raw.size() % 8, 0);
    const QString inner = PreferenceCipher::Decrypt(token, kPrefsKey);
    QCOMPARE(
        QByteArray::fromBase64(inner.toLatin1()), QStringLiteral("residente@velmora.test:Contraseña ñandú").toUtf8());
    for (const QString& line : log.texts()) {
        // Looks for the first word of the password only, so a password logged in part is found
        // too.
        QVERIFY2(!line.contains(QStringLiteral("Contraseña")), qPrintable(line));
        QVERIFY2(!line.contains(token), qPrintable(line));
        QVERIFY2(!line.contains(kPrefsKey), qPrintable(line));
    }
}

void TestState::toBase64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("base64");
    // The encoder works on UTF-8 bytes. Three bytes become four characters, so the 31 bytes here
    // become 44, filled up with "=".
    QTest::newRow("credentials") << QStringLiteral("residente@velmora.test:velmora1")
                                 << QStringLiteral("cmVzaWRlbnRlQHZlbG1vcmEudGVzdDp2ZWxtb3JhMQ==");
    QTest::newRow("UTF-8, one pad") << QStringLiteral("ñandú") << QStringLiteral("w7FhbmTDug==");
    QTest::newRow("no padding") << QStringLiteral("abc") << QStringLiteral("YWJj");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("");
}

void TestState::toBase64()
{
    QFETCH(QString, text);
    QFETCH(QString, base64);
    QCOMPARE(SecureToken::ToBase64(text), base64);
}

// ---- file store -----------------------------------------------------------------------------

void TestState::fileStoreSurvivesReopen()
{
    QTemporaryDir dir;
    // The "nested" directory doesn't exist yet, so the store has to create it before it can write.
    const QString path = dir.filePath(QStringLiteral("nested/preferences.json"));
    {
        // The inner scope ends this store before the file is opened again, so the values read
        // below come from disk. "A" is set twice, and the later value must win.
        FilePreferenceStore store(path);
        store.setValue(QStringLiteral("A"), QStringLiteral("uno"));
        store.setValue(QStringLiteral("B"), QStringLiteral("dos ñ"));
        store.setValue(QStringLiteral("A"), QStringLiteral("tres"));
    }
    FilePreferenceStore reopened(path);
    QCOMPARE(reopened.value(QStringLiteral("A")), QStringLiteral("tres"));
    QCOMPARE(reopened.value(QStringLiteral("B")), QStringLiteral("dos ñ"));
    QVERIFY(!reopened.contains(QStringLiteral("C")));
}

void TestState::damagedFileReadsEmpty_data()
{
    QTest::addColumn<QByteArray>("contents");
    // The length is given because the data begins with a zero byte. Without it the constructor
    // would stop there and yield an empty array, the same as the last row.
    QTest::newRow("garbage") << QByteArray("\x00\x9f garbage {{", 13);
    QTest::newRow("array, not an object") << QByteArray("[\"A\", \"uno\"]");
    QTest::newRow("cut short") << QByteArray("{\"A\": \"uno\"");
    // A file that exists but is empty counts as damaged and is warned about. A missing file is
    // not: other tests start without one, and a warning would fail them.
    QTest::newRow("empty file") << QByteArray();
}

void TestState::damagedFileReadsEmpty()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closing flushes the buffered bytes, so the store finds the full contents when it opens the
    // path.
    file.close();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preferences file is damaged")));
    FilePreferenceStore store(path);
    QVERIFY(!store.contains(QStringLiteral("A")));
    // The next write replaces the damaged file with a good one.
    store.setValue(QStringLiteral("A"), QStringLiteral("nuevo"));
    // The announcement above covers a single warning. If this second store still found the file
    // damaged, its warning would fail the test.
    QCOMPARE(FilePreferenceStore(path).value(QStringLiteral("A")), QStringLiteral("nuevo"));
}

void TestState::fileStoreLeavesNoTemporaryFiles()
{
    QTemporaryDir dir;
    FilePreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    for (int i = 0; i < 5; ++i)
        store.setValue(QStringLiteral("K%1").arg(i), QStringLiteral("v%1").arg(i));
    // Hidden entries are listed too, so a leftover temporary file with a leading dot is also
    // noticed. Five writes must leave just the one file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("preferences.json") });
}

void TestState::fileStoreIsOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    // A file left readable by others is tightened at the next write.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty JSON object is valid content. Anything damaged would bring a warning and fail the
    // test before the permissions are looked at.
    file.write("{}");
    file.close();
    QVERIFY(file.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    FilePreferenceStore store(path);
    store.setValue(QStringLiteral("A"), QStringLiteral("uno"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions actual = QFile(path).permissions();
    // The bits are tested through masks and not for equality, since permissions() may also report
    // the separate flags for the current user.
    QCOMPARE(actual & others, QFileDevice::Permissions());
    QVERIFY(actual & QFileDevice::ReadOwner);
    QVERIFY(actual & QFileDevice::WriteOwner);
}

void TestState::writeBehindStoreReadsAtOnceAndWritesInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        FilePreferenceStore earlier(path);
        earlier.setValue(QStringLiteral("C"), QStringLiteral("antes"));
    }
    {
        WriteBehindPreferenceStore store(std::make_unique<FilePreferenceStore>(path));
        // The entry comes from the file written by the earlier store, so the wrapper passes on
        // what its inner store already holds.
        QCOMPARE(store.value(QStringLiteral("C")), QStringLiteral("antes"));
        store.setValue(QStringLiteral("A"), QStringLiteral("uno"));
        store.setValue(QStringLiteral("B"), QStringLiteral("dos ñ"));
        store.setValue(QStringLiteral("A"), QStringLiteral("tres"));
        store.remove(QStringLiteral("C"));
        // Read without waiting for the disk: the wrapper must answer with the latest change even
        // while its writes are still under way.
        QCOMPARE(store.value(QStringLiteral("A")), QStringLiteral("tres"));
        QVERIFY(!store.contains(QStringLiteral("C")));
    } // the writes under way end with the store
    FilePreferenceStore reopened(path);
    // If the writes reached the file out of order, "uno" could be left here or "C" could come
    // back.
    QCOMPARE(reopened.value(QStringLiteral("A")), QStringLiteral("tres"));
    QCOMPARE(reopened.value(QStringLiteral("B")), QStringLiteral("dos ñ"));
    QVERIFY(!reopened.contains(QStringLiteral("C")));
}

namespace {

// A disk store that notes the thread each change reaches it on.
class ThreadNotingStore : public MemoryPreferenceStore {
public:
    // The list belongs to the caller and must outlive the store. It has no lock, so the caller may
    // read it only when no write is under way.
    explicit ThreadNotingStore(QList<QThread*>* threads)
        : m_threads(threads)
    {
    }
    void setValue(const QString& key, const QString& value) override
    {
        // Notes the thread, then lets the base class make the change, so the store still behaves
        // like a real one.
        m_threads->append(QThread::currentThread());
        MemoryPreferenceStore::setValue(key, value);
    }
    void remove(const QString& key) override
    {
        m_threads->append(QThread::currentThread());
        MemoryPreferenceStore::remove(key);
    }

private:
    QList<QThread*>* m_threads;
};

} // namespace

void TestState::writeBehindStoreWritesOffTheCallersThread()
{
    // Declared before the store so that it is destroyed after it; the writing thread may append
    // until the store has ended.
    QList<QThread*> threads;
    WriteBehindPreferenceStore store(std::make_unique<ThreadNotingStore>(&threads));
    store.setValue(QStringLiteral("A"), QStringLiteral("uno"));
    store.setValue(QStringLiteral("A"), QStringLiteral("uno")); // unchanged: nothing to write
    store.remove(QStringLiteral("A"));
    store.remove(QStringLiteral("B")); // absent: nothing to write
    // Needed before the list is touched: it makes the count final and keeps this thread from
    // reading while the other one appends.
    store.waitForWrites();
    // Of the four calls only the first setValue and the first remove change anything, so two notes
    // are expected.
    QCOMPARE(threads.size(), 2);
    for (QThread* thread : threads)
        QVERIFY(thread != QThread::currentThread());
}

// ---- singletons -----------------------------------------------------------------------------

void TestState::oneInstancePerType()
{
    AppDataConfig* config = AppDataConfig::Instance();
    ServerConnect* server = ServerConnect::Instance();
    QVERIFY(config);
    QVERIFY(server);
    QCOMPARE(AppDataConfig::Instance(), config);
    QCOMPARE(ServerConnect::Instance(), server);
    // The classes are unrelated, so their pointers can only be compared as void pointers.
    QVERIFY(static_cast<void*>(config) != static_cast<void*>(server));
    QVERIFY(server->objectName().startsWith(QLatin1String("(singleton) ")));
    // Checks just the ending, which leaves room for a namespace in front of the class name.
    QVERIFY(server->objectName().endsWith(QLatin1String("ServerConnect")));
}

void TestState::instanceSurvivesAndResetGivesAFreshOne()
{
    AppDataConfig::Instance()->PreviousScene = QStringLiteral("Login");
    AppDataConfig::Instance()->InternalSection = QStringLiteral("ViewCodes");
    QCOMPARE(AppDataConfig::Instance()->PreviousScene, QStringLiteral("Login"));

    SingletonRegistry::resetAll();
    // The pointer is fetched anew, since one taken before resetAll() doesn't refer to the fresh
    // instance.
    AppDataConfig* fresh = AppDataConfig::Instance();
    QVERIFY(fresh);
    QCOMPARE(fresh->PreviousScene, QString());
    QCOMPARE(fresh->InternalSection, QString());
    QCOMPARE(fresh->maxThumbnailSize, 1024);
    QCOMPARE(fresh->PreloaderShow, false);
    QVERIFY(!fresh->CurrentProperty);
    QVERIFY(!fresh->UrlServer.isEmpty());
    // A fresh instance takes its key from the settings, not the one init() had assigned. Code that
    // resets the singletons must set its own key again.
    QCOMPARE(fresh->PrefsKey, Settings::current().prefsKey);
}

void TestState::destroyAllEndsTheInstances()
{
    QVERIFY(AppDataConfig::Instance());
    QVERIFY(ServerConnect::Instance());
    SingletonRegistry::destroyAll();
    QVERIFY(AppDataConfig::IsQuitting());
    // After destroyAll() Instance() returns null and doesn't create a new object, so callers that
    // may run during shutdown have to check the result.
    QCOMPARE(AppDataConfig::Instance(), nullptr);
    QCOMPARE(ServerConnect::Instance(), nullptr);

    // resetAll() also lifts the quitting state, and the next call to Instance() creates objects
    // again.
    SingletonRegistry::resetAll();
    QVERIFY(!AppDataConfig::IsQuitting());
    QVERIFY(AppDataConfig::Instance());
    QVERIFY(ServerConnect::Instance());
}

void TestState::concurrentFirstUseMakesOneInstance()
{
    // init() has already created the instance by setting its key. Without this reset the threads
    // would merely find it, and nothing would compete to create it.
    SingletonRegistry::resetAll();
    // Sized in advance so that each thread writes only its own element. No lock is needed as long
    // as the vector isn't resized.
    std::vector<AppDataConfig*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = AppDataConfig::Instance(); });
    // All threads are joined before the results are read. Destroying a thread that is still
    // joinable would end the program.
    for (std::thread& t : threads)
        t.join();
    for (AppDataConfig* p : seen)
        QCOMPARE(p, AppDataConfig::Instance());
}

// Runs with a QCoreApplication and needs no display. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestState)
#include "tst_core_state.moc"
