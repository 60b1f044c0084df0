#pragma once

#include "security/AlertScreenController.h"

namespace velmora {

// The SOS screen ("sos"): a resident calls for help for a robbery, a medical emergency or
// another emergency they name, at a place of the association; choosing the place raises it.
// The alert cards open the raiser's position on a map.
class sosController : public AlertScreenController {
    Q_OBJECT

public:
    explicit sosController(QObject* parent = nullptr);

    Q_INVOKABLE void SelectEmergency() override;
    void CreateAlertHandled(const VigilantinPlace& place) override;
    // Sends the typed report; an empty one is refused.
    void SaveReportAlertHandled(const VigilantAlert& alert) override;
    void ViewLocation(const VigilantAlert& alert);
    void CardButton(const VigilantAlert& alert, const QString& button) override;

private:
    // "Otra" was chosen: the typed words are read again each time the alert is raised, also
    // after a countdown taken back.
    bool m_namedEmergency = false;
};

} // namespace velmora
