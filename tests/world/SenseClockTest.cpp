// Senses that read no entities: the lunar cycle, the magnetic field, filtered noise and sine waves.
#include "support/FakeContainer.h"
#include "support/Makers.h"

#include "foundation/Random.h"
#include "world/UniverseParameters.h"
#include "world/organs/SenseLunarCycle.h"
#include "world/organs/SenseMagneticField.h"
#include "world/organs/SenseRandom.h"
#include "world/organs/SenseSine.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using worldtest::FakeContainer;
using worldtest::IdentityConnector;
using worldtest::MakeSwimmer;
using worldtest::PassThroughNetwork;

namespace
{
// Checks four senses by building each with a pass-through network and an identity connector, so
// what reaches the brain equals what the sense wrote into its inputs. Tests go in by two routes:
// Tick, which advances the sense's state and then primes, and PrimeInputs alone, which reads the
// current state. Expected values depend on that order, because the random and sine senses keep
// state from one tick to the next. The random tests also share the global generator
// Random::entropy_. Other tests pin description text, JSON forms and drawn pixels.
constexpr double pi = std::numbers::pi;

// Ticks the sense into a zeroed brain of the sense's width and answers what reached the brain.
std::vector<double> TickOnce(Sense& sense, std::size_t width, UniverseParameters const& parameters = {})
{
    std::vector<double> brain(width, 0.0);
    FakeContainer container;
    sense.Tick(brain, container, parameters);
    return brain;
}

struct MagneticCase
{
    // Used as the suffix of the generated test name, so it must be unique and hold only characters
    // gtest accepts in a name.
    char const* name;
    // In radians: 0 faces +y and pi / 2 faces +x.
    double heading;
    Point target;
    // Expected first input, after scaling: 0 to 1000 units map to 0.0 to 0.3, so 500 gives 0.15.
    double distance;
    // Expected second input: 0.1 with the target straight ahead, 0.0 at either side, -0.1 straight
    // behind.
    double frontBack;
    // Expected third input: -0.1 with the target fully left, 0.1 fully right, and 0.0 both
    // straight ahead and straight behind.
    double leftRight;
};

class MagneticFieldTest : public testing::TestWithParam<MagneticCase>
{
};

// The left/right range can be replaced separately so that a test can tell the two orientation
// ranges apart; by default they are equal.
std::shared_ptr<SenseMagneticField> MakeMagnetic(Swimmer const& owner, Point target,
                                                 Zoan::Range<double> leftRight = {-0.1, 0.1})
{
    return std::make_shared<SenseMagneticField>(PassThroughNetwork(3), IdentityConnector(3, 3), owner, target,
                                                Zoan::RangeConverter({0.0, 1000.0}, {0.0, 0.3}),
                                                Zoan::Range<double>{-0.1, 0.1}, leftRight);
}
} // namespace

TEST(SenseLunarCycleTest, PrimesOnlyTheFirstInputWithTheLunarValue)
{
    auto owner = MakeSwimmer();
    SenseLunarCycle sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner);
    UniverseParameters parameters;
    parameters.lunarCycle = 0.5;
    // Wider than the single input the sense uses, so a write to any later element would show.
    std::vector<double> inputs(4, 0.0);
    FakeContainer container;
    sense.PrimeInputs(inputs, container, parameters);
    EXPECT_EQ(inputs, (std::vector<double>{0.5, 0.0, 0.0, 0.0}));
    EXPECT_EQ(TickOnce(sense, 1, parameters), std::vector<double>{0.5});

    // With no element to write to, priming must throw rather than skip the value.
    std::vector<double> empty;
    EXPECT_THROW(sense.PrimeInputs(empty, container, parameters), std::out_of_range);
}

// The orientation tolerance is looser than the distance one because the expected values of the
// turned-heading case are rounded to four decimals.
TEST_P(MagneticFieldTest, InputsLocateTheTarget)
{
    MagneticCase const& c = GetParam();
    auto owner = MakeSwimmer({.transform = {0, 0, c.heading}});
    auto sense = MakeMagnetic(*owner, c.target);
    std::vector<double> inputs(3, 0.0);
    FakeContainer container;
    sense->PrimeInputs(inputs, container, {});
    EXPECT_NEAR(inputs[0], c.distance, 1e-9);
    EXPECT_NEAR(inputs[1], c.frontBack, 1e-4);
    EXPECT_NEAR(inputs[2], c.leftRight, 1e-4);
}

// Orientation is linear in the angle between heading and target, a quarter turn being worth 0.1.
// For HeadingAboveTwoPi the bearing is 0.3, and 0.3 - 7.0 + 2pi = -0.4168, worth 0.1 * 0.4168 /
// (pi / 2) = 0.0265. That gives -0.0265 for left/right and 0.1 + 0.0265 = 0.1265 for front/back.
// FarAwayClamped would scale to 0.6 but stops at 0.3, and OnThePoint, which has no direction,
// reads as straight ahead.
INSTANTIATE_TEST_SUITE_P(
    Bearings, MagneticFieldTest,
    testing::Values(
        MagneticCase{"Ahead", 0.0, {0, 500}, 0.15, 0.1, 0.0}, MagneticCase{"Right", 0.0, {500, 0}, 0.15, 0.0, 0.1},
        MagneticCase{"Left", 0.0, {-500, 0}, 0.15, 0.0, -0.1}, MagneticCase{"Behind", 0.0, {0, -500}, 0.15, -0.1, 0.0},
        MagneticCase{"AheadWhenTurned", pi / 2, {500, 0}, 0.15, 0.1, 0.0},
        MagneticCase{"FarAwayClamped", 0.0, {0, 2000}, 0.3, 0.1, 0.0},
        MagneticCase{"OnThePoint", 0.0, {0, 0}, 0.0, 0.1, 0.0},
        // A heading above 2pi, left there by a single wrap, reads beyond the ranges.
        MagneticCase{"HeadingAboveTwoPi", 7.0, {1000 * std::sin(0.3), 1000 * std::cos(0.3)}, 0.3, 0.1265, -0.0265}),
    [](testing::TestParamInfo<MagneticCase> const& info) { return std::string(info.param.name); });

TEST(SenseMagneticFieldTest, ThrowsAfterWritingWhatFitsInAShortVector)
{
    auto owner = MakeSwimmer();
    auto sense = MakeMagnetic(*owner, {0, 500});
    // One element short: distance and front/back are written in that order, and the third write
    // throws. The first two values stay in the vector, so a caller that catches the exception sees
    // a partly primed result.
    std::vector<double> inputs(2, 0.0);
    FakeContainer container;
    EXPECT_THROW(sense->PrimeInputs(inputs, container, {}), std::out_of_range);
    EXPECT_NEAR(inputs[0], 0.15, 1e-12);
    EXPECT_NEAR(inputs[1], 0.1, 1e-12);
}

TEST(SenseMagneticFieldTest, DescriptionShowsTargetAndRangesWithTwoDecimals)
{
    auto owner = MakeSwimmer();
    // The target has one and zero decimals and a negative part, which shows padding to two places.
    // The separate left/right range shows that each list entry prints its own range.
    std::string const text = MakeMagnetic(*owner, {12.5, -6}, {0.2, 0.4})->GetDescription();
    EXPECT_NE(text.find("fixed point {12.50, -6.00}. The three inputs correspont to:"), std::string::npos);
    EXPECT_NE(text.find("Distance to the point, Detected range [0.00->1000.00], Normalised range [0.00->0.30]"),
              std::string::npos);
    EXPECT_NE(text.find("Detected range [front->back], Normalised range [-0.10->0.10]"), std::string::npos);
    EXPECT_NE(text.find("Detected range [left->right], Normalised range [0.20->0.40]"), std::string::npos);
}

TEST(SenseClockTest, NamesAndFixedTexts)
{
    auto owner = MakeSwimmer();
    SenseLunarCycle lunar(PassThroughNetwork(1), IdentityConnector(1, 1), *owner);
    // Without sources or waves the lists come out empty, so the texts below pin only the fixed
    // wording. The list entries are checked in the DescriptionAndJson tests.
    SenseRandom random(PassThroughNetwork(0), IdentityConnector(0, 1), *owner, {});
    SenseSine sine(PassThroughNetwork(0), IdentityConnector(0, 1), *owner, {});
    auto const magnetic = MakeMagnetic(*owner, {12.5, -6}, {0.2, 0.4});
    EXPECT_EQ(lunar.GetName(), "SenseLunarCycle");
    EXPECT_EQ(magnetic->GetName(), "MagneticField");
    EXPECT_EQ(random.GetName(), "Random");
    EXPECT_EQ(sine.GetName(), "SineWaves");

    EXPECT_EQ(lunar.GetDescription(),
              "<p>The lunar cycle is a steadily fluctuating value that is updated, each tick. This value will be the "
              "same for all swimmers with this sense, meaning that it could be possible for multiple swimmers to "
              "coordinate behaviour by all reacting to a specific moon phase.</p>");
    EXPECT_EQ(magnetic->GetDescription(),
              "<p>This sense allows the owner to track itself relative to the fixed point {12.50, -6.00}. The three "
              "inputs correspont to:</p><p><ol><li>Distance to the point, Detected range [0.00->1000.00], Normalised "
              "range [0.00->0.30]</li><li>Orientation, Detected range [front->back], Normalised range "
              "[-0.10->0.10]</li><li>Orientation, Detected range [left->right], Normalised range "
              "[0.20->0.40]</li></ol></p><p>Orientation is implemented as two inputs as it allows for more intuitive "
              "input values.</p>");
    EXPECT_EQ(random.GetDescription(),
              "<p>This sense acts as a source of randomness, each tick, a randomvalue is selected for each input from "
              "within the input's range. The value is filtered however to smooth out the changes and prevent "
              "anything too abrupt. The value is calculated as follows:</p><p>input = ((1 - beta) * previousValue) + "
              "(beta * randomValue)</p><p>Where beta is a value between 0 and 1. The lower the beta value, the more "
              "smoothing there is.</p><p>Entropy sources:<ol></p></ol>");
    EXPECT_EQ(sine.GetDescription(),
              "<p>This sense acts like an internal rythm, instead of detecting something external. Each input is its "
              "own sine wave, and the value is recalculated each simulation tick.</p><p>A wave's amplitude is not "
              "limited, however the inputs are clamped to between -1 and 1, leading to squared off "
              "peaks.</p><p>Waves:<ol></p></ol>");
}

TEST(SenseMagneticFieldTest, DrawsABlueLineTowardsTheTarget)
{
    auto owner = MakeSwimmer();
    auto sense = MakeMagnetic(*owner, {0, 500});
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the white checks mean nothing without this fill.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Puts the owner's origin at pixel (20, 5). The target lies along +y, which is down the image,
    // so the line should cover column 20 from row 5 to about row 20.
    painter.translate(20, 5);
    sense->Draw(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(20, 5 + 10), QColor(Qt::blue));  // along the line, 15 units long
    EXPECT_EQ(image.pixelColor(20, 5 + 25), QColor(Qt::white)); // beyond its end
}

TEST(SenseMagneticFieldTest, DrawsNothingWhenTheDistanceScaleIsNotPositive)
{
    auto owner = MakeSwimmer();
    SenseMagneticField sense(PassThroughNetwork(3), IdentityConnector(3, 3), *owner, {0, 500},
                             Zoan::RangeConverter({0.0, -5.0}, {0.0, 0.3}), {-0.1, 0.1}, {-0.1, 0.1});
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(20, 5);
    sense.Draw(painter);
    painter.end();
    // Scans the whole column the line would follow. ASSERT stops at the first coloured pixel
    // instead of reporting each one.
    for (int y = 0; y < 40; ++y)
    {
        ASSERT_EQ(image.pixelColor(20, y), QColor(Qt::white)) << y;
    }
}

TEST(SenseRandomTest, FiltersEachDrawIntoItsInput)
{
    auto owner = MakeSwimmer();
    // Each source is minimum, maximum, beta. Equal bounds make the draw predictable: the first
    // source starts at 0 and moves halfway to 0.5 each tick, giving 0.25, 0.375, 0.4375. The
    // second takes its draw of 2.0 whole, but the input is limited to 1.0. The third has beta 0,
    // so it ignores its draws and stays at 0.
    std::vector<SenseRandom::FilteredRandom> sources{{0.5, 0.5, 0.5}, {2.0, 2.0, 1.0}, {-1.0, 1.0, 0.0}};
    SenseRandom sense(PassThroughNetwork(3), IdentityConnector(3, 3), *owner, std::move(sources));
    // The constructor must take over the vector passed as an rvalue, leaving the caller's empty.
    EXPECT_TRUE(sources.empty());
    std::vector<double> const expected[] = {{0.25, 1.0, 0.0}, {0.375, 1.0, 0.0}, {0.4375, 1.0, 0.0}};
    for (auto const& values : expected)
    {
        auto const brain = TickOnce(sense, 3);
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(brain[i], values[i], 1e-12);
        }
    }
}

TEST(SenseRandomTest, HalfOfTheFirstDrawWithBetaOneHalf)
{
    auto owner = MakeSwimmer();
    SenseRandom sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {{-1.0, 1.0, 0.5}});
    // Seeding twice with the same number lets the test see the draw the sense is about to make.
    // This holds only while the sense takes its first number from this generator with the same
    // type and bounds. The filter starts from 0, so the result is 0.5 * 0 + 0.5 * draw.
    Random::entropy_.seed(42);
    double const draw = Random::Number<double>(-1.0, 1.0);
    Random::entropy_.seed(42);
    EXPECT_DOUBLE_EQ(TickOnce(sense, 1)[0], draw / 2.0);
}

TEST(SenseRandomTest, PrimingAloneDrawsAndChangesNothing)
{
    auto owner = MakeSwimmer();
    SenseRandom sense(PassThroughNetwork(2), IdentityConnector(2, 2), *owner, {{-1.0, 1.0, 0.5}, {-1.0, 1.0, 0.5}});
    // Moves the filtered values away from their starting 0, so the comparison below is not merely
    // between untouched zeros.
    TickOnce(sense, 2);
    // A copy of the full generator state; a single draw during priming would make the final
    // comparison fail.
    std::mt19937 const before = Random::entropy_;
    std::vector<double> first(2, 0.0);
    std::vector<double> second(2, 0.0);
    FakeContainer container;
    sense.PrimeInputs(first, container, {});
    sense.PrimeInputs(second, container, {});
    EXPECT_EQ(first, second);
    EXPECT_TRUE(Random::entropy_ == before);
}

TEST(SenseRandomTest, SourcesAndInputsPairOnlyAsFarAsBothReach)
{
    auto owner = MakeSwimmer();
    // Three sources, two inputs: the third source is advanced (drawn) but never primed.
    SenseRandom moreSources(PassThroughNetwork(2), IdentityConnector(2, 2), *owner,
                            {{1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}});
    EXPECT_EQ(TickOnce(moreSources, 2), (std::vector<double>{1.0, 1.0}));
    // Two sources, three inputs: the third input keeps its entry value.
    SenseRandom moreInputs(PassThroughNetwork(3), IdentityConnector(3, 3), *owner, {{1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}});
    std::vector<double> inputs{0.0, 0.0, 0.7};
    FakeContainer container;
    // Called by hand in place of Tick, which zeroes the sense's inputs before priming and would
    // hide the 0.7. Without this step the sources would still hold their starting 0 instead of
    // 1.0.
    moreInputs.PrepareToPrime();
    moreInputs.PrimeInputs(inputs, container, {});
    EXPECT_EQ(inputs, (std::vector<double>{1.0, 1.0, 0.7}));
}

TEST(SenseRandomTest, DescriptionAndJson)
{
    auto owner = MakeSwimmer();
    SenseRandom sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {{-1.0, 1.0, 0.5}});
    EXPECT_NE(sense.GetDescription().find("<p>Entropy sources:<ol><li> Range -1.00 -> 1.00, Beta 0.50</li></p></ol>"),
              std::string::npos);

    SenseRandom::FilteredRandom const source{-1.0, 1.0, 0.5};
    nlohmann::json const json = SenseRandom::FilteredRandom::Serialise(source);
    // The library's default object type sorts its keys, hence Beta, Max, Min rather than the order
    // of the fields.
    EXPECT_EQ(json.dump(), R"({"Beta":0.5,"Max":1.0,"Min":-1.0})");
    auto const back = SenseRandom::FilteredRandom::Deserialise(json);
    // Stops here on a failed parse, since the lines below dereference the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->min, -1.0);
    EXPECT_EQ(back->max, 1.0);
    EXPECT_EQ(back->beta, 0.5);

    // A missing key, an unknown extra key and a value of the wrong type must each yield an empty
    // result, not a default or an exception.
    for (char const* bad : {R"({"Max":1.0,"Min":-1.0})", R"({"Beta":0.5,"Max":1.0,"Min":-1.0,"X":1.0})",
                            R"({"Beta":0.5,"Max":1.0,"Min":"low"})"})
    {
        EXPECT_FALSE(SenseRandom::FilteredRandom::Deserialise(nlohmann::json::parse(bad))) << bad;
    }
}

TEST(SenseSineTest, FirstTickAlreadyUsesTheAdvancedPhase)
{
    auto owner = MakeSwimmer();
    // A wave is amplitude, frequency, phase, and each tick adds the frequency to the phase.
    // Advancing comes before reading, so the first value is sin(pi / 2) = 1; reading first would
    // start the sequence at 0.
    SenseSine sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {{1.0, pi / 2, 0.0}});
    for (double expected : {1.0, 0.0, -1.0, 0.0, 1.0})
    {
        EXPECT_NEAR(TickOnce(sense, 1)[0], expected, 1e-12);
    }
}

TEST(SenseSineTest, ClampsAmplitudeAndPairsWavesWithInputs)
{
    auto owner = MakeSwimmer();
    // Zero frequency freezes the first two phases at 0.5, where 3 * sin(0.5) is about 1.44 and is
    // cut to 1, and likewise to -1. The third wave does move, but its zero amplitude keeps it at
    // 0. Exact comparison works because these are limits or zeros, not rounded sines.
    SenseSine sense(PassThroughNetwork(3), IdentityConnector(3, 3), *owner,
                    {{3.0, 0.0, 0.5}, {-3.0, 0.0, 0.5}, {0.0, 1.0, 1.0}});
    for (int tick = 0; tick < 3; ++tick)
    {
        EXPECT_EQ(TickOnce(sense, 3), (std::vector<double>{1.0, -1.0, 0.0}));
    }
    // Two waves, three inputs: the third keeps its entry value; priming twice changes no phase.
    SenseSine shorter(PassThroughNetwork(3), IdentityConnector(3, 3), *owner, {{1.0, 0.3, 0.0}, {1.0, 0.3, 0.0}});
    std::vector<double> first{0.0, 0.0, 0.7};
    std::vector<double> second{0.0, 0.0, 0.7};
    FakeContainer container;
    shorter.PrimeInputs(first, container, {});
    shorter.PrimeInputs(second, container, {});
    // If priming advanced the phase, the second read would be sin of a phase 0.3 further on and
    // would differ.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[2], 0.7);
}

TEST(SenseSineTest, DescriptionAndJson)
{
    auto owner = MakeSwimmer();
    SenseSine sense(PassThroughNetwork(1), IdentityConnector(1, 1), *owner, {{0.75, 0.01, 0.0}});
    EXPECT_NE(sense.GetDescription().find("<p>Waves:<ol><li> Amplitude 0.75, Frequency 0.01</li></p></ol>"),
              std::string::npos);

    // The phase is stored along with the settings, although the description leaves it out, so a
    // restored wave continues from where it was.
    nlohmann::json const json = SenseSine::SineWave::Serialise({0.75, 0.01, 0.0});
    EXPECT_EQ(json.dump(), R"({"Amplitude":0.75,"Frequency":0.01,"X":0.0})");
    auto const back = SenseSine::SineWave::Deserialise(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->amplitude, 0.75);
    EXPECT_EQ(back->frequency, 0.01);
    EXPECT_EQ(back->x, 0.0);
    // The phase is required too: leaving out X rejects the object rather than starting the wave at
    // 0.
    EXPECT_FALSE(SenseSine::SineWave::Deserialise(nlohmann::json::parse(R"({"Amplitude":0.75,"Frequency":0.01})")));
}
