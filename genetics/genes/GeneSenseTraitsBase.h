#pragma once

#include "foundation/Transform.h"
#include "genetics/genes/GeneSenseBase.h"
#include "world/organs/SenseTraitsBase.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class NeuralNetwork;
class NeuralNetworkConnector;

// The base of the genes of trait senses: one normaliser per sense input and the offset that places the sense
// relative to its owner. Invariant: the normaliser list, the sense network's width and the connector's rows have
// the same length at all times, since inputs are only ever inserted or removed in all three at one index.
class GeneSenseTraitsBase : public GeneSenseBase
{
public:
    using TraitNormaliser = SenseTraitsBase::TraitNormaliser;

    static inline const std::string KEY_TRANSFORM = "Transform";
    static inline const std::string KEY_TRAIT_NORMALISERS = "TraitNormalisers";

    // Draws the dominance, then a connector from one input per normaliser to outputCount brain inputs, then builds
    // a pass-through network of hiddenLayers layers as wide as the list.
    GeneSenseTraitsBase(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers, unsigned outputCount,
                        Transform const& transform);
    // Shares the network and the connector, which must have one node and one row per normaliser.
    GeneSenseTraitsBase(std::vector<TraitNormaliser>&& normalisers, std::shared_ptr<NeuralNetwork> const& network,
                        std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Transform const& transform,
                        double dominance);

    // The array of the normalisers' JSON objects, in input order.
    nlohmann::json GetSerialisedTraitNormalisers() const;

    // The normalisers, one per sense input in input order.
    std::vector<TraitNormaliser> const& GetNormalisers() const { return normalisers_; }
    // The sense's offset from its owner.
    Transform const& GetTransform() const { return transform_; }

    // True while the list, the network's width and the connector's rows agree and every trait is a known one.
    bool IsValid() const;

protected:
    // The random make-up the four genes share: 1 to 4 default normalisations of random traits, then a hidden layer
    // count from 0 to that many.
    struct RandomShape
    {
        std::vector<TraitNormaliser> normalisers;
        unsigned hiddenLayers;
    };
    static RandomShape DrawRandomShape();

    // The members every trait sense gene writes: dominance, network, connector and normalisers.
    nlohmann::json SerialiseCommonMembers() const;

    std::vector<TraitNormaliser> normalisers_;
    Transform transform_;

private:
    void AddMutations();
    void NudgeTransform();
    void NudgeSourceRange();
    void RedrawTargetRange();
    void ChangeTrait();
    void InsertNormaliser(unsigned index);
    void RemoveNormaliser(unsigned index);
};
