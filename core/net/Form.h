#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace velmora {

// The fields of one request: text fields, and file parts (pictures as PNG). Encoded as a
// URL-encoded form when it holds text only, as multipart/form-data (RFC 7578) otherwise.
class Form {
public:
    struct Field {
        QString name;
        QByteArray value; // UTF-8 text, or the file's bytes
        QString fileName; // empty for a text field
        QByteArray mimeType; // of a file part
        bool isFile() const { return !fileName.isEmpty(); }
    };

    struct Encoded {
        QByteArray contentType;
        QByteArray body;
    };

    void AddField(const QString& name, const QString& value);
    void AddField(const QString& name, int value);
    void AddBinaryData(
        const QString& name, const QByteArray& contents, const QString& fileName, const QByteArray& mimeType);
    // The picture as PNG, content type image/png. A null picture adds nothing.
    void AddPicture(const QString& name, const QImage& picture, const QString& fileName);

    const QList<Field>& fields() const { return m_fields; }
    bool hasFiles() const;
    bool isEmpty() const { return m_fields.isEmpty(); }

    Encoded encode() const;

    static QByteArray EncodePng(const QImage& picture);

private:
    Encoded encodeUrl() const;
    Encoded encodeMultipart() const;
    QList<Field> m_fields;
};

// The logged-in user's and association's ids, as most calls begin.
void addUserAndAssociation(Form& form);
// The logged-in user's and selected property's ids, as the resident's own calls begin.
void addUserAndProperty(Form& form);

} // namespace velmora
