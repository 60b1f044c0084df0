#pragma once

#include "Database.h"

#include <QString>

namespace httplib {
class Server;
}

namespace velmora::devserver {

class ApiRegistry;
class ApiRequest;
class Auth;
struct ServerContext;

// One function per group of API endpoints; each adds its endpoints to the registry.
void addDiagnosticEndpoints(ApiRegistry& api); // Test, SecureTest
void addAccountEndpoints(ApiRegistry& api);    // LoginUser, UnlinkUser
void addPushEndpoints(ApiRegistry& api);       // UpdatePushNotification
void addPropertyEndpoints(ApiRegistry& api);   // GetPropertiesNeighborByUser
void addDashboardEndpoints(ApiRegistry& api);  // GetDashboardPropertyNeighbor, UpdateDashboardPropertyNeighbor
void addProfileEndpoints(ApiRegistry& api);    // UploadImageUser, GetAccessCodeProfile
// GetAccessCode, GetCodesUser, DeleteCodeUser, ActiveCodeUser, UpdateStatusPropertyVisit, SaveAdviceDelivery
void addAccessEndpoints(ApiRegistry& api);
// ValidateAccessCode, SaveReportAccessControl, GetHistoryVigilantCodes, GetVigilantCode, GetOutCodeUser,
// GetUsersVigilant, SaveNewVisit, GetAdvicesAccess, SaveReportAdviceAccess
void addGuardEndpoints(ApiRegistry& api);
// GetAllDetailPayments, GetReminderPayment, SaveReminderPayment, UploadImagePayment, GetPartialPayments,
// UpdateStatusPayment, GetPaymentHistory
void addPaymentEndpoints(ApiRegistry& api);
// GetNews, SaveReactionNewInAssoc, SaveReactionComment, SaveCommmentInNew, SaveAdvice
void addNewsEndpoints(ApiRegistry& api);
// GetAdviceCommunity, SaveAdviceCommunity, UploadImageAdviceCommunity, ChangeStatusCommunity
void addCommunityEndpoints(ApiRegistry& api);
// GetCommentBox, SaveCommmentboxUser, SaveReportCommentBox, UpdateSeenReplayCommmentboxUser,
// SaveReplayCommmentboxUser, UpdateStatusCommentBox, SaveMessageAdminNeighbor, SaveMessageNeighbor
void addCommentBoxEndpoints(ApiRegistry& api);
// GetPlaceVigilant, GetActiveAlert, GetAlertHistory, CreateVigilantAlert, SaveReportVigilantAlert
void addAlertEndpoints(ApiRegistry& api);
// LoginUserFacebook, LoginUserApple
void addSocialEndpoints(ApiRegistry& api);

// Every endpoint the server answers.
inline void addAllEndpoints(ApiRegistry& api)
{
    addDiagnosticEndpoints(api);
    addAccountEndpoints(api);
    addPushEndpoints(api);
    addPropertyEndpoints(api);
    addDashboardEndpoints(api);
    addProfileEndpoints(api);
    addAccessEndpoints(api);
    addGuardEndpoints(api);
    addPaymentEndpoints(api);
    addNewsEndpoints(api);
    addCommunityEndpoints(api);
    addCommentBoxEndpoints(api);
    addAlertEndpoints(api);
    addSocialEndpoints(api);
}

// The property a form field names, when the user is linked to it; refuses ("Error", "La
// propiedad no pertenece al usuario") otherwise.
qint64 requireLinkedProperty(const ApiRequest& req, Database::Session& s, qint64 userId, const QString& field);

// The desktop push delivery outside the API: GET /push/poll and POST /push/send.
void registerPushDelivery(httplib::Server& server, Database& db);

// The association's web payment page: GET/POST /Association/UserPayment (and its /Login).
void registerPaymentPage(httplib::Server& server, Database& db, const Auth& auth, const ServerContext& context);

} // namespace velmora::devserver
