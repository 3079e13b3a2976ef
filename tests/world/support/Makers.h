#pragma once

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Transform.h"
#include "genetics/Genome.h"
#include "world/Swimmer.h"

#include <QColor>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace worldtest
{

// A phenotype made by hand: no organs, a pass-through brain of the given layers and width, the given metabolism.
inline Phenotype HandMadePhenotype(unsigned brainLayers = 1, unsigned brainWidth = 7, double baseMetabolism = 0.0)
{
    Phenotype phenotype;
    phenotype.colour = QColor(0, 200, 0);
    phenotype.baseMetabolism = baseMetabolism;
    phenotype.brain =
        std::make_shared<NeuralNetwork>(brainLayers, brainWidth, NeuralNetwork::InitialWeights::PassThrough);
    return phenotype;
}

// What a hand-made swimmer is made of; each field left out keeps its plain default.
struct SwimmerSetup
{
    Transform transform{0.0, 0.0, 0.0};
    double energy = 1.0;
    double velocity = 0.0;
    Phenotype phenotype = HandMadePhenotype();
    std::shared_ptr<Swimmer> mother = nullptr;
    std::shared_ptr<Genome> genome = nullptr;
};

// A swimmer built from setup's phenotype without expressing any genome.
inline std::shared_ptr<Swimmer> MakeSwimmer(SwimmerSetup setup = {})
{
    auto swimmer = std::make_shared<Swimmer>(setup.energy, setup.transform, std::move(setup.genome), setup.phenotype,
                                             std::move(setup.mother));
    swimmer->velocity_ = setup.velocity;
    return swimmer;
}

// A network of the given width with no hidden layers: it leaves values as they are.
inline std::shared_ptr<NeuralNetwork> PassThroughNetwork(unsigned width)
{
    return std::make_shared<NeuralNetwork>(0, width, NeuralNetwork::InitialWeights::PassThrough);
}

// A connector of rows inputs of columns outputs each, input i wired to output i with weight 1.
inline std::shared_ptr<NeuralNetworkConnector> IdentityConnector(std::size_t rows, std::size_t columns)
{
    NeuralNetworkConnector::Connections connections(rows, std::vector<double>(columns, 0.0));
    for (std::size_t i = 0; i < rows && i < columns; ++i)
    {
        connections[i][i] = 1.0;
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}

} // namespace worldtest
