#include "cli/DuplicatesOutput.h"

#include "cli/ContactText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cardolin::cli {

QString DuplicateGroupsText(const TQorContacts &contacts, const std::vector<DuplicateGroup> &groups)
{
    QStringList paragraphs;
    for (const DuplicateGroup &group : groups) {
        QString paragraph = DuplicateReasonWords(group.reasons).join(QStringLiteral(", ")) + u'\n';
        for (const TContactData *contact : group.contacts)
            paragraph += QStringLiteral("  %1 (%2)\n").arg(ListName(contacts, *contact), contact->Uid);
        paragraphs.append(paragraph);
    }
    return paragraphs.join(u'\n');
}

QString DuplicateGroupsJson(const TQorContacts &contacts, const std::vector<DuplicateGroup> &groups)
{
    QJsonArray array;
    for (const DuplicateGroup &group : groups) {
        QJsonArray members;
        for (const TContactData *contact : group.contacts)
            members.append(QJsonObject{{QStringLiteral("uid"), contact->Uid},
                                       {QStringLiteral("name"), ListName(contacts, *contact)}});
        array.append(
            QJsonObject{{QStringLiteral("reasons"), QJsonArray::fromStringList(DuplicateReasonWords(group.reasons))},
                        {QStringLiteral("contacts"), members}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace cardolin::cli
