#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace cardolin {
struct TContactData;
}

namespace cardolin::app {

// The contact's photo, large, with Change… and Remove, and a place to drop
// an image file. What the user does stays here until Store puts it in the
// record as a photo waiting to be kept (or the kept one to go), so that it
// is applied with the book and undone like any other change.
class ContactPhotoBox : public QWidget
{
    Q_OBJECT

public:
    explicit ContactPhotoBox(QWidget *parent = nullptr);

    // kept: the photo beside the book for this contact, empty when none.
    void Load(const TContactData &contact, const QByteArray &kept);
    // Leaves the record alone unless the user changed the photo.
    void Store(TContactData &contact) const;
    void SetEditable(bool editable);

    // The image in the file becomes the photo; a refused one leaves the
    // photo as it was and says why. False when refused or unreadable.
    bool SetImageFile(const QString &path);
    void Remove();
    // The photo shown, empty when none.
    const QByteArray &Photo() const { return m_shown; }

    // The file dialog of Change…; tests answer it without a screen.
    std::function<QString(QWidget *parent)> ChooseFile;
    // How a refusal reaches the user; a message box unless replaced.
    std::function<void(const QString &message)> ShowRefusal;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void ShowPhoto();
    void UpdateButtons();

    QLabel *m_picture;
    QPushButton *m_change;
    QPushButton *m_remove;
    QByteArray m_shown;
    bool m_changed = false;
    bool m_editable = true;
};

} // namespace cardolin::app
