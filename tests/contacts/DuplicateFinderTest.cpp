#include "contacts/DuplicateFinder.h"
#include "contacts/ContactFields.h"

#include "fakes/RowName.h"

#include <gtest/gtest.h>

using namespace cardolin;

namespace {

// A contact written as "Field=value; Field=value" with the record's own field names.
TContactData Contact(const char *fields)
{
    TContactData contact;
    for (const QString &pair : QString::fromUtf8(fields).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        const ContactField *field = FindContactField(pair.left(equals).trimmed());
        EXPECT_NE(field, nullptr) << pair.toStdString();
        if (field)
            FieldRef<QString>(contact, *field) = pair.mid(equals + 1).trimmed();
    }
    return contact;
}

struct Case
{
    const char *name;
    std::vector<const char *> contacts;
    // Each group as the positions of its members, then its reasons; empty when
    // nothing may be found.
    const char *expected;
};

// Groups as "0 1: email phone | 2 3: name".
std::string Describe(const std::vector<DuplicateGroup> &groups, const std::vector<TContactData *> &records)
{
    QStringList described;
    for (const DuplicateGroup &group : groups) {
        QStringList members;
        for (TContactData *contact : group.contacts)
            members.append(QString::number(std::find(records.begin(), records.end(), contact) - records.begin()));
        described.append(members.join(u' ') + QStringLiteral(": ") + DuplicateReasonWords(group.reasons).join(u' '));
    }
    return described.join(QStringLiteral(" | ")).toStdString();
}

class FindDuplicatesTest : public ::testing::TestWithParam<Case>
{};

TEST_P(FindDuplicatesTest, Groups)
{
    std::vector<TContactData> contacts;
    for (const char *fields : GetParam().contacts)
        contacts.push_back(Contact(fields));
    std::vector<TContactData *> records;
    for (TContactData &contact : contacts)
        records.push_back(&contact);
    DuplicateSearchOptions options;
    options.homeCountry = "Germany";
    EXPECT_EQ(Describe(FindDuplicates(records, options), records), GetParam().expected);
}

const Case kCases[] = {
    // Found.
    {"EmailInAnyCaseAndDomainSpelling",
     {"FirstName=Anna; PersonalEmail=Anna.Weber@Example.ORG.", "FirstName=A.; WorkEmail=anna.weber@example.org",
      "OtherEmail=anna@bücher.example", "WorkEmail=Anna Weber <ANNA@xn--bcher-kva.example>"},
     "0 1: email | 2 3: email"},
    {"MobileWithAndWithoutCountryCode",
     {"LastName=Weber; PersonalMobilePhone=+49 170 1234567",
      "LastName=Wagner; WorkMobilePhone=0170 / 123 45 67; WorkCountryRegion=Germany"},
     "0 1: phone"},
    {"NumberWithoutCountryTakesTheHomeCountry",
     {"LastName=Weber; PersonalMobilePhone=+49 (0)170 1234567", "LastName=Wagner; OtherMobilePhone=0170-1234567"},
     "0 1: phone"},
    {"NorthAmericanTrunkPrefix",
     {"PersonalMobilePhone=+1 425 555 0100 x 12", "WorkMobilePhone=1 (425) 555-0100; WorkCountryRegion=United States"},
     "0 1: phone"},
    {"ItalianNumbersKeepTheirZero",
     {"PersonalMobilePhone=+39 06 1234 5678", "PersonalMobilePhone=06 1234 5678; HomeCountryRegion=Italy"},
     "0 1: phone"},
    {"NameInAnotherOrderAndCase", {"FirstName=Anna; LastName=Weber", "LastName=weber,; FirstName=ANNA"}, "0 1: name"},
    {"NameWithAccentsAndMiddleInitial",
     {"FirstName=Zoë; MiddleName=M.; LastName=Müller", "FirstName=Zoe; LastName=Muller"},
     "0 1: name"},
    {"SameNameAndOneSharedAddress",
     {"FirstName=Anna; LastName=Weber; WorkEmail=a@acme.example",
      "FirstName=Anna; LastName=Weber; WorkEmail=a@acme.example; PersonalEmail=anna@home.example"},
     "0 1: email name"},
    {"CloseNameAtTheSameCompany",
     {"FirstName=Johannes; LastName=Schmidt; Company=Acme GmbH",
      "FirstName=Johannes; LastName=Schmitt; Company=ACME gmbh"},
     "0 1: similar-name"},
    {"CloseNameInTheSameCity",
     {"FirstName=Marta; LastName=Kowalska; HomeCity=Kraków", "FirstName=Marta; LastName=Kowalski; WorkCity=Krakow"},
     "0 1: similar-name"},
    {"LinksChainIntoOneGroup",
     {"FirstName=Anna; PersonalEmail=anna@example.org", "FirstName=Other; LastName=Person",
      "LastName=Weber; PersonalEmail=ANNA@example.org; PersonalMobilePhone=0170 1234567",
      "LastName=W.; WorkMobilePhone=+49 170 1234567"},
     "0 2 3: email phone"},
    {"SwitchboardWithTheSameName",
     {"FirstName=Anna; LastName=Weber; WorkPhone=+49 30 1234500", "FirstName=Jan; LastName=Kurz; WorkPhone=030 1234500",
      "FirstName=Anna; LastName=Weber; WorkPhone=+49 30 1234500"},
     "0 2: phone name"},
    {"SwitchboardWithACloseName",
     {"FirstName=Jan; LastName=Kurz; WorkPhone=+49 30 1234500",
      "FirstName=Johannes; LastName=Schmidt; WorkPhone=030 1234500",
      "FirstName=Johannes; LastName=Schmitt; OtherPhone=+49 30 1234500"},
     "1 2: phone similar-name"},

    // Not found.
    {"ColleaguesSharingASwitchboard",
     {"FirstName=Anna; LastName=Weber; WorkPhone=+49 30 1234500", "FirstName=Jan; LastName=Kurz; WorkPhone=030 1234500",
      "FirstName=Eva; LastName=Lang; WorkPhone=030/1234500"},
     ""},
    {"TwoColleaguesSharingAnOfficeNumber",
     {"FirstName=Anna; LastName=Weber; WorkPhone=+49 30 1234500",
      "FirstName=Jan; LastName=Kurz; WorkPhone=030 1234500"},
     ""},
    {"AMobileSharedByThreeIsASwitchboard",
     {"LastName=Weber; WorkMobilePhone=+49 170 1234567", "LastName=Kurz; WorkMobilePhone=+49 170 1234567",
      "LastName=Lang; WorkMobilePhone=+49 170 1234567"},
     ""},
    {"NamesakesWithDifferentAddresses",
     {"FirstName=Anna; LastName=Weber; PersonalEmail=anna@one.example",
      "FirstName=Anna; LastName=Weber; WorkEmail=anna@two.example"},
     ""},
    {"NamesakesWithDifferentMobiles",
     {"FirstName=Anna; LastName=Weber; PersonalMobilePhone=0170 1111111",
      "FirstName=Anna; LastName=Weber; PersonalMobilePhone=0170 2222222; HomeCity=Berlin"},
     ""},
    {"CloseNamesWithNothingElseInCommon",
     {"FirstName=Johannes; LastName=Schmidt; Company=Acme", "FirstName=Johannes; LastName=Schmitt; Company=Globex"},
     ""},
    {"CloseShortNames", {"FirstName=Al; LastName=Lee; Company=Acme", "FirstName=Al; LastName=Leo; Company=Acme"}, ""},
    {"TwoEditsApart",
     {"FirstName=Johannes; LastName=Schmidt; Company=Acme", "FirstName=Johannes; LastName=Schmitz; Company=Acme"},
     ""},
    {"SameDigitsOtherCountry", {"PersonalMobilePhone=+49 170 1234567", "PersonalMobilePhone=+43 170 1234567"}, ""},
    {"NothingToCompare", {"Company=Acme", "Company=Acme", "WorkPhone=112; PersonalEmail=not an address"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindDuplicatesTest, ::testing::ValuesIn(kCases), RowName());

TEST(DismissedDuplicatesTest, PairsTheUserToldApartAreNotLinked)
{
    TContactData a = Contact("Uid=a; FirstName=Anna; LastName=Weber; PersonalEmail=anna@example.org");
    TContactData b = Contact("Uid=b; FirstName=Anna; LastName=Weber; PersonalEmail=anna@example.org");
    TContactData c = Contact("Uid=c; FirstName=Anna; LastName=Weber");
    std::vector<TContactData *> records{&a, &b, &c};
    const DismissedDuplicates dismissed =
        DismissedDuplicates::FromLines(DismissedDuplicates::FromLines({"b\ta", "a\tc", "b\tc", "malformed"}).ToLines());
    DuplicateSearchOptions options;
    options.dismissed = &dismissed;
    EXPECT_TRUE(FindDuplicates(records, options).empty());

    DismissedDuplicates onlyAB;
    onlyAB.Add("a", "b");
    options.dismissed = &onlyAB;
    EXPECT_EQ(Describe(FindDuplicates(records, options), records), "0 1 2: name");
}

// A placeholder name on many contacts still gives one group, though each contact
// is compared with only some of the others.
TEST(FindDuplicatesTest, ANameOnAThousandContactsIsOneGroup)
{
    std::vector<TContactData> contacts(1000, Contact("FirstName=Unknown; LastName=Person"));
    contacts[500].PersonalEmail = "someone@example.org"; // compatible with those without one
    std::vector<TContactData *> records;
    for (TContactData &contact : contacts)
        records.push_back(&contact);
    const std::vector<DuplicateGroup> groups = FindDuplicates(records);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].contacts.size(), 1000u);
    EXPECT_EQ(groups[0].reasons, DuplicateReasons(DuplicateReason::Name));
}

} // namespace
