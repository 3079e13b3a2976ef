#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Gene;
class Genome;

// The one registry of gene types, by class name and by role tag, and the maker of genomes.
// Every genome it makes holds one chromosome pair with its genes in the order made.
class GeneFactory
{
public:
    enum class Tag : std::int32_t
    {
        Brain = 0,
        Sense = 1,
        TraitSense = 2,
        EnvironmentSense = 3,
        Effector = 4,
        SelfSense = 5,
        Mouth = 6,
        Propulsion = 7,
        Pigment = 8,
        Weapon = 9,
    };

    // The one factory, built on first use.
    static GeneFactory const& Get();

    GeneFactory(GeneFactory const&) = delete;
    GeneFactory& operator=(GeneFactory const&) = delete;

    // A random gene of a type chosen uniformly among all registered types.
    std::shared_ptr<Gene> GenerateRandomGene(unsigned brainWidth) const;
    // A random gene of a type chosen uniformly among those under the tag; std::out_of_range for an unknown tag.
    std::shared_ptr<Gene> GenerateRandomGene(Tag tag, unsigned brainWidth) const;

    // Per tag in ascending order, count genes of types drawn from the tag's list (looked up even for count 0).
    std::shared_ptr<Genome> GenerateCustomGenome(std::map<Tag, unsigned> counts, unsigned brainWidth) const;
    // Per name in ascending order, count genes of that type (a name with count 0 is not looked up).
    std::shared_ptr<Genome> GenerateCustomGenome(std::map<std::string, unsigned> counts, unsigned brainWidth) const;
    // A brain, four trait senses, an environment sense, a mouth, a propulsion, three pigments and,
    // one time in a hundred, a spike.
    std::shared_ptr<Genome> GenerateRandomGenome(unsigned brainWidth) const;
    // The design the world is seeded with: two pigments, a brain, a random, a magnetic field, two in-area, a
    // raycast, a touching and a self sense, a tail and a filter mouth. A fair coin chooses between drawing every
    // gene from its generator and a preset of fixed senses for a brain of width 7, which ignores brainWidth.
    std::shared_ptr<Genome> GenerateDefaultGenome(unsigned brainWidth) const;

private:
    using Generator = std::function<std::shared_ptr<Gene>(unsigned)>;

    GeneFactory();

    // Registers T's generator under its class name (the first registration of a name holds)
    // and under each tag.
    template <typename T> void RegisterGeneType(std::vector<Tag>&& tags);

    std::map<std::string, Generator> generatorsByName_;
    std::map<Tag, std::vector<Generator>> generatorsByTag_;
};
