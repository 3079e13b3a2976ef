/*
 * Holds what genes of trait senses have in common: the normaliser list, the offset and the
 * mutations that act on them. Derived genes obtain a random make-up here, pass it back through a
 * constructor, and add their own values to the common JSON. Each normaliser belongs to the network
 * input of the same index, so a change in length goes through the paired column mutations, while
 * the other mutations edit one entry or the offset in place.
 */
#include "genetics/genes/GeneSenseTraitsBase.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace
{
constexpr double TARGET_REDRAW_WEIGHT = 10.0;
constexpr double INPUT_INSERT_WEIGHT = 15.0;
constexpr double INPUT_REMOVE_WEIGHT = 15.0;

SenseTraitsBase::Trait RandomTrait()
{
    // Both bounds are inclusive, hence the size minus one: with five traits the index would run
    // from 0 to 4.
    auto const index = Random::Number<std::uint64_t>(0, SenseTraitsBase::ALL_TRAITS.size() - 1);
    return SenseTraitsBase::ALL_TRAITS[index];
}

bool IsKnownTrait(SenseTraitsBase::Trait trait)
{
    return std::ranges::find(SenseTraitsBase::ALL_TRAITS, trait) != SenseTraitsBase::ALL_TRAITS.end();
}
} // namespace

// The base class is initialised before the members, so size() is read while the list is still
// full; the move into normalisers_ happens afterwards.
GeneSenseTraitsBase::GeneSenseTraitsBase(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers,
                                         unsigned outputCount, Transform const& transform)
    : GeneSenseBase(hiddenLayers, static_cast<unsigned>(normalisers.size()), outputCount),
      normalisers_(std::move(normalisers)), transform_(transform)
{
    AddMutations();
}

GeneSenseTraitsBase::GeneSenseTraitsBase(std::vector<TraitNormaliser>&& normalisers,
                                         std::shared_ptr<NeuralNetwork> const& network,
                                         std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                         Transform const& transform, double dominance)
    : GeneSenseBase(network, outputConnections, dominance), normalisers_(std::move(normalisers)), transform_(transform)
{
    AddMutations();
}

void GeneSenseTraitsBase::AddMutations()
{
    // Checked before registration because the mutations below index the list by network input; the
    // lengths have to agree by then. Derived constructors add their own mutations after these.
    assert(IsValid());
    AddMutation(BASE_WEIGHT, [this]() { NudgeTransform(); });
    AddMutation(BASE_WEIGHT, [this]() { NudgeSourceRange(); });
    AddMutation(TARGET_REDRAW_WEIGHT, [this]() { RedrawTargetRange(); });
    AddMutation(BASE_WEIGHT, [this]() { ChangeTrait(); });
    AddColumnInsertedAndRemovedMutations(
        INPUT_INSERT_WEIGHT, [this](unsigned index) { InsertNormaliser(index); }, INPUT_REMOVE_WEIGHT,
        [this](unsigned index) { RemoveNormaliser(index); });
}

void GeneSenseTraitsBase::NudgeTransform()
{
    double const x = Nudged(transform_.x);
    double const y = Nudged(transform_.y);
    double const rotation = Nudged(transform_.rotation);
    transform_ = {x, y, rotation};
}

// Sorts the two source bounds before nudging them, so a reversed range is turned round: {10, 2}
// becomes roughly {2, 10}, which also flips the direction of the mapping. The nudged ends may
// still cross, and the target range is kept.
void GeneSenseTraitsBase::NudgeSourceRange()
{
    if (normalisers_.empty())
    {
        return;
    }
    TraitNormaliser& normaliser = normalisers_[PickRecord(normalisers_.size())];
    auto const from = normaliser.converter.GetFrom();
    double const first = Nudged(std::min(from.First, from.Last));
    double const last = Nudged(std::max(from.First, from.Last));
    normaliser.converter = Zoan::RangeConverter({first, last}, normaliser.converter.GetTo());
}

// Replaces one end of the target range with a draw from -1 to 1. The kept end is the larger bound
// when the first is redrawn and the smaller one otherwise. From {-0.5, 0.8}, redrawing the first
// as 0.9 gives {0.9, 0.8}, a reversed range; redrawing the last as 0.3 gives {-0.5, 0.3}.
void GeneSenseTraitsBase::RedrawTargetRange()
{
    if (normalisers_.empty())
    {
        return;
    }
    TraitNormaliser& normaliser = normalisers_[PickRecord(normalisers_.size())];
    bool const redrawFirst = Random::Boolean();
    auto const to = normaliser.converter.GetTo();
    double const drawn = Random::Number(-1.0, 1.0);
    Zoan::Range<double> const redrawn = redrawFirst ? Zoan::Range<double>{drawn, std::max(to.First, to.Last)}
                                                    : Zoan::Range<double>{std::min(to.First, to.Last), drawn};
    normaliser.converter = Zoan::RangeConverter(normaliser.converter.GetFrom(), redrawn);
}

void GeneSenseTraitsBase::ChangeTrait()
{
    if (normalisers_.empty())
    {
        return;
    }
    std::size_t const index = PickRecord(normalisers_.size());
    // The converter stays as it was, so the new trait is read through the old trait's ranges. The
    // draw may also return the same trait again.
    normalisers_[index].trait = RandomTrait();
}

void GeneSenseTraitsBase::InsertNormaliser(unsigned index)
{
    assert(index <= normalisers_.size());
    SenseTraitsBase::Trait const trait = RandomTrait();
    // An index equal to the size appends. The new input starts with the default ranges of its
    // trait, not with those of a neighbour.
    normalisers_.insert(normalisers_.begin() + index, SenseTraitsBase::DefaultNormalisation(trait));
}

void GeneSenseTraitsBase::RemoveNormaliser(unsigned index)
{
    assert(index < normalisers_.size());
    normalisers_.erase(normalisers_.begin() + index);
}

// Traits are drawn independently and may repeat. The layer count is drawn last because its upper
// bound is the number of normalisers: three of them allow 0 to 3 hidden layers.
GeneSenseTraitsBase::RandomShape GeneSenseTraitsBase::DrawRandomShape()
{
    auto const count = Random::Number<std::uint64_t>(1, 4);
    std::vector<TraitNormaliser> normalisers;
    normalisers.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
    {
        SenseTraitsBase::Trait const trait = RandomTrait();
        normalisers.push_back(SenseTraitsBase::DefaultNormalisation(trait));
    }
    auto const hiddenLayers = Random::Number<std::uint64_t>(0, count);
    return {std::move(normalisers), static_cast<unsigned>(hiddenLayers)};
}

nlohmann::json GeneSenseTraitsBase::GetSerialisedTraitNormalisers() const
{
    nlohmann::json serialised = nlohmann::json::array();
    for (TraitNormaliser const& normaliser : normalisers_)
    {
        serialised.push_back(TraitNormaliser::SerialiseTraitNormaliser(normaliser));
    }
    return serialised;
}

// The transform is not included; derived genes write it themselves under KEY_TRANSFORM.
nlohmann::json GeneSenseTraitsBase::SerialiseCommonMembers() const
{
    nlohmann::json serialised = SerialiseCommon();
    serialised[KEY_TRAIT_NORMALISERS] = GetSerialisedTraitNormalisers();
    return serialised;
}

bool GeneSenseTraitsBase::IsValid() const
{
    // The pointer tests come first so that a missing network or connector yields false instead of
    // being dereferenced.
    return network_ && outputConnections_ && network_->Validate() && outputConnections_->Validate() &&
           network_->width_ == normalisers_.size() && outputConnections_->GetInputCount() == normalisers_.size() &&
           std::ranges::all_of(normalisers_, [](TraitNormaliser const& n) { return IsKnownTrait(n.trait); });
}
