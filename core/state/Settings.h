#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace velmora {

// Settings of the build (defaults from CMake), each overridable at run time by the
// environment variable of the same name or by a command-line option.
struct Settings {
    QString serverUrl; // VELMORA_SERVER_URL, --server
    QString webUrl; // VELMORA_WEB_URL, --web-url
    QString prefsKey; // VELMORA_PREFS_KEY, --prefs-key
    QString pushAppId; // VELMORA_PUSH_APP_ID, --push-app-id
    QString pushSenderId; // VELMORA_PUSH_SENDER_ID, --push-sender-id
    int requestTimeoutMs = 30000; // VELMORA_REQUEST_TIMEOUT (seconds), --request-timeout
    QString testUser; // VELMORA_TEST_USER, --test-user
    QString testPassword; // VELMORA_TEST_PASSWORD, --test-password
    QString configDir; // VELMORA_CONFIG_DIR, --config-dir; empty: the platform's place
    int profileCodeSeconds
        = 300; // VELMORA_PROFILE_CODE_SECONDS, --profile-code-seconds: a profile access code's validity
    qint64 maxAnswerBytes
        = 16 << 20; // VELMORA_MAX_ANSWER_MB (megabytes), --max-answer-mb: a bigger answer is a transport failure
    QString theme; // VELMORA_THEME, --theme: "light" or "dark" stands for the system's preference
    QString mapsHost; // VELMORA_MAPS_HOST, --maps-host: host of the maps pages (https)
    QString guardPhone; // VELMORA_GUARD_PHONE, --guard-phone: the guard station's number, called from an alert
    QString emergencyPhone; // VELMORA_EMERGENCY_PHONE, --emergency-phone: the emergency number, called from an alert
    // Social sign-in on the desktop: the identity providers' addresses and this client's ids there,
    // and the e-mail domains given to a person who shares no e-mail.
    QString facebookAuthorizeUrl; // VELMORA_FACEBOOK_AUTHORIZE_URL, --facebook-authorize-url
    QString facebookTokenUrl; // VELMORA_FACEBOOK_TOKEN_URL, --facebook-token-url
    QString facebookGraphUrl; // VELMORA_FACEBOOK_GRAPH_URL, --facebook-graph-url
    QString facebookClientId; // VELMORA_FACEBOOK_CLIENT_ID, --facebook-client-id
    QString facebookEmailDomain; // VELMORA_FACEBOOK_EMAIL_DOMAIN, --facebook-email-domain
    QString appleAuthorizeUrl; // VELMORA_APPLE_AUTHORIZE_URL, --apple-authorize-url
    QString appleTokenUrl; // VELMORA_APPLE_TOKEN_URL, --apple-token-url
    QString appleProfileUrl; // VELMORA_APPLE_PROFILE_URL, --apple-profile-url
    QString appleClientId; // VELMORA_APPLE_CLIENT_ID, --apple-client-id
    QString appleEmailDomain; // VELMORA_APPLE_EMAIL_DOMAIN, --apple-email-domain

    static Settings fromBuild();
    void applyEnvironment();

    // Adds the override options to a parser and reads them back once it has parsed.
    static void addOptions(QCommandLineParser& parser);
    // Returns false with a message when an option holds an unusable value.
    bool applyOptions(const QCommandLineParser& parser, QString* error);

    // The settings in force for this run.
    static Settings& current();
};

} // namespace velmora
