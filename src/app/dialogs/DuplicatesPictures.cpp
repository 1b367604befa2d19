#include "app/dialogs/DuplicatesPictures.h"

#include "app/WidgetPictures.h"
#include "app/dialogs/DuplicatesDialog.h"
#include "app/dialogs/DuplicatesReview.h"
#include "contacts/ContactFields.h"
#include "contacts/QorContacts.h"

#include <QDir>
#include <QListWidget>
#include <QTableWidget>

namespace cardolin::app {

namespace {

// "Field=value; ..." with the record's own field names.
void AddSample(TQorContacts &book, const char *fields, int createdYear)
{
    TContactData *contact = book.CreateContactData();
    for (const QString &pair : QString::fromUtf8(fields).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (const ContactField *field = FindContactField(pair.left(equals).trimmed()))
            FieldRef<QString>(*contact, *field) = pair.mid(equals + 1).trimmed();
    }
    contact->Created = contact->Modified = DateToSerial(QDate(createdYear, 3, 1));
}

} // namespace

int SaveDuplicatesDialogPictures(const QString &folder)
{
    QDir().mkpath(folder);
    TQorContacts book;
    AddSample(book,
              "FirstName=Anna; LastName=Weber; PersonalEmail=anna.weber@example.org; "
              "PersonalMobilePhone=+49 170 1234567; HomeCity=Berlin; HomeCountryRegion=Germany; Company=Nordlicht",
              2018);
    AddSample(book,
              "FirstName=Weber,; LastName=Anna; WorkEmail=Anna.Weber@EXAMPLE.org; JobTitle=Lead Engineer; "
              "Company=Nordlicht GmbH; WorkPhone=+49 30 5550100; WorkCountryRegion=Germany; HomeCity=Potsdam",
              2021);
    AddSample(book,
              "FirstName=A.; LastName=Weber; PersonalMobilePhone=0170 / 123 45 67; HomeCountryRegion=Germany; "
              "HomeCity=Berlin",
              2023);
    AddSample(book, "FirstName=Johannes; LastName=Schmidt; Company=Nordlicht GmbH; WorkPhone=030 5550100", 2019);
    AddSample(book, "FirstName=Johannes; LastName=Schmitt; Company=Nordlicht GmbH; JobTitle=Sales", 2020);
    AddSample(book, "FirstName=Marta; LastName=Kowalska; HomeCity=Kraków; PersonalEmail=marta@example.pl", 2017);
    AddSample(book, "FirstName=Marta; LastName=Kowalski; HomeCity=Krakow; HomePhone=+48 12 345 67 89", 2022);
    AddSample(book, "FirstName=Eva; LastName=Lang; Company=Nordlicht GmbH; WorkPhone=030/5550100", 2020);

    DismissedDuplicates dismissed;
    DuplicatesReview review(book, dismissed);
    review.Find();
    DuplicatesDialog dialog(review);
    // As a user half-way through: one value taken from the older contact.
    if (const int row = dialog.RowOfField(QStringLiteral("HomeCity")); row >= 0)
        dialog.FieldTable()->item(row, 0)->setCheckState(Qt::Checked);
    return SaveWidgetPicture(dialog, QDir(folder).filePath(QStringLiteral("find-duplicates.png"))) ? 0 : 1;
}

} // namespace cardolin::app
