// The trait-sensing base and its four kinds: what each detects, how traits sum and normalise, descriptions and JSON.
#include "support/FakeContainer.h"
#include "support/Makers.h"
#include "support/ProbeEntity.h"

#include "foundation/Random.h"
#include "world/UniverseParameters.h"
#include "world/organs/SenseTraitsInArea.h"
#include "world/organs/SenseTraitsRaycast.h"
#include "world/organs/SenseTraitsSelf.h"
#include "world/organs/SenseTraitsTouching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using worldtest::FakeContainer;
using worldtest::IdentityConnector;
using worldtest::MakeSwimmer;
using worldtest::PassThroughNetwork;
using worldtest::ProbeEntity;
using Trait = SenseTraitsBase::Trait;
using TraitNormaliser = SenseTraitsBase::TraitNormaliser;

namespace
{
constexpr double pi = std::numbers::pi;

// Maps a summed trait from 0..max onto 0..sign, so a sign of -1 turns larger sums into more
// negative inputs. For example, max 10 and sign -1 turn a sum of 2 into -0.2.
TraitNormaliser Normaliser(Trait trait, double max, double sign = 1.0)
{
    return {trait, Zoan::RangeConverter({0.0, max}, {0.0, sign})};
}

// The sense's inputs after priming a zeroed vector of the given size against the container.
std::vector<double> Prime(SenseTraitsBase const& sense, FakeContainer const& container, std::size_t size)
{
    // A fresh vector for each call keeps the result of one priming out of the next, so a test can
    // prime the same sense repeatedly.
    std::vector<double> inputs(size, 0.0);
    sense.PrimeInputs(inputs, container, {});
    return inputs;
}

// A self sense with raw pass-through normalisers, to read single traits.
class TraitReadingTest : public testing::Test
{
protected:
    // The owner stands away from the origin and is turned, so a distance measured from the world's
    // origin would not pass for one measured from the owner.
    std::shared_ptr<Swimmer> owner = MakeSwimmer({.transform = {100, 100, 0.3}});
    // The normaliser list is empty because these checks call GetTraitFrom directly and read values
    // before any summing or scaling.
    SenseTraitsSelf sense{PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {}};
};
} // namespace

TEST_F(TraitReadingTest, ReadsEachTraitOfAnEntity)
{
    // The offset from the owner is (3, 4), which makes the expected distance exactly 5. The radius
    // of 6 is chosen to differ from it, so that Size and Distance cannot be confused.
    ProbeEntity blob(
        {.position = {103, 104}, .radius = 6.0, .energy = 0.25, .colour = QColor::fromRgbF(0.5, 0.25, 1.0)});
    blob.age_ = 42;
    // The colour's own single-precision components, widened.
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Red), static_cast<double>(blob.colour_.redF()));
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Green), static_cast<double>(blob.colour_.greenF()));
    // Full blue is exactly 1.0 in single and double precision alike, so a literal will do here,
    // unlike for red and green.
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Blue), 1.0);
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Energy), 0.25);
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Age), 42.0);
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Size), 6.0); // the radius, not the diameter
    // Distance runs from centre to centre: the blob's radius of 6 is not subtracted, although its
    // body covers the owner's position.
    EXPECT_DOUBLE_EQ(sense.GetTraitFrom(blob, Trait::Distance), 5.0);
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Health), 0.0); // only swimmers have health
    EXPECT_EQ(sense.GetTraitFrom(*owner, Trait::Health), owner->health_);
    EXPECT_EQ(sense.GetTraitFrom(blob, Trait::Presence), 1.0);
    // The cast value 9 lies past the last trait. Reading it yields 0 instead of failing, whereas
    // DefaultNormalisation throws for the same value.
    EXPECT_EQ(sense.GetTraitFrom(blob, static_cast<Trait>(9)), 0.0);
}

TEST(SenseTraitsBaseTest, DistanceIsMeasuredFromTheUnrotatedOffset)
{
    for (double heading : {0.0, 1.0, 4.0})
    {
        auto owner = MakeSwimmer({.transform = {100, 100, heading}});
        SenseTraitsInArea sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, 20.0, {0, 24, 0.6}, {});
        // The probe sits at the owner's position plus the plain offset (0, 24). The distance is
        // therefore 0 at each of the three headings, while GetArea does turn the same offset with
        // the owner.
        ProbeEntity blob({.position = {100, 124}, .radius = 1.0});
        EXPECT_DOUBLE_EQ(sense.GetTraitFrom(blob, Trait::Distance), 0.0) << heading;
    }
}

TEST(SenseTraitsBaseTest, SumsOverDetectedEntitiesThenNormalises)
{
    // Two normalisers read the same two entities. Energy sums to 0.5 and 0.5 / 500 gives 0.001;
    // presence counts 1 per entity, and 2 / 10 with the sign of -1 gives -0.2.
    auto owner = MakeSwimmer();
    FakeContainer container;
    container.reported = {ProbeEntity::Make({.position = {1, 0}, .radius = 1.0, .energy = 0.2}),
                          ProbeEntity::Make({.position = {0, 1}, .radius = 1.0, .energy = 0.3})};
    SenseTraitsTouching sense(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, {0, 0, 0},
                              {Normaliser(Trait::Energy, 500.0), Normaliser(Trait::Presence, 10.0, -1.0)});
    auto const inputs = Prime(sense, container, 2);
    // A tolerance is used because the sum of 0.2 and 0.3 and its scaling may each round.
    EXPECT_NEAR(inputs[0], 0.001, 1e-15);
    EXPECT_DOUBLE_EQ(inputs[1], -0.2);

    // Saturation at the range's end, and a negative sum clamped to 0.
    container.reported.clear();
    // Twelve entities overshoot the presence range of 10, and their energies add up to -12, below
    // the range's start. One set of entities thus exercises both ends of the clamp.
    for (int i = 0; i < 12; ++i)
    {
        container.reported.push_back(ProbeEntity::Make({.position = {0, 0}, .radius = 1.0, .energy = -1.0}));
    }
    SenseTraitsTouching saturating(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, {0, 0, 0},
                                   {Normaliser(Trait::Presence, 10.0), Normaliser(Trait::Energy, 500.0)});
    // Exact comparison is right here because clamped values land on the ends of the target range,
    // with no scaling error left over.
    EXPECT_EQ(Prime(saturating, container, 2), (std::vector<double>{1.0, 0.0}));
}

TEST(SenseTraitsBaseTest, NormalisersAndInputsPairOnlyAsFarAsBothReach)
{
    auto owner = MakeSwimmer();
    FakeContainer container;
    // Two normalisers meet three inputs. The third input starts at 7.0, a value no normaliser
    // would produce, to show that an input without a normaliser is left untouched instead of being
    // reset to 0.
    SenseTraitsSelf twoNormalisers(PassThroughNetwork(3), IdentityConnector(3, 3), *owner,
                                   {Normaliser(Trait::Presence, 10.0), Normaliser(Trait::Presence, 10.0)});
    std::vector<double> inputs{0.0, 0.0, 7.0};
    twoNormalisers.PrimeInputs(inputs, container, {});
    EXPECT_EQ(inputs, (std::vector<double>{0.1, 0.1, 7.0}));

    // The opposite mismatch: the third normaliser has no input to write to and must be ignored,
    // because writing it would run past the end of the vector.
    SenseTraitsSelf threeNormalisers(
        PassThroughNetwork(2), IdentityConnector(2, 2), *owner,
        {Normaliser(Trait::Presence, 10.0), Normaliser(Trait::Presence, 10.0), Normaliser(Trait::Presence, 10.0)});
    EXPECT_EQ(Prime(threeNormalisers, container, 2), (std::vector<double>{0.1, 0.1}));
}

TEST(SenseTraitsBaseTest, DefaultNormalisationUsesTheTraitsMaximumAndARandomSign)
{
    struct Case
    {
        Trait trait;
        double max;
    };
    // Each trait is paired with the top of its default source range. A change to one of these
    // maxima rescales what newly created normalisers feed into a network, so the values are
    // compared exactly.
    for (Case c : {Case{Trait::Red, 0.9}, Case{Trait::Green, 0.9}, Case{Trait::Blue, 0.9}, Case{Trait::Energy, 500},
                   Case{Trait::Age, 50000.9}, Case{Trait::Size, 30}, Case{Trait::Distance, 100},
                   Case{Trait::Health, 100}, Case{Trait::Presence, 10}})
    {
        // Seeding, drawing one Boolean and seeding again predicts the sign. It works only while
        // DefaultNormalisation takes the sign from its first random draw, so an additional draw
        // placed before it can break this test.
        Random::entropy_.seed(7);
        bool const positive = Random::Boolean();
        Random::entropy_.seed(7);
        TraitNormaliser const normaliser = SenseTraitsBase::DefaultNormalisation(c.trait);
        EXPECT_EQ(normaliser.trait, c.trait);
        EXPECT_EQ(normaliser.converter.GetFrom().First, 0.0);
        EXPECT_EQ(normaliser.converter.GetFrom().Last, c.max);
        EXPECT_EQ(normaliser.converter.GetTo().First, 0.0);
        EXPECT_EQ(normaliser.converter.GetTo().Last, positive ? 1.0 : -1.0);
    }
    // The loop above leaves the generator in a state that follows from seed 7, so this count is
    // repeatable. About 100 of 200 signs should be positive; the wide bounds reject a sign that is
    // fixed or strongly biased.
    int positives = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The comparison counts as 1 when true and 0 when false.
        positives += SenseTraitsBase::DefaultNormalisation(Trait::Age).converter.GetTo().Last > 0.0;
    }
    EXPECT_GT(positives, 60);
    EXPECT_LT(positives, 140);
    // An unknown trait would give an empty source range and NaN inputs.
    EXPECT_THROW(SenseTraitsBase::DefaultNormalisation(static_cast<Trait>(9)), std::invalid_argument);
}

TEST(SenseTraitsBaseTest, TraitNames)
{
    std::vector<std::string> names;
    for (Trait trait : SenseTraitsBase::ALL_TRAITS)
    {
        names.push_back(SenseTraitsBase::ToString(trait));
    }
    // The names must come out in the order of ALL_TRAITS; sorting or inserting a trait there
    // changes this list.
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Green", "Blue", "Energy", "Age", "Size", "Distance", "Health",
                                               "Presence"}));
    // Values on either side of the valid range give an empty name, so a caller may pass an
    // unchecked number without an exception.
    EXPECT_EQ(SenseTraitsBase::ToString(static_cast<Trait>(9)), "");
    EXPECT_EQ(SenseTraitsBase::ToString(static_cast<Trait>(-1)), "");
}

TEST(SenseTraitsBaseTest, NormaliserJson)
{
    // The trait is stored as its number, 1 for Green, so reordering the enumeration would change
    // the meaning of saved data. The keys appear alphabetically because nlohmann::json sorts
    // object keys by default.
    nlohmann::json const json = TraitNormaliser::SerialiseTraitNormaliser(Normaliser(Trait::Green, 0.9, -1.0));
    EXPECT_EQ(json.dump(),
              R"({"Converter":{"From":{"First":0.0,"Last":0.9},"To":{"First":0.0,"Last":-1.0}},"Trait":1})");
    auto const back = TraitNormaliser::DeserialiseTraitNormaliser(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->trait, Trait::Green);
    EXPECT_EQ(back->converter.GetTo().Last, -1.0);

    // This converter text is the one accepted above, so each rejection in the loop can only come
    // from the trait.
    std::string const converter = R"("Converter":{"From":{"First":0.0,"Last":0.9},"To":{"First":0.0,"Last":-1.0}})";
    // In turn: a negative number, a fraction, a number past the last trait, and a name where a
    // number is expected. Each must give an empty result and not a trait cast from a bad value.
    for (std::string const trait : {"-1", "1.5", "9", "\"Green\""})
    {
        auto const text = "{" + converter + R"(,"Trait":)" + trait + "}";
        EXPECT_FALSE(TraitNormaliser::DeserialiseTraitNormaliser(nlohmann::json::parse(text))) << text;
    }
    // The trait is valid here, but the source range starts with the integer 0 and not 0.0. The
    // reader insists on floating-point numbers, so hand-written JSON needs the decimal point.
    EXPECT_FALSE(TraitNormaliser::DeserialiseTraitNormaliser(nlohmann::json::parse(
        R"({"Converter":{"From":{"First":0,"Last":0.9},"To":{"First":0.0,"Last":1.0}},"Trait":1})")));
}

TEST(SenseTraitsInAreaTest, CircleFollowsTheOwnersHeading)
{
    auto owner = MakeSwimmer();
    SenseTraitsInArea sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, 20.0, {0, 24, 0.6}, {});
    Circle area = sense.GetArea();
    // Angles are measured from +y, so x takes the sine and y the cosine. The offset's own rotation
    // of 0.6 swings its 24 units around the owner.
    EXPECT_NEAR(area.centre.x, 24 * std::sin(0.6), 1e-12);
    EXPECT_NEAR(area.centre.y, 24 * std::cos(0.6), 1e-12);
    EXPECT_EQ(area.radius, 20.0);
    // Turning the owner after the sense was built moves the circle to 1.0 + 0.6 = 1.6, so the area
    // must be worked out on each call and not stored at construction.
    owner->transform_.rotation = 1.0;
    area = sense.GetArea();
    EXPECT_NEAR(area.centre.x, 24 * std::sin(1.6), 1e-12);
    EXPECT_NEAR(area.centre.y, 24 * std::cos(1.6), 1e-12);
}

TEST(SenseTraitsInAreaTest, DetectsCentresStrictlyInsideAndNeverTheOwner)
{
    auto owner = MakeSwimmer();
    // With a maximum of 100, each counted entity adds 0.01, so the input tells directly how many
    // of the four reported ones were accepted.
    SenseTraitsInArea sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, 20.0, {0, 0, 0},
                            {Normaliser(Trait::Presence, 100.0)});
    FakeContainer container;
    // The container also hands over entities that do not belong, so the sense has to filter them
    // itself. The last one reaches in to 24 - 5 = 19, inside the radius of 20, yet is refused
    // because only its centre matters.
    container.reported = {owner, ProbeEntity::Make({.position = {0, 19.9}, .radius = 1.0}), // inside
                          ProbeEntity::Make({.position = {20, 0}, .radius = 5.0}),          // centre on the rim
                          ProbeEntity::Make({.position = {0, -24}, .radius = 5.0})}; // body reaches in, centre outside
    EXPECT_DOUBLE_EQ(Prime(sense, container, 1)[0], 0.01);
    ASSERT_TRUE(std::holds_alternative<Circle>(container.lastQuery));
    EXPECT_EQ(container.queries, 1);
}

TEST(SenseTraitsRaycastTest, RayStartsAtTheOwnerAndFollowsTheHeading)
{
    auto owner = MakeSwimmer({.transform = {0, 0, pi / 2}});
    SenseTraitsRaycast sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {}, {0, 0, 0}, 30.0, 0.0);
    Line const line = sense.GetLine();
    EXPECT_DOUBLE_EQ(line.start.x, 0.0);
    EXPECT_DOUBLE_EQ(line.start.y, 0.0);
    // A heading of a quarter turn points along +x, so the range of 30 shows up in x. The cosine of
    // pi / 2 is not exactly 0 in doubles, hence the tolerances.
    EXPECT_NEAR(line.end.x, 30.0, 1e-12);
    EXPECT_NEAR(line.end.y, 0.0, 1e-12);
}

TEST(SenseTraitsRaycastTest, DetectsOnlyTheNearestOtherEntity)
{
    auto owner = MakeSwimmer();
    SenseTraitsRaycast sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {Normaliser(Trait::Energy, 1.0)},
                             {0, 0, 0}, 30.0, 0.0);
    FakeContainer container;
    // With nothing reported the input stays at 0, so the search for the nearest entity must cope
    // with an empty result.
    EXPECT_EQ(Prime(sense, container, 1)[0], 0.0);

    // The owner is listed first and lies at distance 0, so it would win if it were not skipped.
    // The maximum of 1.0 leaves a single energy unscaled: 0.3 identifies the entity at distance
    // 10, whereas a sum over all four probes would saturate at 1.0.
    container.reported = {
        owner, ProbeEntity::Make({.position = {0, 20}, .radius = 1.0, .energy = 0.2}),
        ProbeEntity::Make({.position = {0, 10}, .radius = 1.0, .energy = 0.3}),
        ProbeEntity::Make({.position = {10, 0}, .radius = 1.0, .energy = 0.4}), // as near: reported later, so not kept
        ProbeEntity::Make({.position = {0, 25}, .radius = 1.0, .energy = 0.5})};
    EXPECT_DOUBLE_EQ(Prime(sense, container, 1)[0], 0.3);
    ASSERT_TRUE(std::holds_alternative<Line>(container.lastQuery));
}

TEST(SenseTraitsSelfTest, ReportsTheOwnerOnceWithoutQuerying)
{
    auto owner = MakeSwimmer();
    SenseTraitsSelf sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {Normaliser(Trait::Presence, 10.0)});
    FakeContainer container;
    // The container offers the owner and an overlapping probe. Counting either through a query
    // would raise the input above 0.1 or the query count above 0.
    container.reported = {owner, ProbeEntity::Make({.position = {0, 0}, .radius = 5.0})};
    EXPECT_DOUBLE_EQ(Prime(sense, container, 1)[0], 0.1);
    EXPECT_EQ(container.queries, 0);
    EXPECT_DOUBLE_EQ(sense.GetTraitFrom(*owner, Trait::Distance), 0.0);
}

TEST(SenseTraitsTouchingTest, QueriesThePointAndSkipsTheOwner)
{
    auto owner = MakeSwimmer({.transform = {5, 5, 0}});
    SenseTraitsTouching sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {0, 0, 0},
                              {Normaliser(Trait::Presence, 10.0)});
    FakeContainer container;
    // The probe's centre is 1 away from the queried point and its radius is 3, so it covers the
    // point. Counting the owner as well would give 0.2.
    container.reported = {owner, ProbeEntity::Make({.position = {6, 5}, .radius = 3.0})};
    EXPECT_DOUBLE_EQ(Prime(sense, container, 1)[0], 0.1);
    // The kind of query is asserted before std::get, which throws if the variant holds another
    // type.
    ASSERT_TRUE(std::holds_alternative<Point>(container.lastQuery));
    EXPECT_EQ(std::get<Point>(container.lastQuery).x, 5.0);
    EXPECT_EQ(std::get<Point>(container.lastQuery).y, 5.0);
}

TEST(SenseTraitsTest, NamesAndDescriptions)
{
    auto owner = MakeSwimmer();
    std::vector<TraitNormaliser> const normalisers{Normaliser(Trait::Distance, 100.0),
                                                   Normaliser(Trait::Green, 0.9, -1.0)};
    // The list follows the order of the normalisers, not that of the traits, so Distance comes
    // before Green. Numbers are shown with two decimals.
    std::string const inputs = "<p>Inputs:<ol><li>Distance, Detection range[0.00->100.00]Normalised "
                               "range[0.00->1.00]</li><li>Green, Detection range[0.00->0.90]Normalised "
                               "range[0.00->-1.00]</li></ol></p>";
    // Each sense gets a vector of its own, which leaves the original list intact for the next one.
    auto copy = [&] { return std::vector<TraitNormaliser>(normalisers); };
    SenseTraitsInArea area(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, 20.0, {0, 0, 0}, copy());
    SenseTraitsRaycast ray(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, copy(), {0, 0, 0}, 12.5, 0.0);
    SenseTraitsSelf self(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, copy());
    SenseTraitsTouching touch(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, {0, 0, 0}, copy());

    EXPECT_EQ(area.GetName(), "TraitsInArea");
    EXPECT_EQ(ray.GetName(), "TraitsRaycast");
    EXPECT_EQ(self.GetName(), "TraitsSelf");
    EXPECT_EQ(touch.GetName(), "TraitsTouching");
    EXPECT_EQ(area.GetDescription(),
              "<p>This sense detects every entity whose centre is within its radius of 20.00 pixels.</p><p>When "
              "multiple entities are detected by this sense, the detected trait values are all summed, then the "
              "final total is normalised</p>" +
                  inputs);
    // The ray and the self sense report at most one entity, so their texts lack the paragraph
    // about summing that the other two carry.
    EXPECT_EQ(ray.GetDescription(),
              "<p>This sense detects the nearest entity it collides with, within its range of 12.50 pixels.</p>" +
                  inputs);
    EXPECT_EQ(self.GetDescription(), "<p>This sense detects the owner's own traits.</p>" + inputs);
    EXPECT_EQ(touch.GetDescription(),
              "<p>This sense detects all entities touching it, except the owner.</p><p>When multiple entities are "
              "touching this sense, the detected trait values are all summed, then the final total is "
              "normalised</p>" +
                  inputs);
}
