#include "app/dialogs/ContactPhotoBox.h"

#include "contacts/ContactData.h"
#include "contacts/PhotoStore.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace cardolin::app {

namespace {

constexpr int kPictureSide = 112;

// The one local file of a drag, "" when it carries none or several.
QString DraggedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return {};
    return mime->urls().first().toLocalFile();
}

} // namespace

ContactPhotoBox::ContactPhotoBox(QWidget *parent)
    : QWidget(parent), m_picture(new QLabel), m_change(new QPushButton(tr("Change…"))),
      m_remove(new QPushButton(tr("Remove")))
{
    setObjectName(QStringLiteral("PhotoBox"));
    m_picture->setObjectName(QStringLiteral("PictureImage"));
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setFixedSize(kPictureSide, kPictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setWordWrap(true);
    m_change->setObjectName(QStringLiteral("PhotoChangeButton"));
    m_remove->setObjectName(QStringLiteral("PhotoRemoveButton"));
    m_change->setToolTip(tr("Choose an image file, or drop one on the photo"));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_change);
    buttons->addWidget(m_remove);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    ChooseFile = [](QWidget *owner) {
        return QFileDialog::getOpenFileName(owner, tr("Choose a Photo"), QString(),
                                            tr("Images (*.jpg *.jpeg *.png *.gif *.webp);;All files (*)"));
    };
    ShowRefusal = [this](const QString &message) { QMessageBox::warning(this, tr("Photo"), message); };
    connect(m_change, &QPushButton::clicked, this, [this] {
        if (const QString path = ChooseFile(this); !path.isEmpty())
            SetImageFile(path);
    });
    connect(m_remove, &QPushButton::clicked, this, &ContactPhotoBox::Remove);
    setAcceptDrops(true);
    ShowPhoto();
}

void ContactPhotoBox::Load(const TContactData &contact, const QByteArray &kept)
{
    // A photo waiting in the record wins over the kept one, which the record
    // may also have let go.
    m_shown = !contact.Photo.isEmpty() ? contact.Photo : contact.PhotoRemoved ? QByteArray() : kept;
    m_changed = false;
    ShowPhoto();
}

void ContactPhotoBox::Store(TContactData &contact) const
{
    if (!m_changed)
        return;
    contact.Photo = m_shown;
    // A new photo replaces the kept one when it is kept; none removes it.
    contact.PhotoRemoved = m_shown.isEmpty();
}

void ContactPhotoBox::SetEditable(bool editable)
{
    m_editable = editable;
    setAcceptDrops(editable);
    UpdateButtons();
}

bool ContactPhotoBox::SetImageFile(const QString &path)
{
    // Measured before it is read: a huge file is refused without loading it.
    const QFileInfo info(path);
    if (info.size() > kMaxPhotoBytes) {
        ShowRefusal(tr("\"%1\" is larger than %2 MiB and cannot be a contact's photo.")
                        .arg(info.fileName())
                        .arg(kMaxPhotoBytes / (1024 * 1024)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowRefusal(tr("\"%1\" cannot be read: %2").arg(info.fileName(), file.errorString()));
        return false;
    }
    const QByteArray bytes = file.read(kMaxPhotoBytes + 1);
    const TPhotoCheck check = CheckPhoto(bytes);
    if (!check.ok) {
        ShowRefusal(tr("\"%1\" cannot be a contact's photo: %2").arg(info.fileName(), check.error));
        return false;
    }
    m_shown = bytes;
    m_changed = true;
    ShowPhoto();
    return true;
}

void ContactPhotoBox::Remove()
{
    if (m_shown.isEmpty())
        return;
    m_shown.clear();
    m_changed = true;
    ShowPhoto();
}

void ContactPhotoBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_editable && !DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ContactPhotoBox::dropEvent(QDropEvent *event)
{
    const QString path = DraggedFile(event->mimeData());
    if (!m_editable || path.isEmpty())
        return;
    event->acceptProposedAction();
    SetImageFile(path);
}

void ContactPhotoBox::ShowPhoto()
{
    QImage image;
    if (!m_shown.isEmpty() && CheckPhoto(m_shown).ok) // never decode what claims to be huge
        image = DecodePhoto(m_shown);
    if (image.isNull()) {
        m_picture->setPixmap({});
        m_picture->setText(m_shown.isEmpty() ? tr("No photo") : tr("The photo cannot be shown"));
    } else {
        m_picture->setPixmap(
            QPixmap::fromImage(image.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    UpdateButtons();
}

void ContactPhotoBox::UpdateButtons()
{
    m_change->setEnabled(m_editable);
    m_remove->setEnabled(m_editable && !m_shown.isEmpty());
}

} // namespace cardolin::app
