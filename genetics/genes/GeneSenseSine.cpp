/*
 * Carries a list of sine waves as a heritable sense gene, one wave for each network input. Fresh
 * waves are drawn together with the dominance and the shared network objects, then moved through
 * the delegating constructors to the one that registers the mutations. A wave's running position
 * belongs to the expressed sense, so wherever this code creates or nudges a wave it writes
 * position 0, and validation relies on that.
 */
#include "genetics/genes/GeneSenseSine.h"

#include "foundation/Random.h"

#include <algorithm>
#include <cassert>

namespace
{

SenseSine::SineWave CreateWave()
{
    double const amplitude = Random::Gaussian<double>(0.75, 0.1);
    // The spread is ten times the mean, so negative frequencies are ordinary results here, and
    // nothing filters them out.
    double const frequency = Random::Gaussian<double>(0.01, 0.1);
    return {amplitude, frequency, 0.0};
}

} // namespace

GeneSenseSine::GeneSenseSine(unsigned inputCount, unsigned outputCount)
    : GeneSenseSine(DrawFreshParts(inputCount, outputCount))
{
}

GeneSenseSine::GeneSenseSine(std::shared_ptr<NeuralNetwork> const& network,
                             std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                             std::vector<SenseSine::SineWave>&& sineWaves, double dominance)
    : GeneSenseBase(network, outputConnections, dominance), sineWaves_(std::move(sineWaves))
{
    AddMutations();
}

GeneSenseSine::GeneSenseSine(FreshParts&& parts)
    : GeneSenseSine(parts.objects.network, parts.objects.outputConnections, std::move(parts.sineWaves), parts.dominance)
{
}

// The waves are drawn after the dominance and before the network objects, each in its own
// statement, so that the sequence of random draws is fixed. The same inputCount sizes both the
// waves and the network, which makes them agree from the start.
GeneSenseSine::FreshParts GeneSenseSine::DrawFreshParts(unsigned inputCount, unsigned outputCount)
{
    double const dominance = Random::Number<double>(0.0, 100.0);
    std::vector<SenseSine::SineWave> sineWaves = CreateRandomWaves(inputCount);
    SharedObjects objects = CreateSharedObjects(0, inputCount, outputCount);
    return {dominance, std::move(sineWaves), std::move(objects)};
}

std::shared_ptr<Gene> GeneSenseSine::Generate(unsigned brainWidth)
{
    unsigned const inputCount = Random::Number<unsigned>(1, 3);
    return std::make_shared<GeneSenseSine>(inputCount, brainWidth);
}

std::vector<SenseSine::SineWave> GeneSenseSine::CreateRandomWaves(unsigned count)
{
    std::vector<SenseSine::SineWave> sineWaves;
    sineWaves.reserve(count);
    for (unsigned i = 0; i < count; ++i)
    {
        sineWaves.push_back(CreateWave());
    }
    return sineWaves;
}

std::string GeneSenseSine::GetName() const
{
    return "GeneSenseSine";
}

nlohmann::json GeneSenseSine::Serialise() const
{
    nlohmann::json json = SerialiseCommon();
    nlohmann::json waves = nlohmann::json::array();
    for (SenseSine::SineWave const& wave : sineWaves_)
    {
        waves.push_back(SenseSine::SineWave::Serialise(wave));
    }
    json[KEY_SINE_WAVES] = std::move(waves);
    return json;
}

void GeneSenseSine::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    assert(ValidateInputs(sineWaves_.size()));
    // The sense takes its waves by rvalue, and this method is const: moving from a local duplicate
    // leaves the gene's own list intact for further expressions and copies.
    std::vector<SenseSine::SineWave> sineWaves = sineWaves_;
    AddToPhenotype(std::make_shared<SenseSine>(network_, outputConnections_, swimmer, std::move(sineWaves)), phenotype);
}

std::shared_ptr<Gene> GeneSenseSine::Copy() const
{
    std::vector<SenseSine::SineWave> sineWaves = sineWaves_;
    return std::make_shared<GeneSenseSine>(network_, outputConnections_, std::move(sineWaves), dominance_);
}

bool GeneSenseSine::Validate() const
{
    // Exact comparison with 0.0 is sound because CreateWave and NudgeWave store that literal and
    // never compute the position.
    return ValidateInputs(sineWaves_.size()) &&
           std::all_of(sineWaves_.begin(), sineWaves_.end(),
                       [](SenseSine::SineWave const& wave) { return wave.x == 0.0; });
}

void GeneSenseSine::AddMutations()
{
    AddMutation(BASE_WEIGHT, [this]() { NudgeWave(); });
    // Swapping and shuffling reorder waves without changing their number, so the network keeps its
    // shape while its inputs receive different waves.
    AddMutation(25.0, [this]() { SwapRecords(sineWaves_); });
    AddMutation(5.0, [this]() { ShuffleRecords(sineWaves_); });
    // Insertion and removal alter the list's length, so they are tied to the matching network
    // column change through the shared index.
    AddColumnInsertedAndRemovedMutations(
        15.0, [this](unsigned index) { sineWaves_.insert(sineWaves_.begin() + index, CreateWave()); }, 15.0,
        [this](unsigned index) { sineWaves_.erase(sineWaves_.begin() + index); });
}

void GeneSenseSine::NudgeWave()
{
    // Without a wave there is no valid index to pick, so the mutation does nothing.
    if (sineWaves_.empty())
    {
        return;
    }
    SenseSine::SineWave& wave = sineWaves_[PickRecord(sineWaves_.size())];
    double const amplitude = Nudged(wave.amplitude);
    double const frequency = Nudged(wave.frequency);
    wave = {amplitude, frequency, 0.0};
}
