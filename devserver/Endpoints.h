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
void addAccountEndpoints(ApiRegistry& api); // LoginUser, UnlinkUser
void addPushEndpoints(ApiRegistry& api); // UpdatePushNotification
void addPropertyEndpoints(ApiRegistry& api); // GetPropertiesNeighborByUser
void addDashboardEndpoints(ApiRegistry& api); // GetDashboardPropertyNeighbor, UpdateDashboardPropertyNeighbor
void addProfileEndpoints(ApiRegistry& api); // UploadImageUser, GetAccessCodeProfile
// GetAccessCode, GetCodesUser, DeleteCodeUser, ActiveCodeUser, UpdateStatusPropertyVisit, SaveAdviceDelivery
void addAccessEndpoints(ApiRegistry& api);
// ValidateAccessCode, SaveReportAccessControl, GetHistoryVigilantCodes, GetVigilantCode, GetOutCodeUser,
// GetUsersVigilant, SaveNewVisit, GetAdvicesAccess, SaveReportAdviceAccess
void addGuardEndpoints(ApiRegistry& api);
// GetAllDetailPayments, GetReminderPayment, SaveReminderPayment, UploadImagePayment, GetPartialPayments,
// UpdateStatusPayment, GetPaymentHistory
void addPaymentEndpoints(ApiRegistry& api);
// UpdateValidatedPayment, UpdateStatusPaymentValidation, GetCustomPayments, SaveCustomPayment,
// DeleteCustomPayment, UploadRegisterService (the association's staff)
void addValidationEndpoints(ApiRegistry& api);
// GetNews, SaveReactionNewInAssoc, SaveReactionComment, SaveCommmentInNew, SaveAdvice
void addNewsEndpoints(ApiRegistry& api);
// GetAdviceCommunity, SaveAdviceCommunity, UploadImageAdviceCommunity, ChangeStatusCommunity
void addCommunityEndpoints(ApiRegistry& api);
// GetCommentBox, SaveCommmentboxUser, SaveReportCommentBox, UpdateSeenReplayCommmentboxUser,
// SaveReplayCommmentboxUser, UpdateStatusCommentBox, SaveMessageAdminNeighbor, SaveMessageNeighbor
void addCommentBoxEndpoints(ApiRegistry& api);
// GetPlaceVigilant, GetActiveAlert, GetAlertHistory, CreateVigilantAlert, SaveReportVigilantAlert
void addAlertEndpoints(ApiRegistry& api);
void addVotingEndpoints(ApiRegistry& api); // GetUserVoting, RegisterVoting, SaveVoting, DeleteVoting
void addReservationEndpoints(ApiRegistry& api); // GetReservations, GetDisponibility, SaveReservation, DeleteReservation
// SaveStaffPerson, DeleteStaff, SaveVehicle, DeleteVehicle, SavePet, DeletePet
void addHouseholdEndpoints(ApiRegistry& api);
void addRegistrationEndpoints(ApiRegistry& api); // RegisterUser, ForgotPassword, ChangePassword, UpdateProfileUser
void addTokenEndpoints(ApiRegistry& api); // GetPropertyPreregister, RegisterProperty, RegisterSubToken

// GetCoupons, GetCodeCoupon, ShareCoupon, SaveInterest
void addCouponEndpoints(ApiRegistry& api);
// GetDocumentInFolder, SaveFolder
void addDocumentEndpoints(ApiRegistry& api);
// GetPublicFinances, GetReceivablesAccounts, SavePurchase, DeletePurchase
void addFinanceEndpoints(ApiRegistry& api);
// LoginUserFacebook, LoginUserApple
void addSocialEndpoints(ApiRegistry& api);
// UpdateProperty, GetSubTokens, SaveSubToken, DeleteSubToken (the property's owner)
void addPropertyProfileEndpoints(ApiRegistry& api);
// GetTagsProperty, EnableTagProperty, EnableTagNotificationProperty
void addTagEndpoints(ApiRegistry& api);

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
    addValidationEndpoints(api);
    addNewsEndpoints(api);
    addCommunityEndpoints(api);
    addCommentBoxEndpoints(api);
    addAlertEndpoints(api);
    addVotingEndpoints(api);
    addReservationEndpoints(api);
    addHouseholdEndpoints(api);
    addRegistrationEndpoints(api);
    addTokenEndpoints(api);
    addCouponEndpoints(api);
    addDocumentEndpoints(api);
    addFinanceEndpoints(api);
    addSocialEndpoints(api);
    addPropertyProfileEndpoints(api);
    addTagEndpoints(api);
}

// The property a form field names, when the user is linked to it; refuses ("Error", "La
// propiedad no pertenece al usuario") otherwise.
qint64 requireLinkedProperty(const ApiRequest& req, Database::Session& s, qint64 userId, const QString& field);

// The desktop push delivery outside the API: GET /push/poll, for the device and its user only.
void registerPushDelivery(httplib::Server& server, Database& db, const Auth& auth);

// The association's web payment page: GET/POST /Association/UserPayment (and its /Login).
void registerPaymentPage(httplib::Server& server, Database& db, const Auth& auth, const ServerContext& context);

// The support page the client's settings open: GET /Support, plain HTML, no token.
void registerSupportPage(httplib::Server& server, Database& db);

// The demo documents' PDF files: GET /documents/<name>, no token.
void registerDocumentFiles(httplib::Server& server);
// The PDF bytes of a demo document's file name; empty for any other name.
QByteArray demoDocumentPdf(const QString& file);

} // namespace velmora::devserver
