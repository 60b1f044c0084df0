/*
 * Passes this screen to the two server probes in Diagnostics and raises a fixed sample alert
 * itself.
 */
#include "diagnostics/TestController.h"

#include "net/Diagnostics.h"

namespace velmora {

void TestController::Test()
{
    Diagnostics::Test(this);
}
void TestController::SecureTest()
{
    Diagnostics::SecureTest(this);
}
void TestController::ShowTestAlert()
{
    ShowAlert(QStringLiteral("Test"), QStringLiteral("Mensaje de prueba del sistema de alertas"), 0);
}

} // namespace velmora
