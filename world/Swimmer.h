#pragma once

#include "foundation/NeuralNetwork.h"
#include "world/Entity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class Egg;
class Effector;
class Genome;
class Sense;
struct Phenotype;

// The evolving organism: a body expressed from a genome, steered by a brain fed by its senses and acting
// through its effectors. Always created as a shared object, since laying an egg hands out a pointer to itself.
// Organs, spikes, genes and the user interface read and write the fields directly.
class Swimmer : public Entity, public std::enable_shared_from_this<Swimmer>
{
public:
    static constexpr double RADIUS = 6.0;

    // Builds from a ready phenotype and registers the birth with every linked ancestor.
    Swimmer(double energy, Transform const& transform, std::shared_ptr<Genome> genome, Phenotype const& phenotype,
            std::shared_ptr<Swimmer>&& mother);
    // Expresses the genome for this swimmer (its organs keep a reference to it), then builds from the result.
    Swimmer(double energy, Transform const& transform, std::shared_ptr<Genome> genome,
            std::shared_ptr<Swimmer>&& mother);
    // A swimmer placed into the world without a mother: generation 0.
    Swimmer(double energy, Transform const& transform, std::shared_ptr<Genome> genome);
    // Tells every linked ancestor that one of its descendants no longer exists.
    ~Swimmer() override;

    Swimmer(Swimmer const&) = delete;
    Swimmer& operator=(Swimmer const&) = delete;

    // "Swimmer".
    std::string_view GetName() const override;
    // The fixed HTML text describing what a swimmer is made of.
    std::string_view GetDescription() const override;

    // Lays one egg fertilised by the mate's genome, or by its own when mate is empty; costs 0.1 energy.
    std::shared_ptr<Egg> GiveBirth(std::shared_ptr<Genome> const& mate);
    // Adds delta to the speed along the heading.
    void AdjustVelocity(double delta);
    // Turns the heading by delta, wrapped once into 0 to 2π.
    void AdjustBearing(double delta);

    // The nearest ancestor up the mother links that is not terminated, or empty when there is none.
    std::shared_ptr<Swimmer> FindClosestLivingAncestor() const;
    // Counts a descendant of the given absolute generation as born, here and in every linked ancestor.
    void DescendantBorn(unsigned generation);
    // Counts a descendant of the given absolute generation as gone, here and in every linked ancestor.
    void DescendantDied(unsigned generation);
    // Descendants ever born, over all generations.
    std::uint32_t GetTotalDescendantsCount() const;
    // Descendants whose objects still exist, over all generations.
    std::uint32_t GetLivingDescendantsCount() const;
    // The invariants: brainValues_ holds one value per brain input, and at no relative generation do more
    // descendants live than were ever born.
    bool IsValid() const;
    // Starts loading the rest of the swimmer, its organ lists, the brain's values, the block of weights and the mother.
    void PrefetchTickData() const override;

    // What a tick reads comes first, so that it shares the object's first cache lines with the entity's fields.
    std::shared_ptr<Swimmer> mother_;
    double baseMetabolism_;
    double health_;
    std::vector<std::shared_ptr<Sense>> senses_;
    std::vector<std::shared_ptr<Effector>> effectors_;
    std::vector<double> brainValues_;

private:
    // The weights every tick runs on, the brain's and those of the organs built for this swimmer, copied at
    // construction into one block in the order a tick reads them; the organs run on their copies here.
    std::vector<double> tickWeights_;
    NeuralNetwork::Packed brainWeights_;

public:
    std::uint64_t generation_;
    std::shared_ptr<Genome> genome_;
    // Set at construction; a tick runs on the copy of its weights in tickWeights_.
    std::shared_ptr<NeuralNetwork> brain_;
    std::uint32_t eggsLaid_;
    // Keyed by the descendant's generation minus this swimmer's: 1 for children, 2 for grandchildren...
    std::map<std::uint32_t, std::uint32_t> totalDescendants_;
    std::map<std::uint32_t, std::uint32_t> livingDescendants_;

protected:
    // Mother repair, death, senses, brain, effectors, healing, payment, mate choice, then egg or starvation.
    void TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters) override;
    // The body, a health bar while hurt, then every sense and effector.
    void DrawImpl(QPainter& painter) override;
    // The eleven swimmer rows; each value reads this swimmer whenever it is called.
    std::vector<Property> CollectProperties() const override;

private:
    void PackTickWeights();
    bool HasWorkingBrain() const;
    void DieIntoMeat(EntityContainerInterface& container);
    double SenseThinkAndAct(EntityContainerInterface& container, UniverseParameters const& parameters);
    double Heal();
    Swimmer const* FindMate(EntityContainerInterface const& container) const;
};
