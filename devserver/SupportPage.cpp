// The service's support page, which the client's settings screen opens in the system browser:
// GET /Support on the web site's address. Plain HTML, no scripts and nothing to sign in to: how
// to get help with the account and the app, and the associations the service runs, whose
// administration answers for dues, gates and bookings. Every text is escaped as it goes in.

#include "Endpoints.h"
#include "Log.h"

#include <QStringList>

#include <httplib.h>

namespace velmora::devserver {

namespace {

const char* const kPath = "/Support";

// Both texts are plain UTF-8 text, not markup: topicsSection escapes them, so a tag written here
// would show up as literal characters on the page.
struct Topic {
    const char* question;
    const char* answer;
};

// The order here is the order on the page. topicsSection loops over the whole array, so a new
// entry needs no other change.
const Topic kTopics[] = {
    { "Olvidé mi contraseña",
        "En la pantalla de inicio elige «¿Olvidaste tu contraseña?» y escribe tu correo. Te llegará una contraseña "
        "temporal: al entrar con ella la aplicación te pide una nueva. Tu contraseña de siempre sigue sirviendo "
        "mientras no la cambies." },
    { "Quiero unirme a la casa de otra persona",
        "Pide al propietario un subtoken (Configuración, editar propiedad, subtokens) y escríbelo en «Unirme con un "
        "subtoken», en el menú del inicio." },
    { "Mi código de acceso no funciona en la caseta",
        "El código de tu perfil vale unos minutos: la aplicación muestra cuánto le queda y genera uno nuevo al "
        "terminar. Ábrelo de nuevo si ya expiró." },
    { "Tengo dudas sobre mis pagos, visitas o reservas",
        "Las atiende la administración de tu asociación. Escríbele desde el buzón de comentarios de la aplicación." },
};

// Everything that comes from the topics or the database goes through here before it is placed
// between tags. A name such as "Lomas & Valle" becomes "Lomas &amp; Valle", so it cannot open a
// tag or an entity of its own.
QString html(const QString& text)
{
    return text.toHtmlEscaped();
}

QString topicsSection()
{
    QString out = QStringLiteral("<h2>Preguntas frecuentes</h2>");
    // Both values go into one arg() call, which fills the two places in a single pass. With
    // chained calls, a "%2" inside a question would be taken for the answer's place.
    for (const Topic& topic : kTopics)
        out += QStringLiteral("<h3>%1</h3><p>%2</p>")
                   .arg(html(QString::fromUtf8(topic.question)), html(QString::fromUtf8(topic.answer)));
    return out;
}

QString associationsSection(Database& db)
{
    // The inner block ends the statement and the session as soon as the rows are read, before the
    // list is put together.
    QStringList items;
    {
        auto s = db.session();
        Statement st = s.prepare("SELECT name, city, province FROM associations WHERE status = 'Active' ORDER BY name");
        while (st.step()) {
            // Columns 1 and 2 are the city and the province, and blank ones are left out so no
            // stray comma or dash appears. A row with city "Zapopan" and no province gives "name —
            // Zapopan"; with neither, just the name.
            QStringList place;
            for (int column : { 1, 2 })
                if (!st.text(column).isEmpty())
                    place << st.text(column);
            items << QStringLiteral("<li>%1%2</li>")
                         .arg(html(st.text(0)),
                             place.isEmpty() ? QString()
                                             : QStringLiteral(" — ") + html(place.join(QStringLiteral(", "))));
        }
    }
    // With no active association the heading goes too, and page() simply appends an empty string.
    if (items.isEmpty())
        return {};
    return QStringLiteral("<h2>Asociaciones</h2><ul>") + items.join(QString()) + QStringLiteral("</ul>");
}

QString page(Database& db)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>Soporte Velmora</title><style>"
                          "body{font-family:sans-serif;margin:0 auto;max-width:40em;padding:1em;color:#1f2933}"
                          "h1{color:#1d4e89}h3{margin-bottom:.2em}</style></head><body>"
                          "<h1>Soporte Velmora</h1>")
        + topicsSection() + associationsSection(db) + QStringLiteral("</body></html>");
}

} // namespace

void registerSupportPage(httplib::Server& server, Database& db)
{
    // The handler keeps a reference to the database, so the database must outlive the server. The
    // page is built again on each request, so a changed association shows on the next load.
    server.Get(kPath, [&db](const httplib::Request& req, httplib::Response& res) {
        // The length passed on is that of the UTF-8 bytes, not of the QString: accented letters
        // take more than one byte, and a character count would cut the page short.
        const QByteArray body = page(db).toUtf8();
        res.status = 200;
        res.set_content(body.constData(), size_t(body.size()), "text/html; charset=utf-8");
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Frame-Options", "DENY");
        // The policy blocks every kind of load except inline styles, which the style block in
        // page() needs. A script, image or external stylesheet added to the page would not load
        // until this line allows it.
        res.set_header(
            "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'");
        Log::request(QStringLiteral("GET %1 -> 200").arg(QString::fromStdString(req.path)));
    });
}

} // namespace velmora::devserver
