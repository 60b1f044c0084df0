#pragma once

#include "net/ResponseAPI.h"
#include "net/ServerConnect.h"

#include <QString>

#include <optional>

namespace velmora {

class Feedback;

// The steps every answer goes through before a screen reads its entries: hide the loader, log
// the outcome, log a transport failure, decode the envelope, and show the refusal alert.
// Returns the envelope only when its Type is "Success".
struct AnswerCheck {
    Feedback* screen = nullptr; // may be null for the persistent services
    QString refusalTitle; // alert title of a refusal (type 1)
    int refusalType = 1; // the alert type of a refusal, where an operation makes it an error (2)

    // Uploads and saves tell two refusals apart: "Warnning" (type 1, warningTitle) and
    // "Error" (type 2, errorTitle); any other refusal shows nothing.
    bool distinguishRefusals = false;
    QString warningTitle;
    QString errorTitle;

    // Called with the envelope of a refusal, after any alert (services that only log it).
    std::function<void(const ResponseAPI&)> onRefusal;

    std::optional<ResponseAPI> operator()(const RequestResult& result) const;

    static AnswerCheck Refusal(Feedback* screen, QString title);
    static AnswerCheck Upload(Feedback* screen, QString warningTitle, QString errorTitle);
    // Hides the screen's loader but shows no alert for a refusal (checks whose refusal the
    // screen leaves unannounced).
    static AnswerCheck Quiet(Feedback* screen);

    bool announceRefusals = true;
};

// Writes the transport failure line: "Response: " + body + " error: " + status.
void logTransportFailure(const RequestResult& result);

// What a screen's native dialog says of a transport failure: a plain sentence for the user, then
// the technical text "Response: " + body + " error: " + status.
QString transportFailureText(const RequestResult& result);

} // namespace velmora
