#pragma once

#include "ApiRequest.h"

#include "net/ResponseAPI.h"

#include <QHash>
#include <QString>

#include <functional>

namespace velmora::devserver {

// Who may call an endpoint.
enum class Access {
    Public, // no token (Test, LoginUser: it checks the form's own credentials)
    User, // a token of an existing user; a user-id field of the form must name that user
    // A token of an existing user acting for someone else, whom the form's user-id field names
    // (the guard station registering a visit for the resident visited): the handler checks who
    // may act so.
    OnBehalf,
};

// The table of API endpoints. Adding one is a line:
//
//   api.add("UnlinkUser", Access::User, [](ApiRequest& req) { ...; return Envelope::success("..."); });
//
// A handler reads the form from the request, throws a Refusal to answer "Error"/"Warnning"
// and returns the envelope otherwise.
class ApiRegistry {
public:
    using Handler = std::function<ResponseAPI(ApiRequest&)>;

    void add(const QString& endpoint, Access access, Handler handler);
    bool contains(const QString& endpoint) const { return m_entries.contains(endpoint); }

    // Runs the token check and the handler. Never throws: unknown endpoints, refusals and
    // internal failures all come back as "Error" envelopes.
    ResponseAPI dispatch(ApiRequest& request) const;

    // The form fields that name the user a request acts for.
    static bool isUserField(const QString& name);

private:
    struct Entry {
        Access access;
        Handler handler;
    };
    // The one place where a request's token is checked against the user it acts for.
    // With userFieldsNameTheCaller, a user-id field of the form must name the token's user.
    void authorize(ApiRequest& request, bool userFieldsNameTheCaller) const;

    QHash<QString, Entry> m_entries;
};

} // namespace velmora::devserver
