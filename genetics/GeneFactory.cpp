#include "genetics/GeneFactory.h"

#include "foundation/Random.h"
#include "foundation/Utility.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"
#include "genetics/genes/GeneEffectorFilterMouth.h"
#include "genetics/genes/GeneEffectorProboscisMouth.h"
#include "genetics/genes/GeneEffectorSpike.h"
#include "genetics/genes/GeneEffectorSpringTail.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "genetics/genes/GenePigment.h"
#include "genetics/genes/GeneSenseTraitsInArea.h"
#include "genetics/genes/GeneSenseTraitsRaycast.h"
#include "genetics/genes/GeneSenseTraitsSelf.h"
#include "genetics/genes/GeneSenseTraitsTouching.h"

#include <iterator>
#include <limits>
#include <random>

namespace
{
template <typename List> auto const& RandomElement(List const& list)
{
    auto const index = Random::Number<unsigned long long>(0ull, list.size() - 1);
    return *std::next(list.begin(), static_cast<std::ptrdiff_t>(index));
}
} // namespace

GeneFactory const& GeneFactory::Get()
{
    static GeneFactory const factory;
    return factory;
}

GeneFactory::GeneFactory()
{
    RegisterGeneType<GeneBrain>({Tag::Brain});
    RegisterGeneType<GeneSenseTraitsTouching>({Tag::Sense, Tag::TraitSense});
    RegisterGeneType<GeneSenseTraitsInArea>({Tag::Sense, Tag::TraitSense});
    RegisterGeneType<GeneSenseTraitsRaycast>({Tag::Sense, Tag::TraitSense});
    RegisterGeneType<GeneSenseTraitsSelf>({Tag::Sense, Tag::TraitSense, Tag::SelfSense});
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
        if constexpr (requires { T::Generate(0u); })
        {
            return T::Generate(brainWidth);
        }
        else
        {
            return T::Generate();
        }
    };
    generatorsByName_.try_emplace(std::string(Zoan::TypeName<T>()), generator);
    for (Tag const tag : tags)
    {
        generatorsByTag_[tag].push_back(generator);
    }
}

std::shared_ptr<Gene> GeneFactory::GenerateRandomGene(unsigned brainWidth) const
{
    return RandomElement(generatorsByName_).second(brainWidth);
}

std::shared_ptr<Gene> GeneFactory::GenerateRandomGene(Tag tag, unsigned brainWidth) const
{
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
            genes.push_back(generatorsByName_.at(name)(brainWidth));
        }
    }
    return std::make_shared<Genome>(std::move(genes));
}

std::shared_ptr<Genome> GeneFactory::GenerateRandomGenome(unsigned brainWidth) const
{
    double const spikeChance = std::generate_canonical<double, std::numeric_limits<double>::digits>(Random::entropy_);
    unsigned const spike = spikeChance < 0.01 ? 1 : 0;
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
