// The association's document folders, their documents (small PDF files the server writes itself)
// and the folders that staff create.

#include "ApiRegistry.h"
#include "CommunityData.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Log.h"
#include "Schema.h"
#include "SeedData.h"
#include "ServerContext.h"

#include "community/records/DocumentRecords.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <httplib.h>

namespace velmora::devserver {

namespace {

// The demo documents: the file name each is served under, its title and its lines.
struct DemoDocument {
    // The three members point at string literals, so nothing here owns or frees text. The file
    // name is also the lookup key of demoDocumentPdf and the value that the seeded rows store.
    const char* file;
    const char* title;
    QList<const char*> lines;
};

const QList<DemoDocument>& demoDocuments()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for every caller.
    static const QList<DemoDocument> documents {
        { "reglamento-interno.pdf", "Reglamento interno",
            { "1. El horario de las areas comunes es de 7:00 a 22:00.", "2. Las mascotas pasean con correa.",
                "3. La musica se mantiene a volumen moderado despues de las 22:00.",
                "4. Los visitantes se registran en la caseta de vigilancia." } },
        { "acta-asamblea.pdf", "Acta de la asamblea general",
            { "Asistentes: 38 de 52 propiedades.", "Acuerdo 1: se aprueba el presupuesto anual.",
                "Acuerdo 2: se renueva el contrato de vigilancia.", "Acuerdo 3: la alberca abre los lunes." } },
        { "estado-financiero.pdf", "Estado financiero del trimestre",
            { "Ingresos por cuotas: 412,000.00", "Gastos de mantenimiento: 265,300.00",
                "Fondo de reserva: 98,700.00" } },
        { "calendario-mantenimiento.pdf", "Calendario de mantenimiento",
            { "Enero: poda de arboles.", "Marzo: pintura de la caseta.", "Junio: limpieza de cisternas.",
                "Septiembre: revision del alumbrado." } },
    };
    return documents;
}

// A text written as a PDF string: the delimiters and the backslash escaped.
QByteArray pdfString(const QByteArray& text)
{
    // The surrounding parentheses delimit the string in PDF syntax, so a bare one inside the text
    // could end it early. For example, a(b) becomes (a\(b\)).
    QByteArray out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

// A one-page PDF (A4, Helvetica) with a title and its lines, its cross-reference table exact.
QByteArray renderPdf(const DemoDocument& document)
{
    // The page's drawing commands are built first because object 5 must state their exact byte
    // length. PDF coordinates start at the bottom left, so the title at 780 sits near the top of
    // the 842-point page.
    QByteArray content = "BT /F1 20 Tf 56 780 Td " + pdfString(document.title) + " Tj ET\n";
    // Each line is its own text block with an absolute position, stepping down 22 points: four
    // lines land at 740, 718, 696 and 674. Nothing wraps or starts a new page, so a document needs
    // few, short lines, above the footer at 60.
    int y = 740;
    for (const char* line : document.lines) {
        content += "BT /F1 12 Tf 56 " + QByteArray::number(y) + " Td " + pdfString(line) + " Tj ET\n";
        y -= 22;
    }
    content += "BT /F1 9 Tf 56 60 Td (Residencial Las Palmas - documento de demostracion) Tj ET\n";
    // The position in this list is the object number: index 0 becomes "1 0 obj", and references
    // such as "5 0 R" rely on it. Inserting or reordering an entry means renumbering those
    // references. The two page literals have no comma between them, so they join into one object.
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >>"
        " /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    // The offsets below are byte positions from the start of the file, so everything has to be
    // appended to this same buffer in order. This header takes 9 bytes, which makes the first
    // recorded offset 9.
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table counts one entry more than the list, because object 0 is the reserved head of the
    // free list: five objects give "0 6" here and /Size 6 in the trailer.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // The format fixes each entry at 20 bytes, hence the zero padding to ten digits and the space
    // before the line break. Offset 9 is written as 0000000009.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Where the documents are served: beside the media folder's address, under /documents/.
QString documentAddress(const MediaStore& media, const QString& file)
{
    // A stored file that is already a full web address is returned untouched; only bare names get
    // the server's own base.
    if (file.startsWith(QLatin1String("http://")) || file.startsWith(QLatin1String("https://")))
        return file;
    QString base = media.baseUrl();
    // The pattern is anchored at the end, so only a final /media or /media/ is swapped and an
    // earlier "media" in the address stays. Both forms end up with the slash that the file name
    // needs.
    base.replace(QRegularExpression(QStringLiteral("/media/?$")), QStringLiteral("/documents/"));
    return base + file;
}

// Administrators, secretaries and treasurers of the association keep its folders.
bool isStaff(Database::Session& s, qint64 userId, qint64 associationId)
{
    // json_each turns the roles array into one row per role, so a single matching role is enough,
    // whatever its position. The role must be held on a property of this same association; one
    // held elsewhere does not count.
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2 AND EXISTS (SELECT 1 FROM"
                             " json_each(up.roles) WHERE json_each.value IN ('Administrador', 'Secretario',"
                             " 'Finanzas'))");
    st.bindAll(userId, associationId);
    return st.step();
}

// Two queries build the tree: the folders first, then all their documents in one pass, instead of
// one query per folder. Folders without documents stay in the result with an empty list.
JsonList<FolderDocument> foldersOf(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    JsonList<FolderDocument> folders;
    folders.setPresent(true);
    // Maps a folder's id to its index in the list. An index stays correct while the list grows,
    // whereas a pointer to an element could dangle after an append.
    QHash<qint64, qsizetype> byId;
    Statement st = s.prepare("SELECT id, name, created_at FROM document_folders WHERE association_id = ?1"
                             " ORDER BY name COLLATE NOCASE, id");
    st.bind(1, associationId);
    while (st.step()) {
        FolderDocument folder;
        folder.Id = int(st.integer(0));
        folder.Name = st.text(1);
        // A date that cannot be parsed leaves a null QDateTime and the folder is still listed.
        folder.Datetime = json::parseDateTime(st.text(2)).value_or(QDateTime());
        folder.Documents.setPresent(true);
        // Must run before the append: the current size is the index this folder is about to take,
        // 0 for the first one.
        byId.insert(st.integer(0), folders.size());
        folders.append(folder);
    }
    Statement docs = s.prepare("SELECT d.id, d.folder_id, d.name, d.file, d.status, d.type FROM documents d JOIN"
                               " document_folders f ON f.id = d.folder_id WHERE f.association_id = ?1 ORDER BY d.id");
    docs.bind(1, associationId);
    while (docs.step()) {
        const auto at = byId.find(docs.integer(1));
        // Skips a document whose folder the first query did not return; dereferencing the end
        // iterator would be undefined.
        if (at == byId.end())
            continue;
        DocumentFile file;
        file.Id = int(docs.integer(0));
        file.Name = docs.text(2);
        file.Link = documentAddress(media, docs.text(3));
        file.Status = docs.text(4);
        file.Type = docs.text(5);
        folders[*at].Documents.append(file);
    }
    return folders;
}

} // namespace

void addDocumentEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId -> "listDocument": the folders with their documents.
    api.add(QStringLiteral("GetDocumentInFolder"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        // Checked before anything is read, so folders are listed to members only.
        if (!CommunityData::isMember(s, userId, association))
            throw Refusal::error(QStringLiteral("No perteneces a esta asociación"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Documentos"));
        Envelope::addJson(reply, QStringLiteral("listDocument"), foldersOf(s, association, req.context().media));
        return reply;
    });

    // idUser, AssociationId, NameFolder, FolderId: 0 creates a folder ("Created"), another Id
    // renames that folder of the association ("Updated"). Staff only.
    api.add(QStringLiteral("SaveFolder"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        const qint64 folderId = req.integer(QStringLiteral("FolderId"));
        // Trimmed before the checks, so a name made only of spaces counts as empty and is refused.
        const QString name = req.text(QStringLiteral("NameFolder")).trimmed();
        auto s = req.db().session();
        if (!isStaff(s, userId, association))
            throw Refusal::warning(QStringLiteral("Solo la administración puede crear carpetas"));
        if (name.isEmpty() || name.size() > 80)
            throw Refusal::warning(QStringLiteral("Escribe el nombre de la carpeta (hasta 80 caracteres)"));
        if (folderId == 0) {
            s.prepare("INSERT INTO document_folders (association_id, name, created_at) VALUES (?1, ?2, ?3)")
                .bindAll(association, name, utcNow())
                .run();
            return Envelope::success(QStringLiteral("Created"));
        }
        // The association is part of this lookup because the UPDATE below filters by id alone.
        // Without it, staff of one association could rename another's folder.
        Statement st = s.prepare("SELECT 1 FROM document_folders WHERE id = ?1 AND association_id = ?2");
        st.bindAll(folderId, association);
        if (!st.step())
            throw Refusal::error(QStringLiteral("La carpeta no existe"));
        s.prepare("UPDATE document_folders SET name = ?2 WHERE id = ?1").bindAll(folderId, name).run();
        return Envelope::success(QStringLiteral("Updated"));
    });
}

// The PDF is rendered anew on each call. Names are matched exactly, including case, and the empty
// result is what the route turns into a 404.
QByteArray demoDocumentPdf(const QString& file)
{
    for (const DemoDocument& document : demoDocuments()) {
        if (file == QLatin1String(document.file))
            return renderPdf(document);
    }
    return {};
}

void registerDocumentFiles(httplib::Server& server)
{
    // GET /documents/<name>: one of the demo documents, no token (as a link opened outside the
    // app would be); 404 for any other name.
    server.Get(R"(/documents/([A-Za-z0-9._-]+))", [](const httplib::Request& req, httplib::Response& res) {
        // The captured name is only compared with the fixed demo list and never used as a path on
        // disk.
        const QString name = QString::fromStdString(req.matches[1].str());
        const QByteArray pdf = demoDocumentPdf(name);
        if (pdf.isEmpty()) {
            res.status = 404;
            res.set_content("{\"error\":\"no such document\"}", "application/json");
            Log::request(QStringLiteral("GET /documents/%1 -> 404").arg(name));
            return;
        }
        res.status = 200;
        res.set_content(pdf.constData(), size_t(pdf.size()), "application/pdf");
        Log::request(QStringLiteral("GET /documents/%1 -> %2 bytes").arg(name).arg(pdf.size()));
    });
}

// Needs the association's row to exist already; without it, nothing is seeded and no error is
// raised.
void seedDocumentDemoData(Database::Session& s, const SeedOptions&)
{
    Statement find = s.prepare("SELECT id FROM associations WHERE name = ?1");
    find.bind(1, QStringLiteral("Residencial Las Palmas"));
    if (!find.step())
        return;
    const qint64 association = find.integer(0);
    {
        // Any folder of the association, even one created by staff, stops the seeding, so repeated
        // runs add no duplicates. The inner block ends this statement's life before the inserts
        // start.
        Statement st = s.prepare("SELECT 1 FROM document_folders WHERE association_id = ?1");
        st.bind(1, association);
        if (st.step())
            return; // seeded already
    }
    struct DemoFolder {
        const char* name;
        // The second value must equal a file name in demoDocuments, or the link handed to the
        // client answers 404. An empty list, as in the last folder, simply inserts no documents.
        QList<std::pair<const char*, const char*>> documents; // name, file
    };
    const QList<DemoFolder> folders {
        { "Reglamentos", { { "Reglamento interno", "reglamento-interno.pdf" } } },
        { "Actas de asamblea", { { "Acta de la asamblea general", "acta-asamblea.pdf" } } },
        { "Finanzas", { { "Estado financiero del trimestre", "estado-financiero.pdf" } } },
        { "Mantenimiento", { { "Calendario de mantenimiento", "calendario-mantenimiento.pdf" } } },
        { "Avisos anteriores", {} },
    };
    const QString now = utcNow();
    for (const DemoFolder& folder : folders) {
        s.prepare("INSERT INTO document_folders (association_id, name, created_at) VALUES (?1, ?2, ?3)")
            .bindAll(association, QString::fromUtf8(folder.name), now)
            .run();
        // Read right after the folder's insert and kept, since each document inserted below
        // produces a new last id.
        const qint64 id = s.lastInsertId();
        for (const auto& [name, file] : folder.documents)
            s.prepare(
                 "INSERT INTO documents (folder_id, name, file, status, type) VALUES (?1, ?2, ?3, 'Active', 'pdf')")
                .bindAll(id, QString::fromUtf8(name), QString::fromLatin1(file))
                .run();
    }
}

} // namespace velmora::devserver
