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
    const auto place = QSharedPointer<Place>::create();
    sample::fill(*place);
    return place;
}

/// A value that prints otherwise than a new one.
template <typename Value>
Value filled()
{
    return Value(record(QStringLiteral("poi")));
}
template <>
Coordinates filled()
{
    Coordinates point(46.948, 7.4474321);
    point.setAltitude(540);
    return point;
}
template <>
BoundingBox filled()
{
    BoundingBox box;
    box.setTopLeft(Coordinates(47, 7));
    return box;
}
template <>
Address filled()
{
    Address address;
    address.setStreet(QStringLiteral("Quai 1"));
    address.setCity(QStringLiteral("Genève"));
    return address;
}
template <>
Location filled()
{
    Location location(5);
    location.setCoordinates(Coordinates(46.2, 6.15));
    location.setAddress(filled<Address>());
    location.setVirtualDataType(VirtualLocationType::ConferenceCall);
    location.setVirtualData(QStringLiteral("+41 22"));
    return location;
}
template <>
Provider filled()
{
    return sample::provider();
}
template <>
Category filled()
{
    Category category;
    category.setCode(QStringLiteral("food"));
    category.setChildren({Category()});
    return category;
}
template <>
TimeRange filled()
{
    TimeRange range;
    range.setStartHour(9);
    range.setEndHour(17);
    range.setEndMinute(30);
    return range;
}
template <>
AuxiliaryDataRequest filled()
{
    AuxiliaryDataRequest request;
    request.setPlace(place());
    request.setProvider(sample::provider());
    request.setLimit(5);
    return request;
}
template <>
AuxiliaryDataReply filled()
{
    AuxiliaryDataReply reply;
    AuxiliaryDataReplyData &data = *AuxiliaryDataReplyData::fromPublic(reply);
    data.status = Error::ProviderFailed;
    data.reason = QStringLiteral("no guide");
    data.data = {AuxiliaryData()};
    return reply;
}
template <>
PlaceStorageReply filled()
{
    PlaceStorageReply reply;
    PlaceStorageReplyData &data = *PlaceStorageReplyData::fromPublic(reply);
    data.jobId = 3;
    data.status = Error::LimitExceeded;
    data.reason = QStringLiteral("too many");
    return reply;
}
template <>
SearchRule filled()
{
    return SearchRule::createOrRule(SearchRule::createNameRule(SearchOperator::Contains, QStringLiteral("a \"b\"")),
                                    SearchRule::createRecentlyPickedRule());
}
template <>
SortRule filled()
{
    return SortRule::createDistanceSortRule(Coordinates(1, 2), SortOrder::Ascending);
}
template <>
SearchHandle filled()
{
    SearchHandle handle;
    SearchHandlePrivate::privateFromPublic(&handle)->setIndex(20);
    SearchHandlePrivate::privateFromPublic(&handle)->setMoreData(true);
    return handle;
}
template <>
SearchResult filled()
{
    SearchResult result;
    SearchResultPrivate &data = *SearchResultPrivate::privateFromPublic(&result);
    data.setSource(SearchResultGroup::Favorites);
    data.setHandle(filled<SearchHandle>());
    data.setResult({place(), place()});
    return result;
}

template <typename Value>
class AValue : public testing::Test
{};
using Values = testing::Types<Coordinates, BoundingBox, Address, Location, Provider, Category, TimeRange, AuxiliaryData,
                              ContactAuxiliaryData, CalendarAuxiliaryData, PointOfInterestAuxiliaryData,
                              ImageAuxiliaryData, ReservationAuxiliaryData, ReviewAuxiliaryData, AuxiliaryDataRequest,
                              AuxiliaryDataReply, PlaceStorageReply, SearchRule, SortRule, SearchHandle, SearchResult>;
TYPED_TEST_SUITE(AValue, Values);

} // namespace

TYPED_TEST(AValue, IsMovedWhereItCanBeAndLeavesANewOneBehind)
{
    using Value = TypeParam;
    static_assert(
        std::is_nothrow_move_constructible_v<
            Value> && std::is_nothrow_move_assignable_v<Value> && std::is_nothrow_swappable_v<Value> && QTypeInfoQuery<Value>::isRelocatable);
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
        {printed(QList<QSharedPointer<AbstractPlace>>{place()}),
         "(QSharedPointer(Place(id 42, \"Café\", Coordinates(46.2, 6.15))))"},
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
