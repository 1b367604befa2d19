#pragma once

#include "contacts/ContactData.h"

#include <QFlags>
#include <QSet>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace cardolin {

class TQorContacts;
class TQorRegistryEnhanced;

// Why contacts look like the same person.
enum class DuplicateReason : unsigned {
    Email = 0x1,
    Phone = 0x2,
    Name = 0x4,
    SimilarName = 0x8,
};
Q_DECLARE_FLAGS(DuplicateReasons, DuplicateReason)

// "email", "phone", "name", "similar-name", in that order.
QStringList DuplicateReasonWords(DuplicateReasons reasons);

struct DuplicateGroup
{
    DuplicateReasons reasons;
    std::vector<TContactData *> contacts; // in book order
};

// Pairs of contacts the user said are different people, by Uid, in either order.
class DismissedDuplicates
{
public:
    void Add(const QString &uidA, const QString &uidB);
    bool Contains(const QString &uidA, const QString &uidB) const;
    bool IsEmpty() const { return m_pairs.isEmpty(); }
    // One pair a line, the Uids apart by a tab, as the settings keep them.
    QStringList ToLines() const;
    static DismissedDuplicates FromLines(const QStringList &lines);

private:
    static QString Key(const QString &uidA, const QString &uidB);
    QSet<QString> m_pairs;
};

// The pairs kept in the program's settings.
DismissedDuplicates ReadDismissedDuplicates(const TQorRegistryEnhanced &registry);
bool WriteDismissedDuplicates(TQorRegistryEnhanced &registry, const DismissedDuplicates &dismissed);

struct DuplicateSearchOptions
{
    // The country of numbers without a code whose location names none; empty
    // means the system's own.
    QString homeCountry;
    const DismissedDuplicates *dismissed = nullptr;
};

// The groups of likely duplicates among the records, in the order of their first
// member. Works through indexes, so a large book costs about linear time.
std::vector<DuplicateGroup> FindDuplicates(std::span<TContactData *const> contacts,
                                           const DuplicateSearchOptions &options = {});
std::vector<DuplicateGroup> FindDuplicates(const TQorContacts &book, const DuplicateSearchOptions &options = {});

// The forms that are compared; empty when there is nothing to compare.
QString DuplicateEmailKey(const QString &email);
// Digits with the country code first: "+491701234567" for "0170 123 45 67" in
// Germany; country is the number's location, homeCountry the fallback.
QString DuplicatePhoneKey(const QString &number, const QString &country, const QString &homeCountry);
// Folded for case and accents, words sorted, middle initials left out.
QString DuplicateNameKey(const TContactData &contact);
// The country of the system's locale, as the country table names it.
QString SystemCountryName();

} // namespace cardolin

Q_DECLARE_OPERATORS_FOR_FLAGS(cardolin::DuplicateReasons)
