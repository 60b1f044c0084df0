#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora::devserver {

// The pictures the server hands out: files in one folder (beside the database unless --media
// says otherwise), served without token at http://127.0.0.1:PORT/media/<name>.
//
// The database holds names relative to the folder ("demo/casa-olivo.png",
// "users/7-3f9c2a1b0d4e.png"); answers carry absolute addresses built from them with the port
// the server listens on, so a database keeps working whatever port the next run gets.
class MediaStore {
public:
    explicit MediaStore(QString directory);

    const QString& directory() const { return m_directory; }

    // http://127.0.0.1:PORT/media/ — set once the port is bound, before the first request.
    void setBaseUrl(QString url) { m_baseUrl = std::move(url); }
    const QString& baseUrl() const { return m_baseUrl; }

    // The address of a stored name: empty stays empty, an absolute http(s) address stays as it
    // is, anything else is a name in this folder.
    QString address(const QString& storedName) const;

    // Writes the bytes under a name of the server's choosing in the subfolder:
    // "<folder>/<prefix>-<12 random hex digits>.png". Returns the stored name; throws
    // std::runtime_error when the file cannot be written.
    QString storePicture(const QString& folder, const QString& prefix, const QByteArray& png) const;

    // Removes a picture stored by storePicture() in that folder under that prefix; any other
    // name (a demo picture, an address) is left alone.
    void removePicture(const QString& folder, const QString& prefix, const QString& storedName) const;

    // Removes every picture stored by storePicture() in the folder (for --reset).
    void removeAllPictures(const QString& folder) const;

    // The file a request for /media/<name> may read: only names made of plain segments
    // ([A-Za-z0-9][A-Za-z0-9._-]*, so no "." or ".."), ending in ".png", of an existing regular
    // file whose real path is inside the folder. nullopt for anything else.
    std::optional<QString> fileFor(const QString& name) const;

    // Pictures above this size are refused on upload.
    static constexpr qsizetype kMaxPictureBytes = 5 * 1024 * 1024;
    // A picture's width and height must be in 1..kMaxPictureSide, and it may hold at most
    // kMaxPicturePixels pixels (a 12-megapixel photo).
    static constexpr int kMaxPictureSide = 4096;
    static constexpr qint64 kMaxPicturePixels = 12'000'000;

private:
    QString m_directory; // absolute
    QString m_baseUrl;
};

// True when the bytes are a PNG picture that decodes, of at most kMaxPictureBytes, with sides
// within kMaxPictureSide and at most kMaxPicturePixels pixels.
bool isAcceptablePng(const QByteArray& bytes);

// Decodes the uploaded pictures of a request up front, outside any database lock. While it lives,
// isAcceptablePng() on these same bytes (or a copy sharing them) on this thread answers with the
// verdict found here instead of decoding again, so handlers that check a picture while holding
// the database do not hold it for the decoding.
class PrecheckedPictures {
public:
    template <class Files> explicit PrecheckedPictures(const Files& files)
    {
        for (const auto& file : files)
            precheck(file.content);
    }
    ~PrecheckedPictures();
    PrecheckedPictures(const PrecheckedPictures&) = delete;
    PrecheckedPictures& operator=(const PrecheckedPictures&) = delete;

private:
    static void precheck(const QByteArray& bytes);
};

// The subfolder of the users' uploaded profile pictures.
inline const QString kUserPictureFolder = QStringLiteral("users");
// The subfolder of the photos attached to residents' permanent access codes.
inline const QString kAccessPictureFolder = QStringLiteral("access");
// The subfolder of the identity and plates photos the guard station takes at the gate.
inline const QString kGatePictureFolder = QStringLiteral("gate");

// <directory of the database>/media
QString defaultMediaDirectory(const QString& dbPath);

} // namespace velmora::devserver
