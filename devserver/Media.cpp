/*
 * Stores uploaded pictures under random names in one folder, finds the file a request may read,
 * and judges whether uploaded bytes are a usable PNG. storePicture() does not look at the bytes,
 * so a caller runs isAcceptablePng() first. The verdicts of PrecheckedPictures live in a
 * thread-local table and help only on the thread that made them. The two remove functions match
 * file names against the pattern storePicture() writes and leave others alone.
 */
#include "Media.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <openssl/rand.h>

#include <stdexcept>

namespace velmora::devserver {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr int kMaxSegments = 4;

bool isPlainSegment(const QString& segment)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return segment.size() <= 128 && plain.match(segment).hasMatch();
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    // Unsigned bytes, widened before the shift, keep a first byte of 0x80 or more from turning
    // negative. The caller makes sure that four bytes exist at the offset.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The server's picture names: <prefix>-<12 hex digits>.png
QRegularExpression storedNamePattern(const QString& prefix)
{
    // The prefix is escaped and followed by the hyphen, so prefix 7 matches 7-3f9c2a1b0d4e.png but
    // not a name that begins with 70-.
    return QRegularExpression(
        QStringLiteral("^%1-[0-9a-f]{12}\\.png$")
            .arg(prefix.isEmpty() ? QStringLiteral("[A-Za-z0-9]+") : QRegularExpression::escape(prefix)));
}

QString randomHex(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), bytes) != 1)
        throw std::runtime_error("no random bytes");
    return QString::fromLatin1(random.toHex());
}

} // namespace

MediaStore::MediaStore(QString directory)
    : m_directory(QDir(directory).absolutePath())
{
}

QString MediaStore::address(const QString& storedName) const
{
    if (storedName.isEmpty())
        return storedName;
    if (storedName.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || storedName.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return storedName;
    return m_baseUrl + storedName;
}

QString MediaStore::storePicture(const QString& folder, const QString& prefix, const QByteArray& png) const
{
    if (!isPlainSegment(folder) || !isPlainSegment(prefix))
        throw std::runtime_error("bad picture folder or prefix");
    QDir dir(m_directory);
    if (!dir.mkpath(folder))
        throw std::runtime_error("cannot create the media folder");
    const QString name = folder + QLatin1Char('/') + prefix + QLatin1Char('-') + randomHex(6) + QStringLiteral(".png");
    QSaveFile file(dir.filePath(name));
    // QSaveFile writes to a temporary file and commit() renames it into place, so a request does
    // not read half a picture; commit() is reached only when every byte was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        throw std::runtime_error("cannot write the picture");
    return name;
}

void MediaStore::removePicture(const QString& folder, const QString& prefix, const QString& storedName) const
{
    const QString head = folder + QLatin1Char('/');
    if (!storedName.startsWith(head))
        return;
    if (!storedNamePattern(prefix).match(storedName.mid(head.size())).hasMatch())
        return;
    QFile::remove(QDir(m_directory).filePath(storedName));
}

void MediaStore::removeAllPictures(const QString& folder) const
{
    if (!isPlainSegment(folder))
        return;
    QDir dir(QDir(m_directory).filePath(folder));
    const QRegularExpression ours = storedNamePattern(QString());
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (ours.match(entry).hasMatch())
            dir.remove(entry);
    }
}

std::optional<QString> MediaStore::fileFor(const QString& name) const
{
    if (!name.endsWith(QLatin1String(".png")))
        return std::nullopt;
    const QStringList segments = name.split(QLatin1Char('/'));
    if (segments.size() > kMaxSegments)
        return std::nullopt;
    for (const QString& segment : segments) {
        if (!isPlainSegment(segment))
            return std::nullopt;
    }
    // Plain segments cannot climb out; a link inside the folder still could.
    const QString root = QFileInfo(m_directory).canonicalFilePath();
    const QFileInfo file(QDir(m_directory).filePath(name));
    const QString real = file.canonicalFilePath();
    // The slash after the root keeps a sibling folder such as media-old from passing as media.
    // canonicalFilePath() is empty for a file that does not exist.
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return std::nullopt;
    return real;
}

namespace {

// The verdicts of the request being served on this thread, by the address of the bytes.
thread_local QHash<const char*, std::pair<qsizetype, bool>> t_verdicts;

bool decodesAsAcceptablePng(const QByteArray& bytes)
{
    // Signature, then the IHDR chunk (length 13) with width and height.
    if (bytes.size() > MediaStore::kMaxPictureBytes || bytes.size() < 8 + 8 + 13 || !bytes.startsWith(kPngSignature))
        return false;
    if (bigEndian32(bytes, 8) != 13 || bytes.mid(12, 4) != "IHDR")
        return false;
    // Checked before decoding, so a small file that claims a huge picture costs no memory for it.
    // 4000 x 3000 is exactly 12,000,000 pixels and passes; 4096 x 4096 is refused although each
    // side alone is allowed.
    const quint32 width = bigEndian32(bytes, 16);
    const quint32 height = bigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > quint32(MediaStore::kMaxPictureSide)
        || height > quint32(MediaStore::kMaxPictureSide) || qint64(width) * height > MediaStore::kMaxPicturePixels)
        return false;
    // The rest must decode too: a signature in front of anything else is not a picture.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    return !image.isNull() && image.width() == int(width) && image.height() == int(height);
}

} // namespace

bool isAcceptablePng(const QByteArray& bytes)
{
    // A copy that shares its data has the same address and is found; one that has been detached is
    // decoded again.
    const auto known = t_verdicts.constFind(bytes.constData());
    if (known != t_verdicts.constEnd() && known->first == bytes.size())
        return known->second;
    return decodesAsAcceptablePng(bytes);
}

void PrecheckedPictures::precheck(const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        t_verdicts.insert(bytes.constData(), { bytes.size(), decodesAsAcceptablePng(bytes) });
}

// Clears the thread's whole table, so a second object ending inside the first takes the first
// one's verdicts too. It must end before the bytes are freed or changed: a new buffer at the same
// address and of the same size would get the old verdict.
PrecheckedPictures::~PrecheckedPictures()
{
    t_verdicts.clear();
}

QString defaultMediaDirectory(const QString& dbPath)
{
    return QFileInfo(dbPath).absoluteDir().filePath(QStringLiteral("media"));
}

} // namespace velmora::devserver
