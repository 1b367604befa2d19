#include "contacts/PhotoStore.h"

#include "platform/FileSystem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QUrl>

#include <array>

namespace cardolin {

namespace {

using namespace Qt::StringLiterals;

// Qt's format names of the pictures kept, with the extension each is kept under.
struct KeptFormat
{
    QByteArrayView qtName;
    QLatin1StringView extension;
};
constexpr std::array<KeptFormat, 4> kKeptFormats{{
    {"jpeg", "jpg"_L1},
    {"png", "png"_L1},
    {"gif", "gif"_L1},
    {"webp", "webp"_L1},
}};

// Room for one decoded 8000 x 8000 picture at four bytes a pixel.
constexpr int kDecodeLimitMiB = 256;
// File names stay well under the usual 255-byte limit.
constexpr qsizetype kMaxStemLength = 200;

TPhotoCheck Refused(const QString &error)
{
    return {false, {}, error};
}

QString NotAPicture()
{
    return u"The file is not a picture Cardolin can show (JPEG, PNG, GIF or WebP)."_s;
}

QString Damaged()
{
    return u"The picture is damaged or cut short."_s;
}

// Some decoders fill a cut-short picture with grey and call it a success, so
// the end of the file is looked at too: a JPEG ends its last scan with an end
// marker (one inside a scan would be byte-stuffed), a PNG has its IEND chunk,
// a GIF its trailer byte (trailing bytes some tools add are tolerated).
bool EndsComplete(QByteArrayView format, const QByteArray &bytes)
{
    if (format == "jpeg") {
        const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
        return end >= 0 && end > bytes.lastIndexOf("\xFF\xDA");
    }
    if (format == "png")
        return bytes.lastIndexOf("IEND") >= 0;
    if (format == "gif")
        return bytes.lastIndexOf(char(0x3B)) > 12;
    return true;
}

QString StemOf(const QString &uid)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(uid, {}, "."));
}

QString UidOf(const QString &stem)
{
    return QUrl::fromPercentEncoding(stem.toLatin1());
}

bool IsKeptExtension(QStringView extension)
{
    return std::any_of(kKeptFormats.begin(), kKeptFormats.end(),
                       [&](const KeptFormat &format) { return extension == format.extension; });
}

} // namespace

TPhotoCheck CheckPhoto(const QByteArray &bytes)
{
    if (bytes.size() > kMaxPhotoBytes)
        return Refused(u"The picture is larger than 10 MiB."_s);
    if (bytes.isEmpty())
        return Refused(NotAPicture());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    const auto kept = std::find_if(kKeptFormats.begin(), kKeptFormats.end(),
                                   [&](const KeptFormat &known) { return known.qtName == format; });
    if (kept == kKeptFormats.end())
        return Refused(NotAPicture());
    const QSize size = reader.size();
    if (!size.isValid())
        return Refused(Damaged());
    if (size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide)
        return Refused(u"The picture is larger than %1 × %1 pixels."_s.arg(kMaxPhotoSide));
    reader.setAllocationLimit(kDecodeLimitMiB);
    const QImage image = reader.read();
    if (image.isNull() || !EndsComplete(format, bytes))
        return Refused(Damaged());
    return {true, QString(kept->extension), {}};
}

QImage DecodePhoto(const QByteArray &bytes)
{
    return DecodePhoto(bytes, QSize());
}

QImage DecodePhoto(const QByteArray &bytes, const QSize &cover)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPhotoBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide)
        return {};
    reader.setAllocationLimit(kDecodeLimitMiB);
    if (cover.isValid())
        reader.setScaledSize(size.scaled(cover, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

QString PhotoSubtype(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return u"jpeg"_s;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return u"png"_s;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return u"gif"_s;
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return u"webp"_s;
    return {};
}

TPhotoStore::TPhotoStore(const QString &bookFile) : m_folder(FolderFor(bookFile))
{}

QString TPhotoStore::FolderFor(const QString &bookFile)
{
    if (bookFile.isEmpty())
        return {};
    const QFileInfo book(bookFile);
    return book.absoluteDir().filePath(book.completeBaseName() + u".photos"_s);
}

void TPhotoStore::List() const
{
    if (m_listed)
        return;
    m_listed = true;
    m_uids.clear();
    m_files.clear();
    if (m_folder.isEmpty())
        return;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const qsizetype dot = name.indexOf(u'.');
        if (dot <= 0 || !IsKeptExtension(QStringView(name).mid(dot + 1)))
            continue; // temporaries and strangers
        const QString uid = UidOf(name.left(dot));
        m_uids.insert(uid);
        m_files.insert(uid, name);
    }
}

const QSet<QString> &TPhotoStore::Uids() const
{
    List();
    return m_uids;
}

QString TPhotoStore::FileOf(const QString &uid) const
{
    List();
    const auto it = m_files.constFind(uid);
    return it == m_files.cend() ? QString() : QDir(m_folder).filePath(*it);
}

QByteArray TPhotoStore::Read(const QString &uid, QString *error) const
{
    const QString path = FileOf(uid);
    if (path.isEmpty())
        return {};
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxPhotoBytes + 1);
    QString problem;
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        problem = file.errorString();
    else if (bytes.size() > kMaxPhotoBytes)
        problem = u"The picture is larger than 10 MiB."_s;
    if (problem.isEmpty())
        return bytes;
    if (error)
        *error = problem;
    return {};
}

void TPhotoStore::Forget(const QString &uid)
{
    m_uids.remove(uid);
    m_files.remove(uid);
}

bool TPhotoStore::Write(const QString &uid, const QByteArray &image, QString &error, const TPhotoCheck *checked)
{
    if (!IsOpen() || uid.isEmpty()) {
        error = u"The contact has no place for a photo."_s;
        return false;
    }
    const QString stem = StemOf(uid);
    if (stem.size() > kMaxStemLength) {
        error = u"The contact's Uid is too long to name its photo file."_s;
        return false;
    }
    const TPhotoCheck check = checked ? *checked : CheckPhoto(image);
    if (!check.ok) {
        error = check.error;
        return false;
    }
    if (!platform::MakePrivateFolder(m_folder)) {
        error = u"The folder %1 could not be created."_s.arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    List();
    const QString name = stem + u'.' + check.extension;
    QString reason;
    platform::SaveOptions options;
    options.link = platform::AtLink::Replace;
    options.ownerOnly = true;
    options.error = &reason;
    if (!platform::SaveFile(QDir(m_folder).filePath(name), image, options)) {
        error = u"The photo could not be written: %1"_s.arg(reason);
        return false;
    }
    // A picture of another format replaced this one.
    const QString previous = m_files.value(uid);
    if (!previous.isEmpty() && previous != name)
        QFile::remove(QDir(m_folder).filePath(previous));
    m_uids.insert(uid);
    m_files.insert(uid, name);
    return true;
}

bool TPhotoStore::Remove(const QString &uid, QString &error)
{
    const QString path = FileOf(uid);
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.remove() && QFileInfo::exists(path)) {
        error = u"The photo could not be removed: %1"_s.arg(file.errorString());
        return false;
    }
    Forget(uid);
    return true;
}

int TPhotoStore::RemoveAllBut(const QSet<QString> &keep)
{
    List();
    int removed = 0;
    const QSet<QString> uids = m_uids;
    for (const QString &uid : uids) {
        QString ignored;
        if (!keep.contains(uid) && Remove(uid, ignored))
            ++removed;
    }
    return removed;
}

bool TPhotoStore::Relocate(const QString &oldBookFile, const QString &newBookFile, QString &error)
{
    const QString from = FolderFor(oldBookFile), to = FolderFor(newBookFile);
    if (!QFileInfo(from).isDir() || from == to)
        return true;
    if (platform::MoveFile(from, to, platform::MoveMode::KeepExisting))
        return true;
    // Another file system, or photos already there: file by file, ours win.
    if (!platform::MakePrivateFolder(to)) {
        error = u"The folder %1 could not be created."_s.arg(QDir::toNativeSeparators(to));
        return false;
    }
    const QStringList names = QDir(from).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (!platform::MoveFile(QDir(from).filePath(name), QDir(to).filePath(name),
                                platform::MoveMode::ReplaceExisting)) {
            error = u"The photo %1 could not be moved."_s.arg(QDir::toNativeSeparators(QDir(from).filePath(name)));
            return false;
        }
    QDir().rmdir(from);
    return true;
}

} // namespace cardolin
