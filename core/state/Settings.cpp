/*
 * Builds the settings of a run in layers: the build's defaults, then the environment, then the
 * command line, each overwriting the one before. The text settings are driven by one table that
 * serves the environment, the option list and the reading of options, while the three numeric ones
 * go through parsers that leave the old value alone when the text is unusable. current() applies
 * the first two layers on first use. The command line needs addOptions before the parser runs and
 * applyOptions after it.
 */
#include "Settings.h"

#include <QCommandLineParser>
#include <QUrl>

#ifndef VELMORA_DEFAULT_SERVER_URL
#error "the build settings are defined in cmake/VelmoraSettings.cmake"
#endif

namespace velmora {

namespace {

// One row ties a member of Settings to its two outside names and its help text. The pointer to
// member lets a plain loop assign to any of the fields.
struct TextSetting {
    QString Settings::*field;
    const char* env;
    const char* option;
    const char* help;
};

// A new text setting needs a row here to be overridable, and a line in fromBuild if it has a build
// default. The option names must differ from each other and from the three numeric options added
// by hand in addOptions.
constexpr TextSetting kTextSettings[] = {
    { &Settings::serverUrl, "VELMORA_SERVER_URL", "server", "Server API base URL, ending in /api/Mobile/." },
    { &Settings::webUrl, "VELMORA_WEB_URL", "web-url", "Base URL of the service's web site." },
    { &Settings::prefsKey, "VELMORA_PREFS_KEY", "prefs-key",
        "Key of the encrypted preferences (prefer the environment variable)." },
    { &Settings::pushAppId, "VELMORA_PUSH_APP_ID", "push-app-id", "Push service application identifier." },
    { &Settings::pushSenderId, "VELMORA_PUSH_SENDER_ID", "push-sender-id", "Push sender identifier." },
    { &Settings::testUser, "VELMORA_TEST_USER", "test-user", "User of the diagnostic screen's secure probe." },
    { &Settings::testPassword, "VELMORA_TEST_PASSWORD", "test-password",
        "Password of the diagnostic screen's secure probe." },
    { &Settings::configDir, "VELMORA_CONFIG_DIR", "config-dir", "Folder of the stored preferences." },
    { &Settings::theme, "VELMORA_THEME", "theme",
        "What the system prefers, light or dark, in place of the desktop's own preference." },
    { &Settings::mapsHost, "VELMORA_MAPS_HOST", "maps-host",
        "Host of the maps pages that show a position (opened over https)." },
    { &Settings::guardPhone, "VELMORA_GUARD_PHONE", "guard-phone",
        "Telephone number of the guard station, called from an alert." },
    { &Settings::emergencyPhone, "VELMORA_EMERGENCY_PHONE", "emergency-phone",
        "Emergency telephone number, called from an alert." },
    { &Settings::facebookAuthorizeUrl, "VELMORA_FACEBOOK_AUTHORIZE_URL", "facebook-authorize-url",
        "Address of Facebook's authorization page." },
    { &Settings::facebookTokenUrl, "VELMORA_FACEBOOK_TOKEN_URL", "facebook-token-url",
        "Address of Facebook's token endpoint." },
    { &Settings::facebookGraphUrl, "VELMORA_FACEBOOK_GRAPH_URL", "facebook-graph-url",
        "Base address of Facebook's profile queries (/me...)." },
    { &Settings::facebookClientId, "VELMORA_FACEBOOK_CLIENT_ID", "facebook-client-id",
        "This application's identifier at Facebook." },
    { &Settings::facebookEmailDomain, "VELMORA_FACEBOOK_EMAIL_DOMAIN", "facebook-email-domain",
        "Appended to the Facebook id of a person without e-mail." },
    { &Settings::appleAuthorizeUrl, "VELMORA_APPLE_AUTHORIZE_URL", "apple-authorize-url",
        "Address of Apple's authorization page." },
    { &Settings::appleTokenUrl, "VELMORA_APPLE_TOKEN_URL", "apple-token-url", "Address of Apple's token endpoint." },
    { &Settings::appleProfileUrl, "VELMORA_APPLE_PROFILE_URL", "apple-profile-url",
        "Address of Apple's profile answer." },
    { &Settings::appleClientId, "VELMORA_APPLE_CLIENT_ID", "apple-client-id",
        "This application's identifier at Apple." },
    { &Settings::appleEmailDomain, "VELMORA_APPLE_EMAIL_DOMAIN", "apple-email-domain",
        "Appended to the Apple user identifier of a person without e-mail." },
};

// An empty address stays empty instead of turning into "/". Repeating the call changes nothing:
// "api/Mobile" becomes "api/Mobile/" and then stays so.
QString withTrailingSlash(QString url)
{
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

// Fractions are accepted: "2.5" gives 2500 ms. The limit of 3600 seconds gives 3,600,000 ms, well
// within an int. Zero, negative or non-numeric text returns false and leaves *ms as it was.
bool parseTimeoutSeconds(const QString& text, int* ms)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 3600)
        return false;
    *ms = int(seconds * 1000);
    return true;
}

// Takes whole megabytes from 1 to 1024. A shift by 20 multiplies by 1,048,576, so "16" gives
// 16,777,216 bytes, and the cast first makes the shift a 64-bit one. Text such as "1.5" is refused
// and *bytes stays unchanged.
bool parseMegabytes(const QString& text, qint64* bytes)
{
    bool ok = false;
    const int megabytes = text.toInt(&ok);
    if (!ok || megabytes <= 0 || megabytes > 1024)
        return false;
    *bytes = qint64(megabytes) << 20;
    return true;
}

// Whole seconds above zero, with no upper limit but that of int: "90" is taken, "0" and "1.5" are
// not.
bool parseSeconds(const QString& text, int* seconds)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        return false;
    *seconds = value;
    return true;
}

// Run at the end of both applyEnvironment and applyOptions, because either may have replaced an
// address.
void normalise(Settings& s)
{
    s.serverUrl = withTrailingSlash(s.serverUrl);
    s.webUrl = withTrailingSlash(s.webUrl);
}

} // namespace

// The addresses are taken as the build gives them; their closing slash is added only when
// applyEnvironment or applyOptions runs. configDir and theme get no value here and stay empty
// until one of those sets them.
Settings Settings::fromBuild()
{
    Settings s;
    s.serverUrl = QStringLiteral(VELMORA_DEFAULT_SERVER_URL);
    s.webUrl = QStringLiteral(VELMORA_DEFAULT_WEB_URL);
    s.prefsKey = QStringLiteral(VELMORA_DEFAULT_PREFS_KEY);
    s.pushAppId = QStringLiteral(VELMORA_DEFAULT_PUSH_APP_ID);
    s.pushSenderId = QStringLiteral(VELMORA_DEFAULT_PUSH_SENDER_ID);
    // If the build's text does not parse, the 30000 ms from the member's initialiser remains.
    parseTimeoutSeconds(QStringLiteral(VELMORA_DEFAULT_REQUEST_TIMEOUT), &s.requestTimeoutMs);
    s.profileCodeSeconds = QStringLiteral(VELMORA_DEFAULT_PROFILE_CODE_SECONDS).toInt();
    s.testUser = QStringLiteral(VELMORA_DEFAULT_TEST_USER);
    s.testPassword = QStringLiteral(VELMORA_DEFAULT_TEST_PASSWORD);
    s.mapsHost = QStringLiteral(VELMORA_DEFAULT_MAPS_HOST);
    s.guardPhone = QStringLiteral(VELMORA_DEFAULT_GUARD_PHONE);
    s.emergencyPhone = QStringLiteral(VELMORA_DEFAULT_EMERGENCY_PHONE);
    parseMegabytes(QStringLiteral(VELMORA_DEFAULT_MAX_ANSWER_MB), &s.maxAnswerBytes);
    s.facebookAuthorizeUrl = QStringLiteral(VELMORA_DEFAULT_FACEBOOK_AUTHORIZE_URL);
    s.facebookTokenUrl = QStringLiteral(VELMORA_DEFAULT_FACEBOOK_TOKEN_URL);
    s.facebookGraphUrl = QStringLiteral(VELMORA_DEFAULT_FACEBOOK_GRAPH_URL);
    s.facebookClientId = QStringLiteral(VELMORA_DEFAULT_FACEBOOK_CLIENT_ID);
    s.facebookEmailDomain = QStringLiteral(VELMORA_DEFAULT_FACEBOOK_EMAIL_DOMAIN);
    s.appleAuthorizeUrl = QStringLiteral(VELMORA_DEFAULT_APPLE_AUTHORIZE_URL);
    s.appleTokenUrl = QStringLiteral(VELMORA_DEFAULT_APPLE_TOKEN_URL);
    s.appleProfileUrl = QStringLiteral(VELMORA_DEFAULT_APPLE_PROFILE_URL);
    s.appleClientId = QStringLiteral(VELMORA_DEFAULT_APPLE_CLIENT_ID);
    s.appleEmailDomain = QStringLiteral(VELMORA_DEFAULT_APPLE_EMAIL_DOMAIN);
    return s;
}

void Settings::applyEnvironment()
{
    for (const TextSetting& t : kTextSettings) {
        // The test is for presence, not content, so a variable set to an empty text clears the
        // build's default.
        if (qEnvironmentVariableIsSet(t.env))
            this->*t.field = qEnvironmentVariable(t.env);
    }
    // For these three numbers the parser's result is not looked at: an unusable value keeps the
    // earlier one without a message, whereas applyOptions reports it.
    if (qEnvironmentVariableIsSet("VELMORA_PROFILE_CODE_SECONDS"))
        parseSeconds(qEnvironmentVariable("VELMORA_PROFILE_CODE_SECONDS"), &profileCodeSeconds);
    if (qEnvironmentVariableIsSet("VELMORA_REQUEST_TIMEOUT"))
        parseTimeoutSeconds(qEnvironmentVariable("VELMORA_REQUEST_TIMEOUT"), &requestTimeoutMs);
    if (qEnvironmentVariableIsSet("VELMORA_MAX_ANSWER_MB"))
        parseMegabytes(qEnvironmentVariable("VELMORA_MAX_ANSWER_MB"), &maxAnswerBytes);
    normalise(*this);
}

void Settings::addOptions(QCommandLineParser& parser)
{
    for (const TextSetting& t : kTextSettings) {
        // The help text ends with the variable's name, as in "Push sender identifier.
        // [VELMORA_PUSH_SENDER_ID]". Naming a value is what makes the option take one; without
        // that last argument it would be a bare switch.
        parser.addOption(QCommandLineOption(QString::fromLatin1(t.option),
            QString::fromLatin1(t.help) + QStringLiteral(" [") + QString::fromLatin1(t.env) + QStringLiteral("]"),
            QStringLiteral("value")));
    }
    parser.addOption(QCommandLineOption(QStringLiteral("request-timeout"),
        QStringLiteral("Seconds a request may go without an answer. [VELMORA_REQUEST_TIMEOUT]"),
        QStringLiteral("seconds")));
    parser.addOption(QCommandLineOption(QStringLiteral("max-answer-mb"),
        QStringLiteral("Megabytes above which an answer is refused unread. [VELMORA_MAX_ANSWER_MB]"),
        QStringLiteral("megabytes")));
    parser.addOption(QCommandLineOption(QStringLiteral("profile-code-seconds"),
        QStringLiteral(
            "Seconds a profile access code stays valid; the server's setting. [VELMORA_PROFILE_CODE_SECONDS]"),
        QStringLiteral("seconds")));
}

// Works on top of the values already present, so an option that was not given keeps what the build
// or the environment set. The first problem ends the call with a message in *error, which must not
// be null. Fields assigned before that point keep their new values.
bool Settings::applyOptions(const QCommandLineParser& parser, QString* error)
{
    for (const TextSetting& t : kTextSettings) {
        const QString name = QString::fromLatin1(t.option);
        if (parser.isSet(name))
            this->*t.field = parser.value(name);
    }
    // The parser function runs only if the option was given, so a missing option is no error.
    if (parser.isSet(QStringLiteral("request-timeout"))
        && !parseTimeoutSeconds(parser.value(QStringLiteral("request-timeout")), &requestTimeoutMs)) {
        *error = QStringLiteral("--request-timeout needs a number of seconds between 0 and 3600");
        return false;
    }
    if (parser.isSet(QStringLiteral("max-answer-mb"))
        && !parseMegabytes(parser.value(QStringLiteral("max-answer-mb")), &maxAnswerBytes)) {
        *error = QStringLiteral("--max-answer-mb needs a whole number of megabytes between 1 and 1024");
        return false;
    }
    if (parser.isSet(QStringLiteral("profile-code-seconds"))
        && !parseSeconds(parser.value(QStringLiteral("profile-code-seconds")), &profileCodeSeconds)) {
        *error = QStringLiteral("--profile-code-seconds needs a whole number of seconds above 0");
        return false;
    }
    normalise(*this);
    // Checked whether or not --server was given, so an address from the build or the environment
    // has to pass too. An empty one fails, since an empty QUrl is not valid.
    const QUrl server(serverUrl);
    if (!server.isValid() || (server.scheme() != QLatin1String("https") && server.scheme() != QLatin1String("http"))) {
        *error = QStringLiteral("--server needs an http or https address");
        return false;
    }
    // This also catches a key emptied by its environment variable, not only by --prefs-key.
    if (prefsKey.isEmpty()) {
        *error = QStringLiteral("the preferences key must not be empty");
        return false;
    }
    return true;
}

Settings& Settings::current()
{
    // Built once, at the first call, so later changes to the environment have no effect. The
    // reference is to the one shared object: applying options to it changes the settings for every
    // later reader.
    static Settings s = [] {
        Settings built = fromBuild();
        built.applyEnvironment();
        return built;
    }();
    return s;
}

} // namespace velmora
