#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

namespace velmora::Tone {

// The theme's roles that controllers hand to the views, each by its value in the light theme.
// A view draws such a colour through Theme.tone(), which gives the same role in the mode in
// force; any other colour (a picture's, one chosen by a user) is drawn as it is.
inline const QColor primary(0x1f, 0x5f, 0x8b);
inline const QColor surface(0xff, 0xff, 0xff);
inline const QColor text(0x1d, 0x27, 0x31);
inline const QColor muted(0x61, 0x6d, 0x7a);
inline const QColor divider(0xdd, 0xe3, 0xe9);
inline const QColor success(0x2e, 0x7d, 0x32);
inline const QColor successSurface(0xe3, 0xf1, 0xe5);
inline const QColor warning(0xa8, 0x43, 0x00);
inline const QColor warningSurface(0xff, 0xec, 0xb3);
inline const QColor danger(0xc6, 0x28, 0x28);
inline const QColor dangerSurface(0xfd, 0xec, 0xea);

// Every tone by the name of its role in Theme.
inline QList<QPair<QString, QColor>> all()
{
    return { { QStringLiteral("primary"), primary }, { QStringLiteral("surface"), surface },
        { QStringLiteral("text"), text }, { QStringLiteral("muted"), muted }, { QStringLiteral("divider"), divider },
        { QStringLiteral("success"), success }, { QStringLiteral("successSurface"), successSurface },
        { QStringLiteral("warning"), warning }, { QStringLiteral("warningSurface"), warningSurface },
        { QStringLiteral("danger"), danger }, { QStringLiteral("dangerSurface"), dangerSurface } };
}

} // namespace velmora::Tone
