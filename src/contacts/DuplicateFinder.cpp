#include "contacts/DuplicateFinder.h"

#include "contacts/AccentFolding.h"
#include "contacts/QorContacts.h"
#include "contacts/ReferenceTables.h"
#include "support/QorRegistryEnhanced.h"

#include <QHash>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace cardolin {

QStringList DuplicateReasonWords(DuplicateReasons reasons)
{
    QStringList words;
    for (auto [reason, word] : {std::pair{DuplicateReason::Email, "email"},
                                {DuplicateReason::Phone, "phone"},
                                {DuplicateReason::Name, "name"},
                                {DuplicateReason::SimilarName, "similar-name"}})
        if (reasons.testFlag(reason))
            words.append(QString::fromLatin1(word));
    return words;
}

// ---- dismissed pairs ---------------------------------------------------------

QString DismissedDuplicates::Key(const QString &uidA, const QString &uidB)
{
    return uidA < uidB ? uidA + u'\t' + uidB : uidB + u'\t' + uidA;
}

void DismissedDuplicates::Add(const QString &uidA, const QString &uidB)
{
    if (!uidA.isEmpty() && !uidB.isEmpty() && uidA != uidB)
        m_pairs.insert(Key(uidA, uidB));
}

bool DismissedDuplicates::Contains(const QString &uidA, const QString &uidB) const
{
    return !m_pairs.isEmpty() && !uidA.isEmpty() && !uidB.isEmpty() && m_pairs.contains(Key(uidA, uidB));
}

QStringList DismissedDuplicates::ToLines() const
{
    QStringList lines(m_pairs.cbegin(), m_pairs.cend());
    lines.sort();
    return lines;
}

DismissedDuplicates DismissedDuplicates::FromLines(const QStringList &lines)
{
    DismissedDuplicates result;
    for (const QString &line : lines) {
        const QStringList uids = line.split(u'\t', Qt::SkipEmptyParts);
        if (uids.size() == 2)
            result.Add(uids[0], uids[1]);
    }
    return result;
}

namespace {
const QString kDismissedPath = QStringLiteral("Duplicates\\Not Duplicates");
}

DismissedDuplicates ReadDismissedDuplicates(const TQorRegistryEnhanced &registry)
{
    return DismissedDuplicates::FromLines(
        registry.GetValueDefault(kDismissedPath, QString()).toString().split(u'\n', Qt::SkipEmptyParts));
}

bool WriteDismissedDuplicates(TQorRegistryEnhanced &registry, const DismissedDuplicates &dismissed)
{
    return registry.SetValue(kDismissedPath, dismissed.ToLines().join(u'\n'));
}

// ---- the compared forms --------------------------------------------------------

namespace {

// How many leading digits of a number written for the country itself are its
// trunk prefix, which the international form leaves out: "0" in most of Europe,
// "1" in North America.
qsizetype TrunkPrefixLength(QStringView code, QStringView digits)
{
    if (code == u"+1")
        return digits.size() == 11 && digits.startsWith(u'1') ? 1 : 0;
    if (code == u"+7")
        return digits.size() == 11 && digits.startsWith(u'8') ? 1 : 0;
    if (code == u"+39" || code == u"+378" || code == u"+379")
        return 0; // Italy keeps its leading 0 abroad
    return digits.startsWith(u'0') ? 1 : 0;
}

// The dialling code a national number gets: North American numbers all share +1,
// whatever area code the table gives their country.
QString CodeForNationalNumbers(const QString &country)
{
    QString code = DiallingCodeOfCountry(country);
    code.remove(u' ').remove(u'-');
    return code.startsWith(QStringLiteral("+1")) ? QStringLiteral("+1") : code;
}

QString PhoneKeyWithCode(const QString &number, const QString &code)
{
    // Built in place: books hold hundreds of thousands of numbers.
    constexpr qsizetype kMaxDigits = 32;
    char16_t digits[kMaxDigits];
    qsizetype length = 0;
    bool international = false;
    for (qsizetype i = 0; i < number.size() && length < kMaxDigits; ++i) {
        const QChar c = number[i];
        if (c == u'(' && QStringView(number).mid(i, 3) == u"(0)")
            i += 2; // "+49 (0)170 ...": the trunk prefix shown for locals
        else if (c >= u'0' && c <= u'9')
            digits[length++] = c.unicode();
        else if (c == u'+' && length == 0)
            international = true;
        else if (c.isLetter() && length > 0)
            break; // an extension follows: "x 12", "ext. 12"
    }
    QStringView found(digits, length);
    if (found.size() < 5 || found.size() == kMaxDigits)
        return {}; // too short to be a number, or too long
    if (!international && found.startsWith(u"00")) {
        international = true;
        found = found.sliced(2);
    }
    QString key;
    key.reserve(code.size() + found.size() + 1);
    if (international)
        key.append(u'+');
    else if (!code.isEmpty())
        key.append(code); // else a country we cannot tell: compared as written, digits only
    key.append(international || code.isEmpty() ? found : found.sliced(TrunkPrefixLength(code, found)));
    return key;
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Lower case without accents, with apostrophes dropped and everything else that
// is not a letter or a digit turned into a space.
QString FoldedWords(const QString &text)
{
    if (IsAscii(text)) {
        // Most names and places: no accents to take apart, one pass.
        QString folded(text.size(), Qt::Uninitialized);
        qsizetype length = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\'')
                continue;
            const bool letterOrDigit = (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
            folded[length++] = letterOrDigit ? c : u >= u'A' && u <= u'Z' ? QChar(u + 32) : QChar(u' ');
        }
        folded.truncate(length);
        return folded;
    }
    const QString decomposed = FoldAccentedChars(text).normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.isMark() || c == u'\'' || c == u'\u2019')
            continue;
        folded.append(c.isLetterOrNumber() ? c : QChar(u' '));
    }
    return folded.toCaseFolded();
}

} // namespace

QString DuplicateEmailKey(const QString &email)
{
    QString address = email.trimmed();
    if (const qsizetype open = address.lastIndexOf(u'<'); open >= 0) {
        const qsizetype close = address.indexOf(u'>', open);
        address = address.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    }
    if (address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        address.remove(0, 7);
    const qsizetype at = address.lastIndexOf(u'@');
    if (at <= 0 || at == address.size() - 1)
        return {};
    QString domain = address.mid(at + 1).toLower();
    while (domain.endsWith(u'.'))
        domain.chop(1);
    // "bücher.example" and "xn--bcher-kva.example" are one domain.
    if (!IsAscii(domain)) {
        const QByteArray ace = QUrl::toAce(domain);
        if (!ace.isEmpty())
            domain = QString::fromLatin1(ace).toLower();
    }
    const QString local = address.left(at);
    return (IsAscii(local) ? local.toLower() : local.toCaseFolded()) + u'@' + domain;
}

QString SystemCountryName()
{
    static const QString name = [] {
        const QString code = QLocale::territoryToCode(QLocale::system().territory());
        for (const CountryRow &row : CountryTable())
            if (row.twoLetterCode == code)
                return row.name.toString();
        return QString();
    }();
    return name;
}

QString DuplicatePhoneKey(const QString &number, const QString &country, const QString &homeCountry)
{
    QString code = CodeForNationalNumbers(country);
    if (code.isEmpty())
        code = CodeForNationalNumbers(homeCountry.isEmpty() ? SystemCountryName() : homeCountry);
    return PhoneKeyWithCode(number, code);
}

QString DuplicateNameKey(const TContactData &contact)
{
    QStringList words = FoldedWords(contact.FirstName + u' ' + contact.MiddleName + u' ' + contact.LastName)
                            .split(u' ', Qt::SkipEmptyParts);
    // "Anna M. Weber" is Anna Weber; "A. Weber" keeps its initial, it is all
    // there is of the first name.
    const auto initial = [](const QString &word) { return word.size() == 1; };
    if (words.size() - std::count_if(words.cbegin(), words.cend(), initial) >= 2)
        words.removeIf(initial);
    words.sort();
    return words.join(u' ');
}

// ---- finding -------------------------------------------------------------------

namespace {

bool AtMostOneEdit(QStringView a, QStringView b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    qsizetype i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (a.size() == b.size())
        return a.mid(i + 1) == b.mid(i + 1); // one substitution at i, or none
    return a.mid(i) == b.mid(i + 1);         // one insertion at i
}

qsizetype LetterCount(QStringView key)
{
    return key.size() - key.count(u' ');
}

bool Intersect(const std::vector<int> &a, const std::vector<int> &b)
{
    for (int x : a)
        if (std::find(b.begin(), b.end(), x) != b.end())
            return true;
    return false;
}

// What one contact brings to the comparison, every text interned as a number.
struct ContactFacts
{
    std::vector<int> emails;
    std::vector<int> phones;
    std::vector<int> mobiles; // among phones
    std::vector<int> places;  // the company and the cities
    int name = -1;
};

class Interner
{
public:
    int Id(const QString &text)
    {
        auto it = m_ids.constFind(text);
        if (it == m_ids.cend())
            it = m_ids.insert(text, int(m_ids.size()));
        return *it;
    }
    void Reserve(qsizetype size) { m_ids.reserve(size); }

private:
    QHash<QString, int> m_ids;
};

struct PhoneField
{
    QString TContactData::*number;
    QString TContactData::*country;
    bool strong;
};

constexpr PhoneField kPhoneFields[] = {
    {&TContactData::WorkPhone, &TContactData::WorkCountryRegion, false},
    {&TContactData::WorkFax, &TContactData::WorkCountryRegion, false},
    {&TContactData::WorkMobilePhone, &TContactData::WorkCountryRegion, true},
    {&TContactData::WorkPager, &TContactData::WorkCountryRegion, false},
    {&TContactData::HomePhone, &TContactData::HomeCountryRegion, false},
    {&TContactData::HomeFax, &TContactData::HomeCountryRegion, false},
    {&TContactData::PersonalMobilePhone, &TContactData::HomeCountryRegion, true},
    {&TContactData::PersonalPager, &TContactData::HomeCountryRegion, false},
    {&TContactData::OtherPhone, &TContactData::OtherCountryRegion, false},
    {&TContactData::OtherFax, &TContactData::OtherCountryRegion, false},
    {&TContactData::OtherMobilePhone, &TContactData::OtherCountryRegion, true},
    {&TContactData::OtherPager, &TContactData::OtherCountryRegion, false},
};

// A name (or a one-letter variant of one) shared by hundreds of contacts is a
// placeholder ("Unknown", "Contact 0001") more than a person. Each member is
// compared with this many that follow it, which still joins them through the
// chain, so that such books cannot make the search quadratic; of two similar
// names, only that many contacts of each are compared.
constexpr size_t kPairWindow = 200;

class Finder
{
public:
    Finder(std::span<TContactData *const> contacts, const DuplicateSearchOptions &options)
        : m_contacts(contacts), m_options(options), m_facts(contacts.size()), m_parent(contacts.size()),
          m_reasons(contacts.size())
    {
        std::iota(m_parent.begin(), m_parent.end(), 0);
        m_homeCode = CodeForNationalNumbers(options.homeCountry.isEmpty() ? SystemCountryName() : options.homeCountry);
    }

    std::vector<DuplicateGroup> Run()
    {
        Gather();
        LinkByEmail();
        LinkByStrongPhone();
        LinkByName();
        LinkBySimilarName();
        return Groups();
    }

private:
    QString CountryCode(const QString &country)
    {
        if (country.isEmpty())
            return m_homeCode;
        auto it = m_countryCodes.constFind(country);
        if (it == m_countryCodes.cend()) {
            const QString code = CodeForNationalNumbers(country);
            it = m_countryCodes.insert(country, code.isEmpty() ? m_homeCode : code);
        }
        return *it;
    }

    void Gather()
    {
        for (Interner *interner : {&m_emails, &m_phones, &m_names, &m_places})
            interner->Reserve(qsizetype(m_contacts.size()));
        for (size_t i = 0; i < m_contacts.size(); ++i) {
            const TContactData &c = *m_contacts[i];
            ContactFacts &facts = m_facts[i];
            for (const QString *email : {&c.WorkEmail, &c.PersonalEmail, &c.OtherEmail})
                if (const QString key = email->isEmpty() ? QString() : DuplicateEmailKey(*email); !key.isEmpty())
                    AddHolder(m_emailHolders, m_emails.Id(key), int(i), true, facts.emails);
            for (const PhoneField &field : kPhoneFields) {
                if ((c.*field.number).isEmpty())
                    continue;
                const QString key = PhoneKeyWithCode(c.*field.number, CountryCode(c.*field.country));
                if (key.isEmpty())
                    continue;
                const int id = m_phones.Id(key);
                AddHolder(m_phoneHolders, id, int(i), field.strong, facts.phones);
                if (field.strong && std::find(facts.mobiles.begin(), facts.mobiles.end(), id) == facts.mobiles.end())
                    facts.mobiles.push_back(id);
            }
            AddPlace(facts, u'c', c.Company);
            for (const QString *city : {&c.WorkCity, &c.HomeCity, &c.OtherCity})
                AddPlace(facts, u't', *city);
            if (const QString key = DuplicateNameKey(c); !key.isEmpty()) {
                facts.name = m_names.Id(key);
                if (size_t(facts.name) == m_nameKeys.size()) {
                    m_nameKeys.push_back(key);
                    m_nameMembers.emplace_back();
                }
                m_nameMembers[size_t(facts.name)].push_back(int(i));
            }
        }
    }

    // Notes that contact holds the text id, once per contact.
    static void AddHolder(std::vector<std::vector<std::pair<int, bool>>> &holders, int id, int contact, bool strong,
                          std::vector<int> &own)
    {
        if (size_t(id) == holders.size())
            holders.emplace_back();
        auto &list = holders[size_t(id)];
        if (!list.empty() && list.back().first == contact) {
            list.back().second = list.back().second || strong;
            return;
        }
        list.emplace_back(contact, strong);
        own.push_back(id);
    }

    void AddPlace(ContactFacts &facts, QChar kind, const QString &text)
    {
        if (text.isEmpty())
            return;
        const QString folded = FoldedWords(text).simplified();
        if (folded.isEmpty())
            return;
        const int id = m_places.Id(kind + folded);
        if (std::find(facts.places.begin(), facts.places.end(), id) == facts.places.end())
            facts.places.push_back(id);
    }

    bool Dismissed(int a, int b) const
    {
        return m_options.dismissed
               && m_options.dismissed->Contains(m_contacts[size_t(a)]->Uid, m_contacts[size_t(b)]->Uid);
    }

    // Two people of one name: both have addresses and share none, or both have
    // mobile numbers and share none.
    bool Namesakes(int a, int b) const
    {
        const ContactFacts &x = m_facts[size_t(a)], &y = m_facts[size_t(b)];
        return (!x.emails.empty() && !y.emails.empty() && !Intersect(x.emails, y.emails))
               || (!x.mobiles.empty() && !y.mobiles.empty() && !Intersect(x.mobiles, y.mobiles));
    }

    bool SharePhone(int a, int b) const { return Intersect(m_facts[size_t(a)].phones, m_facts[size_t(b)].phones); }

    void AddLink(int a, int b, DuplicateReasons reasons)
    {
        if (Dismissed(a, b))
            return;
        // A group's reasons are those of its links, so each end keeps them.
        m_reasons[size_t(a)] |= reasons;
        m_reasons[size_t(b)] |= reasons;
        Unite(a, b);
    }

    // An address ties everyone who has it, switchboard or not; each holder is tied
    // to the first earlier one it was not told apart from.
    void LinkByEmail()
    {
        for (const auto &holders : m_emailHolders)
            for (size_t i = 1; i < holders.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (!Dismissed(holders[i].first, holders[j].first)) {
                        AddLink(holders[j].first, holders[i].first, DuplicateReason::Email);
                        break;
                    }
    }

    // A personal or mobile number of two contacts; numbers of three or more
    // contacts count only beside a name (below).
    void LinkByStrongPhone()
    {
        for (const auto &holders : m_phoneHolders)
            if (holders.size() == 2 && (holders[0].second || holders[1].second))
                AddLink(holders[0].first, holders[1].first, DuplicateReason::Phone);
    }

    void LinkByName()
    {
        for (const std::vector<int> &members : m_nameMembers)
            for (size_t i = 0; i < members.size(); ++i)
                for (size_t j = i + 1; j < std::min(members.size(), i + 1 + kPairWindow); ++j)
                    if (!Namesakes(members[i], members[j]))
                        AddLink(members[i], members[j],
                                SharePhone(members[i], members[j])
                                    ? DuplicateReasons(DuplicateReason::Name) | DuplicateReason::Phone
                                    : DuplicateReasons(DuplicateReason::Name));
    }

    // Names one edit apart meet in the index of their one-letter deletions
    // ("weber" and "weder" both give "weer"); only those pairs are compared.
    void LinkBySimilarName()
    {
        std::vector<std::pair<quint64, int>> variants;
        for (size_t n = 0; n < m_nameKeys.size(); ++n)
            if (LetterCount(m_nameKeys[n]) >= 6)
                AddDeletionHashes(m_nameKeys[n], int(n), variants);
        std::sort(variants.begin(), variants.end());
        std::vector<std::pair<int, int>> pairs;
        for (size_t start = 0; start < variants.size();) {
            size_t end = start + 1;
            while (end < variants.size() && variants[end].first == variants[start].first)
                ++end;
            for (size_t i = start; i < end; ++i)
                for (size_t j = i + 1; j < std::min(end, i + 1 + kPairWindow); ++j)
                    if (variants[i].second != variants[j].second)
                        pairs.emplace_back(variants[i].second, variants[j].second);
            start = end;
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (auto [n1, n2] : pairs)
            if (AtMostOneEdit(m_nameKeys[size_t(n1)], m_nameKeys[size_t(n2)]))
                LinkSimilarNames(n1, n2);
    }

    void LinkSimilarNames(int n1, int n2)
    {
        const std::vector<int> &first = m_nameMembers[size_t(n1)], &second = m_nameMembers[size_t(n2)];
        for (int a : std::span(first).first(std::min(first.size(), kPairWindow)))
            for (int b : std::span(second).first(std::min(second.size(), kPairWindow))) {
                const bool phone = SharePhone(a, b);
                if ((phone || Intersect(m_facts[size_t(a)].places, m_facts[size_t(b)].places)) && !Namesakes(a, b))
                    AddLink(a, b,
                            phone ? DuplicateReasons(DuplicateReason::SimilarName) | DuplicateReason::Phone
                                  : DuplicateReasons(DuplicateReason::SimilarName));
            }
    }

    // Polynomial hashes of the key and of the key without each one of its
    // letters; the length goes in too. Equal hashes are checked afterwards.
    static void AddDeletionHashes(const QString &key, int id, std::vector<std::pair<quint64, int>> &out)
    {
        constexpr quint64 base = 1000003;
        const qsizetype n = key.size();
        std::vector<quint64> prefix(size_t(n) + 1, 0), suffix(size_t(n) + 1, 0), power(size_t(n) + 1, 1);
        for (qsizetype i = 0; i < n; ++i) {
            prefix[size_t(i) + 1] = prefix[size_t(i)] * base + key[i].unicode();
            power[size_t(i) + 1] = power[size_t(i)] * base;
        }
        for (qsizetype i = n - 1; i >= 0; --i)
            suffix[size_t(i)] = quint64(key[i].unicode()) * power[size_t(n - 1 - i)] + suffix[size_t(i) + 1];
        const auto mix = [](quint64 hash, qsizetype length) {
            return (hash ^ (quint64(length) * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
        };
        out.emplace_back(mix(prefix[size_t(n)], n), id);
        for (qsizetype i = 0; i < n; ++i)
            out.emplace_back(mix(prefix[size_t(i)] * power[size_t(n - 1 - i)] + suffix[size_t(i) + 1], n - 1), id);
    }

    int Root(int x)
    {
        while (m_parent[size_t(x)] != x) {
            m_parent[size_t(x)] = m_parent[size_t(m_parent[size_t(x)])];
            x = m_parent[size_t(x)];
        }
        return x;
    }

    void Unite(int a, int b)
    {
        a = Root(a), b = Root(b);
        if (a != b)
            m_parent[size_t(std::max(a, b))] = std::min(a, b); // the root stays the first in book order
    }

    std::vector<DuplicateGroup> Groups()
    {
        // Roots are the first members in book order; a group opens at its
        // second member and is put in its root's place at the end.
        QHash<int, size_t> groupOfRoot;
        std::vector<DuplicateGroup> groups;
        std::vector<int> roots;
        for (size_t i = 0; i < m_contacts.size(); ++i) {
            const int root = Root(int(i));
            if (root == int(i))
                continue;
            auto it = groupOfRoot.constFind(root);
            if (it == groupOfRoot.cend()) {
                it = groupOfRoot.insert(root, groups.size());
                groups.push_back({{}, {m_contacts[size_t(root)]}});
                roots.push_back(root);
            }
            groups[*it].contacts.push_back(m_contacts[i]);
            groups[*it].reasons |= m_reasons[i] | m_reasons[size_t(root)];
        }
        std::vector<size_t> order(groups.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return roots[x] < roots[y]; });
        std::vector<DuplicateGroup> sorted;
        sorted.reserve(groups.size());
        for (size_t index : order)
            sorted.push_back(std::move(groups[index]));
        return sorted;
    }

    std::span<TContactData *const> m_contacts;
    const DuplicateSearchOptions &m_options;
    QString m_homeCode;
    QHash<QString, QString> m_countryCodes;
    std::vector<ContactFacts> m_facts;
    Interner m_emails, m_phones, m_names, m_places;
    std::vector<std::vector<std::pair<int, bool>>> m_emailHolders, m_phoneHolders;
    std::vector<QString> m_nameKeys;
    std::vector<std::vector<int>> m_nameMembers;
    std::vector<int> m_parent;
    std::vector<DuplicateReasons> m_reasons;
};

} // namespace

std::vector<DuplicateGroup> FindDuplicates(std::span<TContactData *const> contacts,
                                           const DuplicateSearchOptions &options)
{
    return Finder(contacts, options).Run();
}

std::vector<DuplicateGroup> FindDuplicates(const TQorContacts &book, const DuplicateSearchOptions &options)
{
    std::vector<TContactData *> records;
    records.reserve(book.ContactDataList().size());
    for (const auto &record : book.ContactDataList())
        records.push_back(record.get());
    return FindDuplicates(records, options);
}

} // namespace cardolin
