#pragma once

#include "Database.h"

#include <QString>

#include <optional>

namespace httplib {
class Server;
}

namespace velmora::devserver {

struct SeedOptions;

// A person of the demo identity provider, as the provider's profile answer gives them.
struct DemoPerson {
    QString provider; // "facebook" or "apple"
    QString id; // the provider's user identifier
    QString firstName;
    QString lastName;
    QString email; // empty: the person shares no e-mail
    QString gender;
    QString birthday; // MM/dd/yyyy, as Facebook gives it
    QString name() const { return firstName + QLatin1Char(' ') + lastName; }
};

// The demo identity provider: an authorization-code flow with PKCE (S256) for Facebook and
// Apple at /identity/<provider>/ (authorize page where the demo person consents, token,
// profile and, for Facebook, picture). It redirects only to loopback addresses. What it
// issued lives in memory for the run of the server.
namespace IdentityProvider {

void registerRoutes(httplib::Server& server);

// The person to whom the provider issued this live access token, when it did.
std::optional<DemoPerson> personOfAccessToken(const QString& provider, const QString& token);
// The person to whom the provider issued this live identity token (Apple), when it did.
std::optional<DemoPerson> personOfIdentityToken(const QString& provider, const QString& token);

// The demo persons of one provider.
QList<DemoPerson> persons(const QString& provider);

// The demo Facebook person who already has an account and a home in the demo association.
void seedSocialDemoData(Database::Session& s, const SeedOptions& options);

} // namespace IdentityProvider

} // namespace velmora::devserver
