// Copyright 2026 the Vela Places authors. SPDX-License-Identifier: Apache-2.0

#include "auxdata/AuxiliaryDataReplyData.h"
#include "manager/PlaceStorageReplyData.h"
#include "model/LocationPrivate.h"
#include "model/PlacePrivate.h"
#include "places/AuxiliaryDataRequest.h"
#include "places/CalendarAuxiliaryData.h"
#include "places/ContactAuxiliaryData.h"
#include "places/DayOfWeek.h"
#include "places/ImageAuxiliaryData.h"
#include "places/PlaceHeader.h"
#include "places/PointOfInterestAuxiliaryData.h"
#include "places/ReservationAuxiliaryData.h"
#include "places/ReviewAuxiliaryData.h"
#include "search/SearchHandlePrivate.h"
#include "search/SearchResultPrivate.h"
#include "search/SearchRulePrivate.h"
#include "support/SamplePlace.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>
#include <QtCore/QVariant>

#include <gmock/gmock.h>

#include <cstring>
#include <tuple>
#include <type_traits>

using namespace vela::platform::places;

namespace
{

template <typename Value>
std::string printed(const Value &value)
{
    QString text;
    QDebug(&text).noquote() << value;
    return text.trimmed().toStdString();
}

AuxiliaryData record(const QString &type)
{
    AuxiliaryData record(3, type);
    record.setExternalId(QStringLiteral("x:1"));
    const char *const properties[][2] = {{"accountId", "1"},
                                         {"contactId", "12"},
                                         {"fullName", "Ada\nLovelace"},
                                         {"subject", "Lunch"},
                                         {"start_time", "1000"},
                                         {"name", "Café"},
                                         {"category", "food"},
                                         {"url", "https://ada:secret@guide.example/"},
                                         {"rating", "4.5"}};
    for (const auto &property : properties)
        record.addProperty(QLatin1String(property[0]), QString::fromUtf8(property[1]));
    return record;
}

QSharedPointer<AbstractPlace> place()
{
    return QSharedPointer<sample::FullPlace>::create();
}

/// A value that prints otherwise than a new one.
template <typename Value>
Value filled()
{
    Value value = {};
    if constexpr (std::is_same_v<Value, Coordinates>) {
        value = Coordinates(46.948, 7.4474321);
        value.setAltitude(540);
    } else if constexpr (std::is_same_v<Value, BoundingBox>) {
        value.setTopLeft(Coordinates(47, 7));
    } else if constexpr (std::is_same_v<Value, Address>) {
        value.setStreet(QStringLiteral("Quai 1"));
        value.setCity(QStringLiteral("Genève"));
    } else if constexpr (std::is_same_v<Value, Location>) {
        value = Location(5);
        value.setCoordinates(Coordinates(46.2, 6.15));
        value.setAddress(filled<Address>());
        value.setVirtualDataType(VirtualLocationType::ConferenceCall);
        value.setVirtualData(QStringLiteral("+41 22"));
    } else if constexpr (std::is_same_v<Value, Provider>) {
        value = sample::provider();
    } else if constexpr (std::is_same_v<Value, Category>) {
        value.setCode(QStringLiteral("food"));
        value.setChildren({Category()});
    } else if constexpr (std::is_same_v<Value, TimeRange>) {
        value.setStartHour(9);
        value.setEndHour(17);
        value.setEndMinute(30);
    } else if constexpr (std::is_same_v<Value, AuxiliaryDataRequest>) {
        value.setPlace(place());
        value.setProvider(sample::provider());
        value.setLimit(5);
    } else if constexpr (std::is_same_v<Value, AuxiliaryDataReply>) {
        AuxiliaryDataReplyData::fromPublic(value)->status = Error::ProviderFailed;
        AuxiliaryDataReplyData::fromPublic(value)->reason = QStringLiteral("no guide");
        AuxiliaryDataReplyData::fromPublic(value)->data = {AuxiliaryData()};
    } else if constexpr (std::is_same_v<Value, PlaceStorageReply>) {
        PlaceStorageReplyData::fromPublic(value)->jobId = 3;
        PlaceStorageReplyData::fromPublic(value)->status = Error::LimitExceeded;
        PlaceStorageReplyData::fromPublic(value)->reason = QStringLiteral("too many");
    } else if constexpr (std::is_same_v<Value, SearchRule>) {
        value =
            SearchRule::createOrRule(SearchRule::createNameRule(SearchOperator::Contains, QStringLiteral("a \"b\"")),
                                     SearchRule::createRecentlyPickedRule());
    } else if constexpr (std::is_same_v<Value, SortRule>) {
        value = SortRule::createDistanceSortRule(Coordinates(1, 2), SortOrder::Ascending);
    } else if constexpr (std::is_same_v<Value, SearchHandle>) {
        SearchHandlePrivate::privateFromPublic(&value)->setIndex(20);
        SearchHandlePrivate::privateFromPublic(&value)->setMoreData(true);
    } else if constexpr (std::is_same_v<Value, SearchResult>) {
        SearchResultPrivate &data = *SearchResultPrivate::privateFromPublic(&value);
        data.setSource(SearchResultGroup::Favorites);
        data.setHandle(filled<SearchHandle>());
        data.setResult({place(), place()});
    } else {
        value = Value(record(QStringLiteral("poi")));
    }
    return value;
}

/// What a type is called without its name space.
struct Names
{
    template <typename Value>
    static std::string GetName(int /*index*/)
    {
        return std::string(QMetaType::typeName(qMetaTypeId<Value>())).substr(std::strlen("vela::platform::places::"));
    }
};

template <typename Value>
class AValue : public testing::Test
{};
using Values = testing::Types<Coordinates, BoundingBox, Address, Location, Provider, Category, TimeRange, AuxiliaryData,
                              ContactAuxiliaryData, CalendarAuxiliaryData, PointOfInterestAuxiliaryData,
                              ImageAuxiliaryData, ReservationAuxiliaryData, ReviewAuxiliaryData, AuxiliaryDataRequest,
                              AuxiliaryDataReply, PlaceStorageReply, SearchRule, SortRule, SearchHandle, SearchResult>;
TYPED_TEST_SUITE(AValue, Values, Names);

} // namespace

TYPED_TEST(AValue, IsMovedWhereItCanBeAndLeavesANewOneBehind)
{
    using Value = TypeParam;
    static_assert(std::is_nothrow_move_constructible_v<Value> && std::is_nothrow_move_assignable_v<Value>);
    static_assert(std::is_nothrow_swappable_v<Value> && QTypeInfo<Value>::isRelocatable);
    const std::string unset = printed(Value());
    const std::string set = printed(filled<Value>());
    ASSERT_NE(set, unset);

    Value first = filled<Value>();
    Value second = std::move(first);
    EXPECT_EQ(printed(second), set);
    EXPECT_EQ(printed(first), unset);
    const Value copyOfMoved = first;
    EXPECT_EQ(printed(copyOfMoved), unset);

    first = second;
    second = copyOfMoved;
    EXPECT_EQ(printed(first), set) << "assigned after a move";
    EXPECT_EQ(printed(second), unset);
    Value &self = first;
    first = std::move(self);
    swap(first, second);
    EXPECT_EQ(printed(first), unset);
    EXPECT_EQ(printed(second), set);
    first = std::move(second);
    EXPECT_EQ(printed(first), set);
    EXPECT_EQ(printed(second), unset);

    const QVariant variant = QVariant::fromValue(first);
    EXPECT_EQ(printed(variant.value<Value>()), set);
    EXPECT_EQ(printed(first), set);
}

TEST(Values, IsChangedLikeANewOne)
{
    auto address = filled<Address>();
    auto range = filled<TimeRange>();
    auto rule = filled<SearchRule>();
    const auto taken = std::make_tuple(std::move(address), std::move(range), std::move(rule));
    address.setCity(QStringLiteral("Bern"));
    range.setEndHour(1);
    rule = SearchRule::createAndRule(rule, filled<SearchRule>());
    EXPECT_EQ(printed(address), "Address(\"Bern\")");
    EXPECT_EQ(printed(range), "TimeRange(00:00-01:00)");
    EXPECT_EQ(printed(rule), "SearchRule((any place and (Name Contains \"a \\\"b\\\"\" or RecentlyPicked)))");
    EXPECT_EQ(printed(std::get<0>(taken)), printed(filled<Address>()));
    EXPECT_EQ(printed(TimeRange()), "TimeRange(00:00-00:00)");
}

TEST(Values, PrintWhatAPersonWantsToSeeInOneLine)
{
    const auto views = record(QStringLiteral("poi"));
    Location zoomed;
    zoomed.setZoom(12);
    PlaceHeader header;
    const AbstractPlace *const none = nullptr;
    const std::pair<std::string, const char *> cases[] = {
        {printed(Coordinates()), "Coordinates()"},
        {printed(filled<Coordinates>()), "Coordinates(46.948, 7.4474321, 540 m)"},
        {printed(filled<BoundingBox>()), "BoundingBox(Coordinates(47, 7), Coordinates())"},
        {printed(filled<Address>()), "Address(\"Quai 1, Genève\")"},
        {printed(filled<Location>()), "Location(id 5, Coordinates(46.2, 6.15), Address(\"Quai 1, Genève\"), "
                                      "ConferenceCall, \"+41 22\")"},
        {printed(zoomed), "Location(zoom 12)"},
        {printed(filled<Provider>()), "Provider(\"guide\", \"https://guide.example/\")"},
        {printed(filled<Category>()), "Category(\"food\", children 1)"},
        {printed(filled<TimeRange>()), "TimeRange(09:00-17:30)"},
        {printed(AuxiliaryData()), "AuxiliaryData()"},
        {printed(views),
         "AuxiliaryData(\"poi\", id 3, external id \"x:1\", keys \"accountId category contactId fullName "
         "name rating start_time subject url\")"},
        {printed(ContactAuxiliaryData(views)), "ContactAuxiliaryData(account 1, contact 12, \"Ada\\nLovelace\")"},
        {printed(PointOfInterestAuxiliaryData(views)), "PointOfInterestAuxiliaryData(\"Café\", \"food\")"},
        {printed(ImageAuxiliaryData(views)), "ImageAuxiliaryData(\"https://ada@guide.example/\")"},
        {printed(ReviewAuxiliaryData(views)), "ReviewAuxiliaryData(4.5)"},
        {printed(filled<AuxiliaryDataRequest>()),
         "AuxiliaryDataRequest(Place(id 42, \"Café\", Coordinates(46.2, 6.15)), Provider(\"guide\", "
         "\"https://guide.example/\"), limit 5)"},
        {printed(filled<AuxiliaryDataReply>()), "AuxiliaryDataReply(ProviderFailed, \"no guide\", 1 record)"},
        {printed(filled<PlaceStorageReply>()), "PlaceStorageReply(job 3, LimitExceeded, \"too many\")"},
        {printed(SearchRule()), "SearchRule()"},
        {printed(filled<SearchRule>()), "SearchRule((Name Contains \"a \\\"b\\\"\" or RecentlyPicked))"},
        {printed(SortRule()), "SortRule(Relevance, Descending)"},
        {printed(filled<SortRule>()), "SortRule(distance from Coordinates(1, 2), Ascending)"},
        {printed(filled<SearchHandle>()), "SearchHandle(next 20, more)"},
        {printed(filled<SearchResult>()), "SearchResult(Favorites, 2 places, more)"},
        {printed(place()), "QSharedPointer(Place(id 42, \"Café\", Coordinates(46.2, 6.15)))"},
        {printed(header), "PlaceHeader()"},
        {printed(none), "Place(null)"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(Enumerations, HaveNamesAtRunTime)
{
    const std::pair<std::string, const char *> cases[] = {
        {printed(Error::NotFound), "vela::platform::places::Error::NotFound"},
        {printed(Error::Type(99)), "vela::platform::places::Error::Type(99)"},
        {printed(DayOfWeek::Monday), "vela::platform::places::DayOfWeek::Monday"},
        {printed(PlaceHeader::Absent), "vela::platform::places::PlaceHeader::Absent"},
        {printed(SearchOperator::StartsWith), "vela::platform::places::SearchOperator::StartsWith"},
        {printed(SearchResultCertainty::Guess), "vela::platform::places::SearchResultCertainty::Guess"},
        {printed(SearchResultGroup::Remote), "vela::platform::places::SearchResultGroup::Remote"},
        {printed(SortField::UsageCount), "vela::platform::places::SortField::UsageCount"},
        {printed(SortOrder::Descending), "vela::platform::places::SortOrder::Descending"},
        {printed(VirtualLocationType::WebAddress), "vela::platform::places::VirtualLocationType::WebAddress"},
        {QMetaType::typeName(qMetaTypeId<Error::Type>()), "vela::platform::places::Error::Type"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(text, expected);
    EXPECT_TRUE(QSet<SearchResultGroup::Type>{SearchResultGroup::Local}.contains(SearchResultGroup::Local));
}
