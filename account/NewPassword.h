#pragma once

#include <QString>

namespace velmora {

// The checks of a new password typed twice, shared by the forced change at login and the
// profile's change: the alert text of the first that fails, or an empty text.
inline QString NewPasswordProblem(const QString& password, const QString& repeated)
{
    if (password.size() < 6 || repeated.size() < 6)
        return QStringLiteral("Escribe la nueva contraseña");
    if (password != repeated)
        return QStringLiteral("Las contraseñas no coinciden");
    return {};
}

} // namespace velmora
