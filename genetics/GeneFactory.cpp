/*
 * Keeps gene generators in two tables, by type name and by role tag, and makes single genes or
 * whole genomes from them. The constructor fills both tables once, and the later lookups go
 * through the const instance. The custom genome methods turn a map of counts into a gene list; the
 * random genome is such a map with mostly fixed counts, and the default genome is either another
 * one or a hand-made list that bypasses the tables.
 */
#include "genetics/GeneFactory.h"

#include "foundation/Geometry.h"
#include "foundation/Random.h"
#include "foundation/Transform.h"
#include "foundation/Utility.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"
#include "genetics/genes/GeneEffectorFilterMouth.h"
#include "genetics/genes/GeneEffectorProboscisMouth.h"
#include "genetics/genes/GeneEffectorSpike.h"
#include "genetics/genes/GeneEffectorSpringTail.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "genetics/genes/GenePigment.h"
#include "genetics/genes/GeneSenseLunarCycle.h"
#include "genetics/genes/GeneSenseMagneticField.h"
#include "genetics/genes/GeneSenseRandom.h"
#include "genetics/genes/GeneSenseSine.h"
#include "genetics/genes/GeneSenseTraitsInArea.h"
#include "genetics/genes/GeneSenseTraitsRaycast.h"
#include "genetics/genes/GeneSenseTraitsSelf.h"
#include "genetics/genes/GeneSenseTraitsTouching.h"

#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The list must not be empty, or size() - 1 wraps to a huge index. The result refers into the
// list, so the list has to outlive it. std::next jumps straight to the element in a vector but
// walks node by node in a map.
template <typename List> auto const& RandomElement(List const& list)
{
    auto const index = Random::Number<unsigned long long>(0ull, list.size() - 1);
    return *std::next(list.begin(), static_cast<std::ptrdiff_t>(index));
}

// The preset genes fix their own brain width: the default design is drawn for a brain of 7 inputs and outputs.
constexpr unsigned PRESET_BRAIN_WIDTH = 7;

// A default normalisation for each trait, in order; one sign draw each.
std::vector<SenseTraitsBase::TraitNormaliser>
DefaultNormalisations(std::initializer_list<SenseTraitsBase::Trait> traits)
{
    std::vector<SenseTraitsBase::TraitNormaliser> normalisers;
    for (SenseTraitsBase::Trait const trait : traits)
    {
        normalisers.push_back(SenseTraitsBase::DefaultNormalisation(trait));
    }
    return normalisers;
}

// The hand-made default design, each gene drawing its own random parts as it is made, in list order.
std::vector<std::shared_ptr<Gene>> PresetDefaultGenes()
{
    using Trait = SenseTraitsBase::Trait;
    constexpr unsigned width = PRESET_BRAIN_WIDTH;
    std::vector<std::shared_ptr<Gene>> genes;
    genes.push_back(std::make_shared<GenePigment>());
    genes.push_back(std::make_shared<GenePigment>());
    genes.push_back(std::make_shared<GeneBrain>(3, width));
    genes.push_back(std::make_shared<GeneSenseRandom>(1, width));
    // The two area senses are given Transforms that differ in the sign of the last value, 0.6 and
    // -0.6. Each needs its own normaliser list, since std::move gives the list away.
    auto leftArea = DefaultNormalisations({Trait::Distance, Trait::Green});
    genes.push_back(
        std::make_shared<GeneSenseTraitsInArea>(std::move(leftArea), 0, width, Transform{0.0, 24.0, 0.6}, 20.0));
    auto rightArea = DefaultNormalisations({Trait::Distance, Trait::Green});
    genes.push_back(
        std::make_shared<GeneSenseTraitsInArea>(std::move(rightArea), 0, width, Transform{0.0, 24.0, -0.6}, 20.0));
    auto ray = DefaultNormalisations({Trait::Distance, Trait::Size});
    genes.push_back(
        std::make_shared<GeneSenseTraitsRaycast>(std::move(ray), 0, width, Transform{0.0, 0.0, 0.0}, 30.0, 0.0));
    auto touch = DefaultNormalisations({Trait::Energy});
    genes.push_back(std::make_shared<GeneSenseTraitsTouching>(std::move(touch), 0, width, Transform{0.0, 7.5, 0.0}));
    auto self = DefaultNormalisations({Trait::Age, Trait::Energy});
    genes.push_back(std::make_shared<GeneSenseTraitsSelf>(std::move(self), 0, width));
    genes.push_back(std::make_shared<GeneEffectorTail>(0, width));
    double const targetX = Random::Number(-1000.0, 1000.0);
    double const targetY = Random::Number(-1000.0, 1000.0);
    genes.push_back(std::make_shared<GeneSenseMagneticField>(0, width, Point{targetX, targetY}));
    genes.push_back(std::make_shared<GeneEffectorFilterMouth>(0, width));
    return genes;
}
} // namespace

GeneFactory const& GeneFactory::Get()
{
    // Initialised during the first call, and only once even when several threads arrive together.
    static GeneFactory const factory;
    return factory;
}

GeneFactory::GeneFactory()
{
    // The tag lists keep this order, so moving a line changes which type a drawn index picks; the
    // name table is sorted and unaffected. A type may stand under several tags, as the self sense
    // does under three. GeneEffectorSpike carries Weapon alone, so an Effector draw cannot yield
    // it.
    RegisterGeneType<GeneBrain>({Tag::Brain});
    RegisterGeneType<GeneSenseTraitsTouching>({Tag::Sense, Tag::TraitSense});
    RegisterGeneType<GeneSenseTraitsInArea>({Tag::Sense, Tag::TraitSense});
    RegisterGeneType<GeneSenseTraitsRaycast>({Tag::Sense, Tag::TraitSense});
    RegisterGeneType<GeneSenseTraitsSelf>({Tag::Sense, Tag::TraitSense, Tag::SelfSense});
    RegisterGeneType<GeneSenseMagneticField>({Tag::Sense, Tag::EnvironmentSense});
    RegisterGeneType<GeneSenseRandom>({Tag::Sense, Tag::EnvironmentSense});
    RegisterGeneType<GeneSenseSine>({Tag::Sense, Tag::EnvironmentSense});
    RegisterGeneType<GeneSenseLunarCycle>({Tag::Sense, Tag::EnvironmentSense});
    RegisterGeneType<GeneEffectorTail>({Tag::Effector, Tag::Propulsion});
    RegisterGeneType<GeneEffectorSpringTail>({Tag::Effector, Tag::Propulsion});
    RegisterGeneType<GeneEffectorFilterMouth>({Tag::Effector, Tag::Mouth});
    RegisterGeneType<GeneEffectorProboscisMouth>({Tag::Effector, Tag::Mouth});
    RegisterGeneType<GeneEffectorSpike>({Tag::Weapon});
    RegisterGeneType<GenePigment>({Tag::Pigment});
}

template <typename T> void GeneFactory::RegisterGeneType(std::vector<Tag>&& tags)
{
    Generator const generator = [](unsigned brainWidth) -> std::shared_ptr<Gene>
    {
        // Tests at compile time whether Generate accepts an unsigned; the call inside requires is
        // checked but not run. Types whose Generate takes no argument use the other branch, where
        // the width is ignored.
        if constexpr (requires { T::Generate(0u); })
        {
            return T::Generate(brainWidth);
        }
        else
        {
            return T::Generate();
        }
    };
    // The stored name has to be the bare class name, since GenerateDefaultGenome looks types up by
    // strings such as GeneBrain. Registering a type twice would leave this entry alone but append
    // to the tag lists again, giving the type more weight there.
    generatorsByName_.try_emplace(std::string(Zoan::TypeName<T>()), generator);
    for (Tag const tag : tags)
    {
        generatorsByTag_[tag].push_back(generator);
    }
}

std::shared_ptr<Gene> GeneFactory::GenerateRandomGene(unsigned brainWidth) const
{
    // The name table holds each type once, so a type with three tags is no likelier here than one
    // with a single tag.
    return RandomElement(generatorsByName_).second(brainWidth);
}

std::shared_ptr<Gene> GeneFactory::GenerateRandomGene(Tag tag, unsigned brainWidth) const
{
    // A tag's list comes into being with its first generator, so a list that is found has an
    // element to draw.
    return RandomElement(generatorsByTag_.at(tag))(brainWidth);
}

std::shared_ptr<Genome> GeneFactory::GenerateCustomGenome(std::map<Tag, unsigned> counts, unsigned brainWidth) const
{
    std::vector<std::shared_ptr<Gene>> genes;
    for (auto const& [tag, count] : counts)
    {
        auto const& generators = generatorsByTag_.at(tag);
        for (unsigned i = 0; i < count; ++i)
        {
            // The type is drawn anew for each gene, so a genome can hold one type several times
            // and miss others of the same tag.
            genes.push_back(RandomElement(generators)(brainWidth));
        }
    }
    return std::make_shared<Genome>(std::move(genes));
}

std::shared_ptr<Genome> GeneFactory::GenerateCustomGenome(std::map<std::string, unsigned> counts,
                                                          unsigned brainWidth) const
{
    std::vector<std::shared_ptr<Gene>> genes;
    for (auto const& [name, count] : counts)
    {
        for (unsigned i = 0; i < count; ++i)
        {
            // An unknown name with a count above 0 throws std::out_of_range here, and the list
            // releases the genes made so far.
            genes.push_back(generatorsByName_.at(name)(brainWidth));
        }
    }
    return std::make_shared<Genome>(std::move(genes));
}

std::shared_ptr<Genome> GeneFactory::GenerateRandomGenome(unsigned brainWidth) const
{
    double const spikeChance = std::generate_canonical<double, std::numeric_limits<double>::digits>(Random::entropy_);
    unsigned const spike = spikeChance < 0.01 ? 1 : 0;
    // The counts add up to 11 genes, or 12 with the spike. The zero entries for Sense and Effector
    // add no genes, yet both tags must be registered because they are looked up all the same.
    // Naming the map type selects the overload that takes tags.
    return GenerateCustomGenome(std::map<Tag, unsigned>{{Tag::Brain, 1},
                                                        {Tag::Sense, 0},
                                                        {Tag::TraitSense, 4},
                                                        {Tag::EnvironmentSense, 1},
                                                        {Tag::Effector, 0},
                                                        {Tag::Mouth, 1},
                                                        {Tag::Propulsion, 1},
                                                        {Tag::Pigment, 3},
                                                        {Tag::Weapon, spike}},
                                brainWidth);
}

std::shared_ptr<Genome> GeneFactory::GenerateDefaultGenome(unsigned brainWidth) const
{
    bool const fromGenerators = Random::Boolean();
    if (fromGenerators)
    {
        // Twelve genes, with the same types and counts as the preset list. They are made in name
        // order, so GeneBrain comes first and the pigments follow the two effectors, whatever
        // order is written here. Each name must match a registered one, or the lookup throws.
        return GenerateCustomGenome(std::map<std::string, unsigned>{{"GenePigment", 2},
                                                                    {"GeneBrain", 1},
                                                                    {"GeneSenseRandom", 1},
                                                                    {"GeneSenseMagneticField", 1},
                                                                    {"GeneSenseTraitsInArea", 2},
                                                                    {"GeneSenseTraitsRaycast", 1},
                                                                    {"GeneSenseTraitsTouching", 1},
                                                                    {"GeneSenseTraitsSelf", 1},
                                                                    {"GeneEffectorTail", 1},
                                                                    {"GeneEffectorFilterMouth", 1}},
                                    brainWidth);
    }
    return std::make_shared<Genome>(PresetDefaultGenes());
}
