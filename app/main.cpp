#include "crypto/PreferenceCipher.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "state/Singleton.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("velmora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora, the client of gated neighbour associations."));
    parser.addHelpOption();
    velmora::Settings::addOptions(parser);
    parser.process(app);

    QString error;
    if (!velmora::Settings::current().applyOptions(parser, &error)) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(error));
        return 2;
    }
    if (!velmora::PreferenceCipher::LoadProviders(&error)) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(error));
        return 1;
    }
    velmora::AppDataConfig::Instance();
    const int code = app.exec();
    velmora::SingletonRegistry::destroyAll();
    return code;
}
